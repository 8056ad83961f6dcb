/*
 * Records where the handler's text starts, or zero for OFF; the handler itself is skipped over,
 * not run, when the statement is met.
 */
#include "statements/on_error.h"

#include "core/text.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "statements/control_stack.h"

namespace zrk {

Next on_error_statement(Interp& in) {
  const uint8_t c = peek_char(in);
  if (c == tok::kOff) {
    ++in.ptr;
    in.set_word(cell::error_handler_ptr, 0);
    in.set_word(cell::error_stack_mark, 0);
    return Next::Statement;
  }
  if (c == tok::kLocal) {
    ++in.ptr;
    push_error_local_frame(in);
    in.set_word(cell::error_handler_ptr, in.ptr);
    // Read after the push has moved in.sp; trap_body_error compares this mark with an FN's frame.
    in.set_word(cell::error_stack_mark, in.sp);
  } else {
    in.set_word(cell::error_handler_ptr, in.ptr);
  }
  skip_rest_of_line(in);
  return Next::Line;
}

}  // namespace zrk
