// The drawing engine: carries out plot code k with the new point P, the
// previous point and the one before it, under plot_masks.
#pragma once
#include <cstdint>
#include "graphics/canvas.h"

namespace zrk {

struct Interp;

void plot_operation(Interp& in, uint8_t k, Point p, Point previous, Point p2);

}  // namespace zrk
