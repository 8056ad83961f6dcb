// Text at the graphics cursor (after VDU 5): characters drawn from the
// built-in font or udg_area with the foreground plot masks, and the cell
// movements of the graphics cursor inside the graphics window.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void gtext_char(Interp& in, uint8_t c);  // draw, then forward
void gtext_delete(Interp& in);           // byte 127
void gtext_forward(Interp& in);
void gtext_back(Interp& in);
void gtext_down(Interp& in);
void gtext_up(Interp& in);
void gtext_return(Interp& in);
void gtext_home(Interp& in);
// DELETE (127) or the movement of code 8, 9, 10, 11, 13 or 30.
void gtext_control(Interp& in, uint8_t code);

}  // namespace zrk
