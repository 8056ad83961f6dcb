// One run of a program on a fresh virtual PC, as the bound program of the
// run-time, with the host options applied.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/host_options.h"

namespace zrk {

struct Interp;

// What runs on the virtual PC once it is set up; empty: the program as the
// bound program is run (start_program). It ends by throwing ExitProgram.
using SessionBody = std::function<void(Interp&)>;

// Runs the program image (lines and end marker, placed at PAGE) and returns
// the process exit status (tools/host_messages.h). name is the program's
// (its file name, or the bound executable's), which an untrapped error's
// line on stderr begins with.
int run_session(const std::vector<uint8_t>& program, const std::string& name,
                const HostOptions& options, const SessionBody& body = {});

}  // namespace zrk
