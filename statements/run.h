// RUN and the outermost loop of a run.
#pragma once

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

}  // namespace zrk
