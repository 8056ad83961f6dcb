/*
 * Routes a plot code to the routine that draws it, on a Canvas built for this one operation. Codes
 * below 64 are lines, which decode the remaining bits themselves.
 */
#include "graphics/plot.h"

#include "graphics/fills.h"
#include "graphics/lines.h"
#include "graphics/shapes.h"

namespace zrk {

void plot_operation(Interp& in, uint8_t k, Point p, Point previous, Point p2) {
  Canvas canvas(in);
  if (k < 64) {
    plot_line(canvas, k, previous, p);
    return;
  }
  int left, right;
  // Groups of eight codes: 85 >> 3 is 10, a triangle. Codes from 160 up draw nothing. The run ends
  // from line_fill are not needed here.
  switch (k >> 3) {
    case 8: canvas.point(p); break;
    case 9: line_fill(in, canvas, LineFill::BackgroundBothWays, p, left, right); break;
    case 10: fill_triangle(canvas, p2, previous, p); break;
    case 11: line_fill(in, canvas, LineFill::NotBackgroundRight, p, left, right); break;
    case 12: fill_rectangle(canvas, previous, p); break;
    case 13: line_fill(in, canvas, LineFill::NotForegroundBothWays, p, left, right); break;
    case 14: fill_parallelogram(canvas, p2, previous, p); break;
    case 15: line_fill(in, canvas, LineFill::ForegroundRight, p, left, right); break;
    case 16: flood_fill(in, canvas, true, p); break;
    case 17: flood_fill(in, canvas, false, p); break;
    case 18: draw_circle(canvas, previous, p, false); break;
    case 19: draw_circle(canvas, previous, p, true); break;
    default: break;
  }
}

}  // namespace zrk
