/*
 * Ties token bytes to the handlers of the statement files, one handler per byte, so that a
 * statement in tokenised program text leads to its function.
 */
#include "core/install.h"
#include "statements/data.h"
#include "statements/devices.h"
#include "statements/input.h"
#include "statements/jumps.h"
#include "statements/loops.h"
#include "statements/memory_limits.h"
#include "statements/print.h"
#include "statements/procedures.h"

namespace zrk {

// Where tokens.h names the same keyword, both values must agree: 0xE4, 0xE5 and 0xF2 are also
// tok::kGosub, tok::kGoto and tok::kProc. CALL, 0xD6, is absent here because
// install_machine_code_handlers sets it.
void install_statement_handlers(Interp& in) {
  set_statement(in, 0xCE, statement_put);
  set_statement(in, 0xCF, statement_ptr);
  // The handlers for PAGE, LOMEM and HIMEM raise an error unless "=" follows, so these bytes serve
  // assignment only.
  set_statement(in, 0xD0, statement_page);
  set_statement(in, 0xD1, statement_time);
  set_statement(in, 0xD2, statement_lomem);
  set_statement(in, 0xD3, statement_himem);
  set_statement(in, 0xD5, statement_bput);
  set_statement(in, 0xD8, statement_clear);
  set_statement(in, 0xD9, statement_close);
  set_statement(in, 0xDB, statement_cls);
  set_statement(in, 0xE1, statement_endproc);
  set_statement(in, 0xE3, statement_for);
  set_statement(in, 0xE4, statement_gosub);
  set_statement(in, 0xE5, statement_goto);
  set_statement(in, 0xE7, statement_if);
  set_statement(in, 0xE8, statement_input);
  set_statement(in, 0xEA, statement_local);
  set_statement(in, 0xED, statement_next);
  set_statement(in, 0xEE, statement_on);
  set_statement(in, 0xEF, statement_vdu);
  set_statement(in, 0xF1, statement_print);
  set_statement(in, 0xF2, statement_proc);
  set_statement(in, 0xF3, statement_read);
  set_statement(in, 0xF5, statement_repeat);
  set_statement(in, 0xF7, statement_restore);
  set_statement(in, 0xF8, statement_return);
  set_statement(in, 0xFD, statement_until);
  set_statement(in, 0xFE, statement_width);
}

}  // namespace zrk
