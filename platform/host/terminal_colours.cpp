/*
 * Turns a 24-bit colour into the escape sequence for the closest colour a terminal can show. The
 * depth is read from the environment by terminal_colour_depth and handed back by the caller to
 * append_colour, so nothing is stored here. Closeness is the squared distance in RGB, measured
 * against the 16 ANSI colours and, with 256 colours, also against a colour cube and a grey ramp.
 */
#include "platform/host/terminal_colours.h"

#include <cstdlib>
#include <cstring>

namespace zrk {

namespace {

// The 16 ANSI colours as the PC shows its 16 (black, red, green, brown,
// blue, magenta, cyan, light grey, then the bright ones).
constexpr uint32_t kAnsi16[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                  0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                  0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// At most 3 * 255 * 255 = 195075, well within an int. The root is not needed to compare distances.
int distance(uint32_t a, uint32_t b) {
  const int dr = int(a >> 16 & 255) - int(b >> 16 & 255);
  const int dg = int(a >> 8 & 255) - int(b >> 8 & 255);
  const int db = int(a & 255) - int(b & 255);
  return dr * dr + dg * dg + db * db;
}

int nearest_ansi(uint32_t rgb) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (distance(rgb, kAnsi16[i]) < distance(rgb, kAnsi16[best])) best = i;
  return best;
}

// Index into kCubeLevels. A tie keeps the lower level: 115 is 20 away from both 95 and 135 and
// gives 1.
int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(v - kCubeLevels[i]) < std::abs(v - kCubeLevels[best])) best = i;
  return best;
}

// xterm's 256: the 16, a 6x6x6 cube from 16, 24 greys from 232.
int nearest_256(uint32_t rgb) {
  const int r = nearest_level(int(rgb >> 16 & 255)), g = nearest_level(int(rgb >> 8 & 255)),
            b = nearest_level(int(rgb & 255));
  // 0xFF8700 has levels 5, 2 and 0, which makes 16 + 180 + 12 + 0 = 208.
  const int cube = 16 + 36 * r + 6 * g + b;
  const uint32_t cube_rgb =
      uint32_t(kCubeLevels[r]) << 16 | uint32_t(kCubeLevels[g]) << 8 | uint32_t(kCubeLevels[b]);
  const int mean = int((rgb >> 16 & 255) + (rgb >> 8 & 255) + (rgb & 255)) / 3;
  // The greys run from 8 to 238 in steps of 10. A mean of 128 gives step 12, whose grey is 8 + 120
  // = 128, at index 244.
  const int grey_step = mean < 8 ? 0 : mean > 238 ? 23 : (mean - 8) / 10;
  const uint32_t grey = uint32_t(8 + 10 * grey_step) * 0x010101u;
  int best = distance(rgb, grey) < distance(rgb, cube_rgb) ? 232 + grey_step : cube;
  const int ansi = nearest_ansi(rgb);  // the PC's own colours are among the 16
  const uint32_t best_rgb = best >= 232 ? grey : cube_rgb;
  // An exact match wins here: 0xAA5500 is ANSI colour 3 at distance 0, while its nearest cube
  // colour (175, 95, 0) is 125 away.
  if (distance(rgb, kAnsi16[ansi]) < distance(rgb, best_rgb)) best = ansi;
  return best;
}

}  // namespace

ColourDepth terminal_colour_depth() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourDepth::TrueColour;
  const char* term = std::getenv("TERM");
  if (term && std::strstr(term, "256")) return ColourDepth::Palette256;
  return ColourDepth::Ansi16;
}

void append_colour(std::string& out, ColourDepth depth, bool background, uint32_t rgb) {
  switch (depth) {
    case ColourDepth::TrueColour:
      out += background ? "\x1b[48;2;" : "\x1b[38;2;";
      out += std::to_string(rgb >> 16 & 255) + ";" + std::to_string(rgb >> 8 & 255) + ";" +
             std::to_string(rgb & 255) + "m";
      return;
    case ColourDepth::Palette256:
      out += background ? "\x1b[48;5;" : "\x1b[38;5;";
      out += std::to_string(nearest_256(rgb)) + "m";
      return;
    case ColourDepth::Ansi16: {
      const int i = nearest_ansi(rgb);
      // Colours 8 to 15 have their own codes 60 higher: colour 9 is 91 as foreground and 101 as
      // background.
      out += "\x1b[" + std::to_string((background ? 40 : 30) + (i >= 8 ? 60 : 0) + (i & 7)) + "m";
      return;
    }
  }
}

}  // namespace zrk
