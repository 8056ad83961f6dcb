/*
 * Binds the CALL statement and USR function to their tokens, then installs the runaway check.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "statements/machine_code.h"
#include "statements/runaway_check.h"

namespace zrk {

void install_machine_code_handlers(Interp& in) {
  set_statement(in, tok::kCall, statement_call);
  set_function(in, tok::kUsr, function_usr);
  install_runaway_check(in);
}

}  // namespace zrk
