// GET, GET$, GET(, INKEY, INKEY$ and ADVAL as evaluator functions (entered
// with the program pointer just after the token).
#pragma once
#include "core/value.h"

namespace zrk {

struct Interp;

Value get_function(Interp& in);           // GET, or GET(port)
Value get_string_function(Interp& in);    // GET$
Value inkey_function(Interp& in);         // INKEY limit
Value inkey_string_function(Interp& in);  // INKEY$ limit
Value adval_function(Interp& in);         // ADVAL n

// ADVAL n for n >= 0: 0 gives the game-port buttons, 1-4 the axes.
int32_t game_port_reading(Interp& in, int32_t n);

}  // namespace zrk
