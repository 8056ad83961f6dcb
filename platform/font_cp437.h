// The BIOS character sets: code page 437 at 8 x 8, 8 x 14 and 8 x 16,
// 8 pixels wide, one byte a row, top row first, bit 7 the leftmost pixel.
// Glyph 8 is the complement of glyph 7; glyphs 0, 32 and 255 are blank.
#pragma once
#include <cstdint>

namespace zrk {

extern const uint8_t kFont8x8[256 * 8];
extern const uint8_t kFont8x14[256 * 14];
extern const uint8_t kFont8x16[256 * 16];

// The font of a character height (8, 14 or 16; others give 8 x 16).
const uint8_t* rom_font(int height);

}  // namespace zrk
