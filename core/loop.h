// The statement loop, RUN and the exit path.
#pragma once
#include <cstdint>

#include "platform/unwind.h"

namespace zrk {

struct Interp;

// Thrown by exit_to_dos after the exit path has run; the host runner catches it.
struct ExitProgram : Unwind {};

// Closes every channel (and *SPOOL), flushes the keyboard and sound,
// restores the saved INT 1Ch and 1Fh vectors, then throws ExitProgram.
[[noreturn]] void exit_to_dos(Interp& in);
// The exit path, with status as the process's exit status.
[[noreturn]] void end_run_with_status(Interp& in, int status);

// RUN: empties the control stack, seeds RND, clears the variables and the
// error handler, sets the DATA pointer and continues with the line at PAGE.
// Never returns.
[[noreturn]] void run_program(Interp& in);

// The outermost loop: run_program, then statements until the run ends
// (ExitProgram). Raised errors are taken here: trapped ones continue at the
// ON ERROR handler, the others take the untrapped path.
[[noreturn]] void run_main_loop(Interp& in);

// Runs statements from in.ptr (at a statement start) until a "=" ends a
// function body (returns) or the run ends. FN bodies re-enter it.
void statement_loop(Interp& in);

// in.ptr on a length byte: the end marker ends the run (END); otherwise
// the line number is passed (and traced) and in.ptr is left on the text.
void line_header(Interp& in);

// Discards pending keys and any function-key expansion, stops sound.
void flush_keyboard(Interp& in);

}  // namespace zrk
