// The statement loop and the exit path.
#pragma once
#include <cstdint>

#include "platform/unwind.h"

namespace zrk {

struct Interp;

// Thrown by exit_to_dos after the exit path has run; the host runner catches it.
struct ExitProgram : Unwind {};

// Thrown instead of the exit path when a run ends (END, STOP, the end
// marker, an untrapped error) while an interactive session holds the
// run-time (Interp::prompt_session): its prompt takes over again.
struct RunEnded : Unwind {};

// The exit status of a run that ends with an untrapped error or a program
// store that fails its check.
constexpr int kUntrappedStatus = 1;

// The end of a run: RunEnded under an interactive session, else the exit
// path with status as the process's exit status.
[[noreturn]] void end_of_run(Interp& in, int status = 0);

// Runs in.hooks.close_down (channels and *SPOOL closed, keyboard and
// sound flushed), restores the saved INT 1Ch and 1Fh vectors, then
// throws ExitProgram.
[[noreturn]] void exit_to_dos(Interp& in);
// The exit path, with status as the process's exit status.
[[noreturn]] void end_run_with_status(Interp& in, int status);

// Runs statements from in.ptr (at a statement start) until a "=" ends a
// function body (returns) or the run ends. FN bodies re-enter it.
void statement_loop(Interp& in);
// The same from the line whose length byte in.ptr is on.
void statement_loop_at_line(Interp& in);
// The same from the statement at in.ptr, its start made, read from its text.
void statement_loop_from_text(Interp& in);

// How the statement loop goes on after a statement.
enum StatementEnd : int { kNextStatement = 0, kNextLine = 1, kFunctionReturned = 2 };
// Runs the statement at in.ptr (where the loop has set stmt_ptr) from its text.
int statement_from_text(Interp& in);

// in.ptr on a length byte: the end marker ends the run (END); otherwise
// the line number is passed (and traced) and in.ptr is left on the text.
void line_header(Interp& in);
// TRACE: "[number] " while the number is within the trace limit.
void trace_line(Interp& in, uint16_t number);

}  // namespace zrk
