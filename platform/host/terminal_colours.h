// Colours in a terminal: as many as it says it has (COLORTERM, TERM), and
// the SGR sequences that set them.
#pragma once
#include <cstdint>
#include <string>

namespace zrk {

enum class ColourDepth { Ansi16, Palette256, TrueColour };

// 24-bit when COLORTERM is truecolor or 24bit, else 256 when TERM names
// 256 colours, else the 16 ANSI colours.
ColourDepth terminal_colour_depth();

// Appends the SGR sequence that sets the foreground (or the background) to
// the nearest colour of depth to 0xRRGGBB.
void append_colour(std::string& out, ColourDepth depth, bool background, uint32_t rgb);

}  // namespace zrk
