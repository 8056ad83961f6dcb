/*
 * Fills the interpreter's dispatch tables, so that a token byte met in program text leads to the
 * routine that runs it. A whole token range first gets one shared handler, then single tokens are
 * bound by name to handlers from the other statement headers. Three tokens go into the function
 * table instead, and two routines are stored as hooks. Nothing is executed here: the calls just
 * record which routine belongs to which token.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "statements/assignment.h"
#include "statements/data.h"
#include "statements/devices.h"
#include "statements/input.h"
#include "statements/jumps.h"
#include "statements/loops.h"
#include "statements/memory_limits.h"
#include "statements/print.h"
#include "statements/procedures.h"
#include "statements/screen_statements.h"
#include "statements/program_statements.h"

namespace zrk {

void install_statement_handlers(Interp& in) {
  // kSave is included in the range. It has to stay below 255, because a uint8_t counter would wrap
  // to 0 and the loop would not end.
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
  // The same routine also becomes the assignment hook below, so a change to let_statement affects
  // assignments with and without the keyword.
  set_statement(in, tok::kLet, let_statement);
  set_statement(in, tok::kPut, statement_put);
  set_statement(in, tok::kPtrStatement, statement_ptr);
  set_statement(in, tok::kPageStatement, statement_page);
  set_statement(in, tok::kTimeStatement, statement_time);
  set_statement(in, tok::kLomemStatement, statement_lomem);
  set_statement(in, tok::kHimemStatement, statement_himem);
  set_statement(in, tok::kBput, statement_bput);
  set_statement(in, tok::kClear, statement_clear);
  set_statement(in, tok::kClose, statement_close);
  set_statement(in, tok::kCls, statement_cls);
  set_statement(in, tok::kEndProc, statement_endproc);
  set_statement(in, tok::kFor, statement_for);
  set_statement(in, tok::kGosub, statement_gosub);
  set_statement(in, tok::kGoto, statement_goto);
  set_statement(in, tok::kIf, statement_if);
  set_statement(in, tok::kInput, statement_input);
  set_statement(in, tok::kLocal, statement_local);
  set_statement(in, tok::kMode, statement_mode);
  set_statement(in, tok::kNext, statement_next);
  set_statement(in, tok::kOn, statement_on);
  set_statement(in, tok::kVdu, statement_vdu);
  set_statement(in, tok::kPrint, statement_print);
  set_statement(in, tok::kProc, statement_proc);
  set_statement(in, tok::kRead, statement_read);
  set_statement(in, tok::kRepeat, statement_repeat);
  set_statement(in, tok::kRestore, statement_restore);
  set_statement(in, tok::kReturn, statement_return);
  set_statement(in, tok::kColour, statement_colour);
  set_statement(in, tok::kUntil, statement_until);
  set_statement(in, tok::kWidth, statement_width);
  set_function(in, tok::kPos, function_pos);
  set_function(in, tok::kVpos, function_vpos);
  set_function(in, tok::kFn, call_function);
  // Hooks let core reach these routines without including statements headers, which the folder
  // table in tests/layering forbids.
  in.hooks.assignment = let_statement;
  in.hooks.function_return = return_from_function;
}

}  // namespace zrk
