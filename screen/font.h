// The language's own 8 x 8 font for codes 0-127: 8 bytes a glyph, top row
// first, bit 7 the leftmost pixel.
#pragma once
#include <cstdint>

namespace zrk {

// Glyph c (its low seven bits).
const uint8_t* font_glyph(uint8_t c);

}  // namespace zrk
