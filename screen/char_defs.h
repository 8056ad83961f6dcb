// Character shapes and controller registers (VDU 23), the cursor shape,
// and the definition of a character as the language sees it.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// VDU 23, c, b[0..7].
void define_character(Interp& in, uint8_t c, const uint8_t* b);
// The normal cursor shape for the mode (block in overwrite mode).
void set_cursor_shape(Interp& in);
// Eight rows of character c, top first: 0-127 from the built-in font,
// 128-255 from the table INT 1Fh points to.
void read_char_definition(Interp& in, uint8_t c, uint8_t out[8]);

}  // namespace zrk
