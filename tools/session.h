// One run of a program on a fresh virtual PC, as the bound program of the
// run-time, with the host options applied.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/host_options.h"

namespace zrk {

// Runs the program image (lines and end marker, placed at PAGE) and returns
// the process exit status (tools/host_messages.h). name is the program's
// (its file name, or the bound executable's), which an untrapped error's
// line on stderr begins with.
int run_session(const std::vector<uint8_t>& program, const std::string& name,
                const HostOptions& options);

}  // namespace zrk
