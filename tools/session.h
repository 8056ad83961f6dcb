// One run of a program on a fresh virtual PC, as the bound program of the
// run-time, with the host options applied.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/host_options.h"

namespace zrk {

// Runs the program image (lines and end marker, placed at PAGE) and returns
// the process exit code: 0 when the program ran and ended, non-zero for a
// host-level failure (reported on stderr).
int run_session(const std::vector<uint8_t>& program, const HostOptions& options);

}  // namespace zrk
