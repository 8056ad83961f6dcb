// The host clock as the PC sees it: centiseconds, date and time of day.
#pragma once
#include <cstdint>

namespace zrk {

class Clock {
 public:
};

}  // namespace zrk
