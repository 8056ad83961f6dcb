#include "core/error_trap.h"
#include "core/install.h"
#include "core/program_statements.h"

namespace zrk {

void install_core_handlers(Interp& in) {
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
}

}  // namespace zrk
