// The statement loop, RUN and the exit path.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Thrown by exit_to_dos after the exit path has run; the host runner catches it.
struct ExitProgram {};

[[noreturn]] void exit_to_dos(Interp& in);
[[noreturn]] void run_program(Interp& in);  // RUN: never returns (throws ExitProgram)

// Runs statements from in.ptr (at a statement start) until a "=" ends a
// function body (returns) or the run ends. FN bodies re-enter it.
void statement_loop(Interp& in);

void flush_keyboard(Interp& in);

}  // namespace zrk
