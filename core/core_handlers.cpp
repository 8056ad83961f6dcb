/*
 * Enters statement_report in the statement table under the REPORT token.
 */
#include "core/error_trap.h"
#include "core/install.h"
#include "core/tokens.h"

namespace zrk {

void install_core_handlers(Interp& in) { set_statement(in, tok::kReport, statement_report); }

}  // namespace zrk
