/*
 * Binds the key-reading and ADVAL tokens to their evaluator functions, then installs the key
 * routines and their ROM texts on the same interpreter.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "input/key_functions.h"
#include "input/keys.h"

namespace zrk {

void install_input_handlers(Interp& in) {
  set_function(in, tok::kGet, get_function);
  set_function(in, tok::kGetStr, get_string_function);
  set_function(in, tok::kInkey, inkey_function);
  set_function(in, tok::kInkeyStr, inkey_string_function);
  set_function(in, tok::kAdval, adval_function);
  install_key_routines(in);
}

}  // namespace zrk
