// Logical colours: the colour table, text colour (VDU 17), the palette
// (VDU 19) and the default colours and palette (VDU 20).
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Logical colours 0-15 as EGA colour values, and a 17th byte 0 (border).
extern const uint8_t kColourTable[17];

// A logical colour in the mode's own numbering (text attribute fields,
// palette registers): text classes via the table, CGA four-colour with 1
// and 2 exchanged, others unchanged.
uint8_t mode_colour(uint8_t mode_class, uint8_t logical);

void text_colour(Interp& in, uint8_t c);
void set_palette(Interp& in, uint8_t logical, uint8_t physical, uint8_t r, uint8_t g,
                 uint8_t b);
// Default colours for palette class p: GCOL 0,7 and 0,128, text attribute
// 7, and the palette the class calls for.
void default_colours(Interp& in, uint8_t p);

}  // namespace zrk
