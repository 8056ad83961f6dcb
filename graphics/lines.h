// Lines from the previous point to P: clipping by bisection, the dot
// patterns, and the optional second plot of P.
#pragma once
#include <cstdint>
#include "graphics/canvas.h"

namespace zrk {

void plot_line(Canvas& canvas, uint8_t k, Point previous, Point p);

// The part of the segment inside the window; false when none is found.
bool clip_segment(const Canvas& canvas, Point& a, Point& b);

}  // namespace zrk
