// Pixel access for one drawing operation in the CGA 2-bit, CGA 1-bit and
// EGA planar layouts: clipped points and spans under the current plot
// masks, colour comparison of whole bytes for the fills, and lines between
// two points inside the window. Coordinates are unbiased pixels (biased
// value - &8000); columns in class 2 count at 640 across.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

struct Point {
  int x;
  int y;
};

// Biased cells to points and back.
Point point_at(Interp& in, uint16_t x_cell, uint16_t y_cell);
void store_point(Interp& in, uint16_t x_cell, uint16_t y_cell, Point p);

class Canvas {
 public:
  // Takes the layout of mode_class, the graphics window and plot_masks.
  explicit Canvas(Interp& in);
  // Sets the EGA function select back to replace and the map mask to all
  // planes, and after colour comparisons the mode and compare registers to 0.
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  uint8_t mode_class() const { return class_; }
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }
  bool has_masks() const { return (or_ | xor_) != 0; }
  void set_masks(uint8_t xor_mask, uint8_t or_mask) {
    xor_ = xor_mask;
    or_ = or_mask;
  }

  // Outcode bits: above, below, left of, right of the window.
  int outcode(Point p) const {
    return (p.y < top_ ? 8 : 0) | (p.y > bottom_ ? 4 : 0) | (p.x < left_ ? 2 : 0) |
           (p.x > right_ ? 1 : 0);
  }
  bool inside(Point p) const { return outcode(p) == 0; }

  void point(Point p);                       // clipped
  void point_unclipped(Point p);
  void span(int row, int left, int right);   // clipped, inclusive
  // A line between two points inside the window, drawn from `from`, which
  // must not lie right of `to`, with the pattern byte.
  void line(Point from, Point to, uint8_t pattern);

  // Pixels of the byte holding column x on a row that equal the colour
  // (a bit set per matching pixel, both bits of a field in class 2).
  uint8_t equal_bits(int row, int x, uint8_t colour) const;
  bool pixel_equals(Point p, uint8_t colour) const;
  // Scans along a row from x while pixels match (equal to colour when
  // want_equal, else different), not beyond the byte of the limit column.
  // scan_right gives the first column of the first pixel that does not
  // match, or the column after the limit's byte; scan_left the last column
  // of the nearest such pixel, or the column before the limit's byte.
  int scan_right(int row, int x, uint8_t colour, bool want_equal, int limit) const;
  int scan_left(int row, int x, uint8_t colour, bool want_equal, int limit) const;
  // Real pixel step of the layout in column units (2 in class 2).
  int pixel_step() const { return class_ == 2 ? 2 : 1; }

 private:
  uint32_t row_offset(int row) const;
  void write(uint32_t offset, uint8_t mask);
  uint8_t mask_of(int x) const;
  uint8_t right_mask(int x) const;  // from x to the right end of its byte
  uint8_t left_mask(int x) const;   // from the left end of its byte to x

  Interp& in_;
  uint8_t class_;
  bool planar_;
  uint8_t* planes_[4] = {};
  uint8_t* cga_ = nullptr;
  int bytes_per_row_ = 80;
  int left_, top_, right_, bottom_;
  uint8_t xor_, or_;
  mutable bool compared_ = false;  // the colour-compare registers were used
};

}  // namespace zrk
