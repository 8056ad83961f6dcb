/*
 * Draws a line by clipping both ends to the window and passing the rest to the canvas from left to
 * right. clip_segment bisects from an inside point towards each outside end; when both ends are
 * outside, search must first find an inside point.
 */
#include "graphics/lines.h"

namespace zrk {

namespace {

constexpr uint8_t kPattern[4] = {0xFF, 0xAA, 0xEE, 0xE4};
// kPattern with the bits mirrored (&E4 becomes &27), for lines whose ends were swapped.
constexpr uint8_t kReversedPattern[4] = {0xFF, 0x55, 0x77, 0x27};
constexpr int kBisections = 15;
constexpr int kSearchLevels = 16;

Point midpoint(Point a, Point b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

// The last inside point found by bisection from inside towards outside.
Point bisect(const Canvas& canvas, Point inside, Point outside) {
  for (int i = 0; i < kBisections; ++i) {
    const Point m = midpoint(inside, outside);
    if (canvas.inside(m))
      inside = m;
    else
      outside = m;
  }
  return inside;
}

bool search(const Canvas& canvas, Point a, Point b, int levels, Point& found) {
  if (levels == 0) return false;
  if (canvas.inside(a)) {
    found = a;
    return true;
  }
  // A shared outcode bit puts both ends beyond the same edge, so no point between them can be
  // inside.
  if (canvas.outcode(a) & canvas.outcode(b)) return false;
  const Point m = midpoint(a, b);
  return search(canvas, m, b, levels - 1, found) || search(canvas, m, a, levels - 1, found);
}

}  // namespace

bool clip_segment(const Canvas& canvas, Point& a, Point& b) {
  const bool a_in = canvas.inside(a), b_in = canvas.inside(b);
  if (a_in && b_in) return true;
  if (a_in) {
    b = bisect(canvas, a, b);
    return true;
  }
  if (b_in) {
    a = bisect(canvas, b, a);
    return true;
  }
  Point found;
  if (!search(canvas, a, b, kSearchLevels, found)) return false;
  b = bisect(canvas, found, b);
  // b is inside by now, so it can anchor the search for a.
  a = bisect(canvas, b, a);
  return true;
}

void plot_line(Canvas& canvas, uint8_t k, Point previous, Point p) {
  // Also skips the second plot of P below.
  if ((k & 3) == 0) return;
  Point from = previous, to = p;
  if (clip_segment(canvas, from, to)) {
    const int style = (k >> 4) & 3;
    if (to.x < from.x)
      canvas.line(to, from, kReversedPattern[style]);
    else
      canvas.line(from, to, kPattern[style]);
  }
  // Happens even when the whole line was clipped away.
  if (k & 8) canvas.point(p);
}

}  // namespace zrk
