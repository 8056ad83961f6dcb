// The graphics statements and POINT: each sends its VDU sequence (MOVE,
// DRAW and PLOT a VDU 25, GCOL a VDU 18, CLG a VDU 16) or reads the screen.
#pragma once
#include "core/interp.h"
#include "core/value.h"

namespace zrk {

Next statement_move(Interp& in);   // MOVE x, y
Next statement_draw(Interp& in);   // DRAW x, y
Next statement_plot(Interp& in);   // PLOT k, x, y
Next statement_gcol(Interp& in);   // GCOL action, colour
Next statement_clg(Interp& in);    // CLG
Value function_point(Interp& in);  // POINT(x, y)

}  // namespace zrk
