/*
 * Evaluates the operand of each channel function, passes it to the channel layer and wraps the
 * result as an integer value. The opening functions take a string factor, the others a "#" and a
 * channel number.
 */
#include "os/channel_functions.h"

#include "core/errors.h"
#include "core/text.h"
#include "expr/eval.h"
#include "os/channels.h"

namespace zrk {

namespace {

Value open_named(Interp& in, int mode) {
  return Value::of_int(open_channel_named(in, eval_factor_string(in), mode));
}

}  // namespace

// The single step forward relies on peek_char leaving in.ptr on the "#" it saw.
int32_t channel_argument(Interp& in) {
  if (peek_char(in) != '#') raise_error(kMissingHash);
  ++in.ptr;
  return eval_factor_integer(in);
}

Value function_openin(Interp& in) { return open_named(in, 0); }
Value function_openout(Interp& in) { return open_named(in, 1); }
Value function_openup(Interp& in) { return open_named(in, 2); }

Value function_bget(Interp& in) {
  return Value::of_int(channel_read_byte(in, channel_argument(in)));
}
Value function_eof(Interp& in) {
  return Value::of_int(channel_eof(in, channel_argument(in)) ? -1 : 0);
}
Value function_ext(Interp& in) {
  return Value::of_int(int32_t(channel_ext(in, channel_argument(in))));
}
Value function_ptr(Interp& in) {
  return Value::of_int(int32_t(channel_ptr(in, channel_argument(in))));
}

}  // namespace zrk
