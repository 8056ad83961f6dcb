// Unwind: the one base of the exceptions that leave nested run-time code
// on purpose (a BASIC error, RUN starting over, the end of the run, input
// that can no longer come). Host failures stay std::exception, so a
// handler for one never swallows the other.
#pragma once

namespace zrk {

struct Unwind {};

}  // namespace zrk
