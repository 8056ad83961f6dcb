/*
 * Binds the key, ADVAL and time functions to their tokens and installs the default key routines,
 * which keep a reference to this Interp.
 */
#include "core/install.h"
#include "input/key_functions.h"
#include "input/keys.h"
#include "os/clock.h"

namespace zrk {

void install_input_handlers(Interp& in) {
  set_function(in, 0xA5, get_function);
  set_function(in, 0xBE, get_string_function);
  set_function(in, 0xA6, inkey_function);
  set_function(in, 0xBF, inkey_string_function);
  set_function(in, 0x96, adval_function);
  set_function(in, 0x91, time_function);
  install_key_routines(in);
}

}  // namespace zrk
