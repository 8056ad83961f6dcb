/*
 * Fills shapes as one horizontal span per row and draws circles by eight-way symmetry. Triangles
 * and parallelograms sort their corners by row, then walk two 16.16 edges downwards, changing a
 * slope wherever a corner is passed. Circles turn the distance between two points into a radius
 * and step x up and y down until they meet, with CircleDrawer mapping offsets to the pixel shape
 * of the mode class.
 */
#include "graphics/shapes.h"

#include <algorithm>
#include <cstdint>

namespace zrk {

namespace {

// Signed 16.16 slope of an edge, truncated towards zero; a row difference
// of 0 counts as 1.
int64_t slope(Point from, Point to) {
  const int64_t dx = to.x - from.x;
  int64_t dy = to.y - from.y;
  if (dy == 0) dy = 1;
  // Shifting the magnitude and restoring the sign later truncates both directions alike: dx -1
  // over 3 rows gives -21845. Callers pass the upper point first, so dy is not negative.
  const int64_t magnitude = ((dx < 0 ? -dx : dx) << 16) / dy;
  return dx < 0 ? -magnitude : magnitude;
}

void sort_by_row(Point& a, Point& b, Point& c) {
  // On equal rows the later of two compared points goes first.
  if (b.y <= a.y) std::swap(a, b);
  if (c.y <= b.y) std::swap(b, c);
  if (b.y <= a.y) std::swap(a, b);
}

// Two edge positions in 16.16 fixed point walking down the rows.
struct Edges {
  int64_t first;   // follows T->M
  int64_t second;  // follows T->B
  int64_t first_slope;
  int64_t second_slope;
};

Edges start_edges(const Canvas& c, Point t, Point m, int64_t s1, int64_t s2) {
  // The added half makes the later >> 16 round to the nearest column.
  int64_t start = (int64_t(t.x) << 16) | 0x8000;
  // Class 2 starts on the odd column of a pair with no fraction: 10 and 11 both give 11.
  if (c.mode_class() == 2) start = int64_t(t.x | 1) << 16;
  Edges e{start, start, s1, s2};
  // A flat top has no rows between T and M, so the first edge must start at M.
  if (t.y == m.y) {
    e.first = (int64_t(m.x) << 16) | 0x8000;
    if (c.mode_class() == 2) e.first = int64_t(m.x | 1) << 16;
  }
  return e;
}

void span_between(Canvas& c, int row, const Edges& e) {
  const int a = int(e.first >> 16), b = int(e.second >> 16);
  c.span(row, std::min(a, b), std::max(a, b));
}

// Leaves out to_row, so the row where two parts meet is drawn once, by the next part.
void fill_rows(Canvas& c, int from_row, int to_row, Edges& e) {
  for (int row = from_row; row < to_row; ++row) {
    span_between(c, row, e);
    e.first += e.first_slope;
    e.second += e.second_slope;
  }
}

}  // namespace

void fill_rectangle(Canvas& c, Point a, Point b) {
  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  for (int row = top; row <= bottom; ++row) c.span(row, left, right);
}

void fill_triangle(Canvas& c, Point p2, Point previous, Point p) {
  Point t = p2, m = previous, b = p;
  sort_by_row(t, m, b);
  Edges e = start_edges(c, t, m, slope(t, m), slope(t, b));
  fill_rows(c, t.y, m.y, e);
  // Only the slope changes; the edge goes on from the position it has reached.
  e.first_slope = slope(m, b);
  fill_rows(c, m.y, b.y, e);
  span_between(c, b.y, e);
}

void fill_parallelogram(Canvas& c, Point p2, Point previous, Point p) {
  // Fourth corner: (0,10), (0,0), (20,0) give (20,10). The array runs round the outline, so index
  // + 2 is the opposite corner, which is the top when the lowest is chosen.
  const Point d{p2.x - previous.x + p.x, p2.y - previous.y + p.y};
  Point corners[4] = {p2, previous, p, d};
  int lowest = 0;
  for (int i = 1; i < 4; ++i)
    if (corners[i].y > corners[lowest].y) lowest = i;
  const Point x = corners[lowest];
  const Point t = corners[(lowest + 2) & 3];  // the corner opposite
  Point m = corners[(lowest + 1) & 3], b = corners[(lowest + 3) & 3];
  if (b.y < m.y || (b.y == m.y && lowest == 0)) std::swap(m, b);
  const int64_t s1 = slope(t, m), s2 = slope(t, b);
  Edges e = start_edges(c, t, m, s1, s2);
  fill_rows(c, t.y, m.y, e);
  e.first_slope = s2;
  fill_rows(c, m.y, b.y, e);
  e.second_slope = s1;
  // Opposite sides are parallel, so the slopes trade places. The end is the bottom corner's row:
  // with T, M and B on rows 0, 10 and 30 it is 40.
  fill_rows(c, b.y, b.y + m.y - t.y, e);
  span_between(c, x.y, e);
}

namespace {

// Square root of a 32-bit value, digit by digit, of its upper 30 bits.
uint32_t root_upper30(uint32_t v) {
  // Dropping two bits halves the root, which draw_circle doubles again, so its radius is even
  // before any halving: offsets 3 and 4 in a class without tall rows give 25 >> 2 = 6, root 2,
  // radius 4.
  uint32_t n = v >> 2, root = 0, bit = 1u << 28;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

struct CircleDrawer {
  Canvas& c;
  Point centre;
  bool double_columns;  // class 2: 640-column counting
  bool half_rows;       // classes whose rows are twice as tall

  int column(int offset) const { return centre.x + (double_columns ? offset * 2 : offset); }

  // Row offset halved where rows are tall; false when the bit shifted out
  // (complemented for negative offsets) is 1.
  bool row(int offset, int& out) const {
    if (!half_rows) {
      out = centre.y + offset;
      return true;
    }
    // Keeps or drops mirrored offsets together: 2 and -3 map to +1 and -2 and are kept, while 3
    // and -4 map to the same rows and report false.
    const bool lost = offset < 0 ? !(offset & 1) : (offset & 1);
    out = centre.y + (offset >> 1);
    return !lost;
  }

  // With skip_odd, a halved row that the previous step already plotted in the same column is left
  // out.
  void point(int a, int b, bool skip_odd) {
    int r;
    const bool whole = row(b, r);
    if (!whole && skip_odd) return;
    c.point({column(a), r});
  }

  // The mirror of v is -v - 1, so the figure spans an even number of pixels. The first four points
  // have x and y exchanged.
  void outline(int x, int y, bool y_fell, bool first_four) {
    if (first_four) {
      point(y, x, !y_fell);
      point(-y - 1, x, !y_fell);
      point(-y - 1, -x - 1, !y_fell);
      point(y, -x - 1, !y_fell);
    }
    point(-x - 1, y, false);
    point(-x - 1, -y - 1, false);
    point(x, -y - 1, false);
    point(x, y, false);
  }

  void span_pair(int half_width, int b) {
    const int l = column(-half_width - 1), r = column(half_width);
    int y;
    if (row(b, y)) c.span(y, l, r);
    if (row(-b - 1, y)) c.span(y, l, r);
  }
};

}  // namespace

void draw_circle(Canvas& c, Point centre, Point p, bool filled) {
  const uint8_t mc = c.mode_class();
  uint32_t dx = uint32_t(p.x > centre.x ? p.x - centre.x : centre.x - p.x);
  uint32_t dy = uint32_t(p.y > centre.y ? p.y - centre.y : centre.y - p.y);
  const bool tall_rows = mc != 4 && mc < 8;
  if (tall_rows) dy *= 2;
  int64_t r = 2 * int64_t(root_upper30(dx * dx + dy * dy));
  if (mc == 2) r /= 2;
  CircleDrawer draw{c, centre, mc == 2, mc == 3 || mc == 5 || mc == 7};
  // For radius 4 the steps are (0,4), (1,4), (2,3), (3,3), with d going -5, 1, -1, 13.
  int64_t x = 0, y = r, d = 3 - 2 * r;
  bool y_fell = false;
  while (x < y) {
    if (filled) {
      draw.span_pair(int(y), int(x));
      // Rows at y are filled only when y is about to fall, when x is widest for them; otherwise
      // they would be drawn repeatedly.
      if (d >= 0) draw.span_pair(int(x), int(y));
    } else {
      draw.outline(int(x), int(y), y_fell, true);
    }
    if (d < 0) {
      d += 4 * x + 6;
      y_fell = false;
    } else {
      d += 4 * (x - y) + 10;
      --y;
      y_fell = true;
    }
    ++x;
  }
  // On the diagonal the exchanged points coincide, so only one set is drawn.
  if (x == y) {
    if (filled)
      draw.span_pair(int(x), int(y));
    else
      draw.outline(int(x), int(y), y_fell, false);
  }
}

}  // namespace zrk
