/*
 * Sends MODE and COLOUR as a control code followed by a one-byte operand, and reads the text
 * cursor's place within its window.
 */
#include "statements/screen_statements.h"

#include "core/output.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "screen/text_screen.h"

namespace zrk {

Next statement_mode(Interp& in) {
  // Evaluated before anything is sent, so an error in the expression leaves no half-finished
  // sequence.
  const uint8_t n = uint8_t(eval_integer(in));
  write_char(in, 22);
  write_char(in, n);
  in.ws[cell::count] = 0;
  return Next::Statement;
}

Next statement_colour(Interp& in) {
  const uint8_t c = uint8_t(eval_integer(in));
  write_char(in, 17);
  write_char(in, c);
  return Next::Statement;
}

Value function_pos(Interp& in) { return Value::of_int(text_cursor_in_window(in).column); }
Value function_vpos(Interp& in) { return Value::of_int(text_cursor_in_window(in).row); }

}  // namespace zrk
