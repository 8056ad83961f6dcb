#include "core/error_trap.h"
#include "core/install.h"
#include "core/program_statements.h"
#include "core/tokens.h"
#include "platform/pc.h"
#include "screen/wrch.h"

namespace zrk {

void install_core_handlers(Interp& in) {
  for (uint8_t t = tok::kAuto; t <= tok::kSave; ++t) set_statement(in, t, statement_immediate_only);
  set_statement(in, tok::kChain, statement_chain);
  set_statement(in, tok::kData, statement_skip_line);
  set_statement(in, tok::kDef, statement_skip_line);
  set_statement(in, tok::kRem, statement_skip_line);
  set_statement(in, tok::kEnd, statement_end);
  set_statement(in, tok::kRun, statement_run);
  set_statement(in, tok::kStop, statement_stop);
  set_statement(in, tok::kTrace, statement_trace);
  set_statement(in, tok::kOscli, statement_oscli);
  set_statement(in, tok::kReport, statement_report);
  // 8086 code that calls the built-in write-character address.
  in.pc.cpu.set_routine_service(rom::Routine::wrch,
                                [&in](Registers& r) { builtin_write_char(in, r.al()); });
}

}  // namespace zrk
