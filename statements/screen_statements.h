// MODE and COLOUR (VDU 22 and VDU 17 sequences) and the text cursor
// functions POS and VPOS.
#pragma once
#include "core/interp.h"
#include "core/value.h"

namespace zrk {

Next statement_mode(Interp& in);    // MODE n: also resets COUNT
Next statement_colour(Interp& in);  // COLOUR c
Value function_pos(Interp& in);     // POS: the text cursor's column in the window
Value function_vpos(Interp& in);    // VPOS: its row

}  // namespace zrk
