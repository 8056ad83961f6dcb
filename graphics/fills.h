// The horizontal line fills (PLOT 72, 88, 104, 120 groups) and the flood
// fills (PLOT 128 and 136 groups).
#pragma once
#include <cstdint>
#include "graphics/canvas.h"

namespace zrk {

struct Interp;

enum class LineFill : uint8_t {
  BackgroundBothWays,  // 72..79: over background-coloured pixels
  NotBackgroundRight,  // 88..95
  NotForegroundBothWays,  // 104..111
  ForegroundRight,     // 120..127
};

// Fills P's row; sets gprev_y to the row and gprev_x, gcursor_x to the
// ends. False (and nothing changed) when P is outside the window.
bool line_fill(Interp& in, Canvas& canvas, LineFill kind, Point p, int& left, int& right);

// over_background: 128..135, else 136..143 (up to the foreground colour).
void flood_fill(Interp& in, Canvas& canvas, bool over_background, Point p);

}  // namespace zrk
