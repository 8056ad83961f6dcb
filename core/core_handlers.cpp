/*
 * Enters the core statements in the dispatch table, keyed by token, and routes 8086 calls of the
 * write-character routine to the interpreter's own output.
 */
#include "core/error_trap.h"
#include "core/install.h"
#include "core/program_statements.h"
#include "platform/pc.h"
#include "screen/wrch.h"

namespace zrk {

// The write-character service captures in by reference, so in must outlive any 8086 code that can
// call it.
void install_core_handlers(Interp& in) {
  // These eight tokens run from AUTO to SAVE and share one handler.
  for (uint8_t t = 0xC6; t <= 0xCD; ++t) set_statement(in, t, statement_immediate_only);
  set_statement(in, 0xD7, statement_chain);
  set_statement(in, 0xDC, statement_skip_line);  // DATA
  set_statement(in, 0xDD, statement_skip_line);  // DEF
  set_statement(in, 0xF4, statement_skip_line);  // REM
  set_statement(in, 0xE0, statement_end);
  set_statement(in, 0xF9, statement_run);
  set_statement(in, 0xFA, statement_stop);
  set_statement(in, 0xFC, statement_trace);
  set_statement(in, 0xFF, statement_oscli);
  set_statement(in, 0xF6, statement_report);
  // 8086 code that calls the built-in write-character address.
  in.pc.cpu.set_routine_service(rom::Routine::wrch,
                                [&in](Registers& r) { builtin_write_char(in, r.al()); });
}

}  // namespace zrk
