// RUN and the outermost loop of a run.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// RUN: empties the control stack, seeds RND, clears the variables and the
// error handler, sets the DATA pointer and continues with the line at PAGE.
// Never returns.
[[noreturn]] void run_program(Interp& in);

// The outermost loop: run_program, then statements until the run ends
// (ExitProgram). Raised errors are taken here: trapped ones continue at the
// ON ERROR handler, the others take the untrapped path.
[[noreturn]] void run_main_loop(Interp& in);
// The same loop entered at the statement at text (a line typed at the
// prompt, ended by CR and an end marker) instead of by RUN.
[[noreturn]] void run_immediate_line(Interp& in, uint16_t text);

}  // namespace zrk
