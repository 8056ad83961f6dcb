/*
 * Runs a PRINT statement item by item, passing one PrintState through the marks and values, then
 * moves in.ptr past it.
 */
#include "decoded/print.h"

#include "core/interp.h"
#include "core/loop.h"
#include "decoded/code.h"
#include "decoded/evaluate.h"
#include "decoded/forms.h"
#include "statements/print.h"

namespace zrk::decoded {

int run_print(Run& r, const Statement& s) {
  Interp& in = r.in;
  PrintState state = print_start(in);
  for (uint8_t i = 0; i < s.items; ++i) {
    const PrintItem& item = s.print[i];
    // Cleared before each item, so only the last one can leave it set for print_finish.
    state.no_newline = false;
    if (item.mark != 0) {
      print_mark(in, state, item.mark);
    } else {
      // Compiled code is skipped when r.checks is set, because node makes the stack checks.
      const Value v = item.code && !r.checks ? run_code(in, item.code) : node(r, item.expr);
      print_item_value(in, state, v);
    }
  }
  print_finish(in, state);
  in.ptr = s.end;
  return kNextStatement;
}

}  // namespace zrk::decoded
