/*
 * Draws points, horizontal spans and patterned lines directly into video memory and scans rows for
 * a colour. The constructor takes the mode class, the graphics window and the two plot masks from
 * the workspace, so those cells must be set before a Canvas is made. A write first sets the bits
 * chosen by one mask and then flips those chosen by the other. Classes from 4 up use four planes,
 * the others the CGA memory with its two banks of rows. Point and span clip to the window;
 * point_unclipped and line do not.
 */
#include "graphics/canvas.h"

#include "core/interp.h"
#include "platform/fast_paths.h"
#include "platform/pc.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

constexpr uint32_t kCgaBase = 0xB8000;
// Even rows lie in the first 8K bank and odd rows in the second, at 80 bytes a row.
constexpr uint32_t kCgaBank = 0x2000;

// Masks by column MOD 8: class 2 first, the one-bit layouts second.
constexpr uint8_t kPixelMask[2][8] = {
    {0xC0, 0xC0, 0x30, 0x30, 0x0C, 0x0C, 0x03, 0x03},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}};
// The pixel at the column and those to its right in the byte: the left end of a span.
constexpr uint8_t kRightMask[2][8] = {
    {0xFF, 0xFF, 0x3F, 0x3F, 0x0F, 0x0F, 0x03, 0x03},
    {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01}};
// The pixel at the column and those to its left: the right end of a span.
constexpr uint8_t kLeftMask[2][8] = {
    {0xC0, 0xC0, 0xF0, 0xF0, 0xFC, 0xFC, 0xFF, 0xFF},
    {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF}};

// Both bits of each 2-bit field set where either bit is set.
uint8_t spread_fields(uint8_t v) { return uint8_t(v | (v & 0xAA) >> 1 | (v & 0x55) << 1); }

// Pixel layouts for the line loops: the byte address and the pixel mask
// move with the column and row, no per-pixel address arithmetic.
struct PlanarLayout {
  int bytes_per_row;
  uint8_t* const* planes;
  // The order matters: a plane in both masks is set and then flipped, which clears the pixel. In
  // or_mask alone it is set, in xor_mask alone inverted, in neither left as it was.
  void write(uint32_t off, uint8_t m, uint8_t xor_mask, uint8_t or_mask) const {
    for (int p = 0; p < 4; ++p) {
      uint8_t& b = planes[p][off & 0xFFFF];
      if (or_mask & (1 << p)) b |= m;
      if (xor_mask & (1 << p)) b ^= m;
    }
  }
  uint32_t offset(int x, int row) const { return uint32_t(row * bytes_per_row + (x >> 3)); }
  static uint8_t mask(int x) { return uint8_t(0x80 >> (x & 7)); }
  static void step_right(uint32_t& off, uint8_t& m) {
    m = uint8_t(m >> 1);
    if (m == 0) { m = 0x80; ++off; }
  }
  void step_row(uint32_t& off, int& row, bool down) const {
    // The offset is unsigned, so a step up wraps modulo 2^32 and still gives the right sum;
    // write() cuts it to 64K.
    off += down ? bytes_per_row : -bytes_per_row;
    row += down ? 1 : -1;
  }
};

// Both CGA layouts: one byte of the 16 KB at B800h per address.
struct CgaMemory {
  uint8_t* cga;
  void write(uint32_t off, uint8_t m, uint8_t xor_mask, uint8_t or_mask) const {
    uint8_t& b = cga[off & 0x3FFF];
    b = uint8_t((b | (or_mask & m)) ^ (xor_mask & m));
  }
};

struct Cga1Layout : CgaMemory {
  static uint32_t offset(int x, int row) {
    // Row 3, column 17 gives 1 * 80 + 0x2000 + 2 = 0x2052.
    return uint32_t((row >> 1) * 80 + (row & 1) * kCgaBank + (x >> 3));
  }
  static uint8_t mask(int x) { return uint8_t(0x80 >> (x & 7)); }
  static void step_right(uint32_t& off, uint8_t& m) {
    m = uint8_t(m >> 1);
    if (m == 0) { m = 0x80; ++off; }
  }
  static void step_row(uint32_t& off, int& row, bool down) {
    // The bank changes with each row, and the 80 bytes are added only when going down from an odd
    // row: row 1 at 0x2000 leads to row 2 at 0x50. Going up reverses this.
    const bool odd = row & 1;
    if (down) off += odd ? 80 - kCgaBank : kCgaBank;
    else off += odd ? -kCgaBank : kCgaBank - 80;
    row += down ? 1 : -1;
  }
};

// Class 2 lines count real pixels (x here is the real pixel number).
struct Cga2Layout : CgaMemory {
  static uint32_t offset(int x, int row) {
    return uint32_t((row >> 1) * 80 + (row & 1) * kCgaBank + (x >> 2));
  }
  // Four pixels of two bits to the byte: x = 5 is the second one, 0x30.
  static uint8_t mask(int x) { return uint8_t(0xC0 >> (2 * (x & 3))); }
  static void step_right(uint32_t& off, uint8_t& m) {
    m = uint8_t(m >> 2);
    if (m == 0) { m = 0xC0; ++off; }
  }
  static void step_row(uint32_t& off, int& row, bool down) { Cga1Layout::step_row(off, row, down); }
};

}  // namespace

// The cells hold each coordinate with the bias added, so negative values fit in unsigned words;
// store_point adds it again.
Point point_at(Interp& in, uint16_t x_cell, uint16_t y_cell) {
  return {int(in.word(x_cell)) - vdu::kBias, int(in.word(y_cell)) - vdu::kBias};
}

void store_point(Interp& in, uint16_t x_cell, uint16_t y_cell, Point p) {
  in.set_word(x_cell, uint16_t(p.x + vdu::kBias));
  in.set_word(y_cell, uint16_t(p.y + vdu::kBias));
}

Canvas::Canvas(Interp& in)
    : in_(in),
      class_(in.ws[vdu::mode_class]),
      planar_(class_ >= 4),
      left_(int(in.word(vdu::gwin_left)) - vdu::kBias),
      top_(int(in.word(vdu::gwin_top)) - vdu::kBias),
      right_(int(in.word(vdu::gwin_right)) - vdu::kBias),
      bottom_(int(in.word(vdu::gwin_bottom)) - vdu::kBias),
      xor_(in.ws[cell::plot_masks]),
      or_(in.ws[cell::plot_masks + 1]) {
  if (planar_) {
    for (int p = 0; p < 4; ++p) planes_[p] = in.pc.video.plane(p);
    bytes_per_row_ = class_ == 4 ? 40 : 80;
  } else {
    cga_ = in.pc.video_memory().bytes(kCgaBase, 0x4000);
  }
}

// Leaves the planar registers with no rotation or logical function and all four planes writable.
// Read mode and compare colour are reset only if equal_bits was used.
Canvas::~Canvas() {
  if (!planar_) return;
  Video& video = in_.pc.video;
  video.set_gc(Video::kDataRotate, 0);
  video.set_seq(Video::kMapMask, 0x0F);
  if (compared_) {
    video.set_gc(Video::kGcMode, 0);
    video.set_gc(Video::kColourCompare, 0);
  }
}

uint32_t Canvas::row_offset(int row) const {
  if (planar_) return uint32_t(row * bytes_per_row_);
  return uint32_t((row >> 1) * 80 + (row & 1) * kCgaBank);
}

// In class 2, x counts two columns to a pixel, so an even x and the next one give the same mask.
uint8_t Canvas::mask_of(int x) const { return kPixelMask[class_ == 2 ? 0 : 1][x & 7]; }
uint8_t Canvas::right_mask(int x) const { return kRightMask[class_ == 2 ? 0 : 1][x & 7]; }
uint8_t Canvas::left_mask(int x) const { return kLeftMask[class_ == 2 ? 0 : 1][x & 7]; }

// The offset is cut to 64K for a plane and 16K for the CGA, so a point outside the screen wraps
// within video memory.
void Canvas::write(uint32_t offset, uint8_t mask) {
  if (planar_) {
    for (int p = 0; p < 4; ++p) {
      uint8_t& b = planes_[p][offset & 0xFFFF];
      if (or_ & (1 << p)) b |= mask;
      if (xor_ & (1 << p)) b ^= mask;
    }
    return;
  }
  uint8_t& b = cga_[offset & 0x3FFF];
  b = uint8_t((b | (or_ & mask)) ^ (xor_ & mask));
}

void Canvas::point_unclipped(Point p) { write(row_offset(p.y) + uint32_t(p.x >> 3), mask_of(p.x)); }

void Canvas::point(Point p) {
  if (inside(p)) point_unclipped(p);
}

void Canvas::span(int row, int l, int r) {
  if (row < top_ || row > bottom_ || r < left_ || l > right_) return;
  if (l < left_) l = left_;
  if (r > right_) r = right_;
  // Needed even after clipping, for ends in reverse order or a window whose right edge is left of
  // its left edge.
  if (r < l) return;
  const uint32_t base = row_offset(row);
  const int first = l >> 3, last = r >> 3;
  if (first == last) {
    // Columns 2 to 5 with one-bit pixels give 0x3F & 0xFC = 0x3C. Both ends must go in one write,
    // since two would flip the shared byte's pixels wrongly.
    write(base + uint32_t(first), uint8_t(right_mask(l) & left_mask(r)));
    return;
  }
  write(base + uint32_t(first), right_mask(l));
  // Whole bytes between the ends; the offsets wrap inside the video memory
  // however the window cells were set.
  if (!kFastPaths) {
    for (int i = first + 1; i < last; ++i) write(base + uint32_t(i), 0xFF);
  } else if (planar_) {
    // Gives what write() with mask 0xFF gives for each byte, but a plane at a time, so the masks
    // are tested once per plane.
    for (int p = 0; p < 4; ++p) {
      const bool set = or_ & (1 << p), flip = xor_ & (1 << p);
      if (!set && !flip) continue;
      uint8_t* plane = planes_[p];
      for (int i = first + 1; i < last; ++i) {
        uint8_t& b = plane[(base + uint32_t(i)) & 0xFFFF];
        if (set) b = 0xFF;
        if (flip) b = uint8_t(~b);
      }
    }
  } else {
    for (int i = first + 1; i < last; ++i) {
      uint8_t& b = cga_[(base + uint32_t(i)) & 0x3FFF];
      b = uint8_t((b | or_) ^ xor_);
    }
  }
  write(base + uint32_t(last), left_mask(r));
}

// Returns a byte with a pixel's bits set where that pixel has the colour. In the planes, bit p of
// colour is compared with plane p, and one differing plane rules the pixel out. For the CGA,
// colour must be a whole byte repeating the pixel value, as 0xAA for value 2 in class 2.
uint8_t Canvas::equal_bits(int row, int x, uint8_t colour) const {
  const uint32_t off = row_offset(row) + uint32_t(x >> 3);
  if (planar_) {
    // Tells the destructor to reset the compare registers.
    compared_ = true;
    uint8_t differ = 0;
    for (int p = 0; p < 4; ++p) {
      const uint8_t want = (colour >> p) & 1 ? 0xFF : 0x00;
      differ |= uint8_t(planes_[p][off & 0xFFFF] ^ want);
    }
    return uint8_t(~differ);
  }
  const uint8_t b = cga_[off & 0x3FFF];
  // A two-bit pixel differs if either bit does: a difference of 0x40 spreads to 0xC0, and the
  // result 0x3F marks the other three as equal.
  if (class_ == 2) return uint8_t(~spread_fields(uint8_t(b ^ colour)));
  return uint8_t(~(b ^ colour));
}

bool Canvas::pixel_equals(Point p, uint8_t colour) const {
  return equal_bits(p.y, p.x, colour) & mask_of(p.x);
}

// Returns the first column from x on where the run ends: a pixel of another colour if want_equal,
// else one of that colour. It works in whole bytes, so the result can pass limit: with limit 100
// and no end found it is 104.
int Canvas::scan_right(int row, int x, uint8_t colour, bool want_equal, int limit) const {
  const int step = pixel_step();
  const int last_byte = limit >> 3;
  int byte = x >> 3;
  uint8_t m = uint8_t(want_equal ? equal_bits(row, x, colour) : ~equal_bits(row, x, colour));
  m = uint8_t(~m & right_mask(x));  // non-matching pixels from x on
  for (;;) {
    if (m != 0) {
      // Starts at the byte's left column, so with a step of 2 the result is a pixel's even column;
      // scan_left starts at 7 and returns the odd one.
      int col = byte * 8;
      while (!(m & kPixelMask[step == 2 ? 0 : 1][col & 7])) col += step;
      return col;
    }
    if (++byte > last_byte) return byte * 8;
    const uint8_t eq = equal_bits(row, byte * 8, colour);
    m = uint8_t(want_equal ? ~eq : eq);
  }
}

int Canvas::scan_left(int row, int x, uint8_t colour, bool want_equal, int limit) const {
  const int step = pixel_step();
  const int first_byte = limit >> 3;
  int byte = x >> 3;
  uint8_t m = uint8_t(want_equal ? equal_bits(row, x, colour) : ~equal_bits(row, x, colour));
  m = uint8_t(~m & left_mask(x));
  for (;;) {
    if (m != 0) {
      int col = byte * 8 + 7;
      while (!(m & kPixelMask[step == 2 ? 0 : 1][col & 7])) col -= step;
      return col;
    }
    // No end found: the column before the byte that holds limit, so 95 for a limit of 100.
    if (--byte < first_byte) return (byte + 1) * 8 - 1;
    const uint8_t eq = equal_bits(row, byte * 8, colour);
    m = uint8_t(want_equal ? ~eq : eq);
  }
}

namespace {

// One line's run: start address and mask, counts and step, masks.
struct LineRun {
  uint32_t offset;
  uint8_t mask;
  int row;
  int count;       // pixels: major distance + 1
  uint32_t step;   // minor step as a 16-bit fraction
  uint8_t pattern;
  uint8_t xor_mask, or_mask;
};

// The inner loop for one layout, major axis and row direction; columns
// always advance to the right.
template <class Layout, bool XMajor, bool Down>
void run_line(const Layout& layout, LineRun r) {
  uint32_t a = 0x8000;
  for (int n = r.count; n > 0; --n) {
    if (r.pattern & 0x80) layout.write(r.offset, r.mask, r.xor_mask, r.or_mask);
    // Rotates for skipped pixels too, so the pattern repeats every eight pixels along the major
    // axis.
    r.pattern = uint8_t(r.pattern << 1 | r.pattern >> 7);
    a += r.step;
    const bool carry = a > 0xFFFF;
    a &= 0xFFFF;
    if (XMajor) {
      Layout::step_right(r.offset, r.mask);
      if (carry) layout.step_row(r.offset, r.row, Down);
    } else {
      layout.step_row(r.offset, r.row, Down);
      if (carry) Layout::step_right(r.offset, r.mask);
    }
  }
}

template <class Layout>
void draw_line(const Layout& layout, int x0, int row0, int dx, int dy, bool down,
               uint8_t pattern, uint8_t xor_mask, uint8_t or_mask) {
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
  // Equal distances take 0xFFFF because the quotient 0x10000 would not fit the fraction; this also
  // avoids dividing by zero for a single point. Starting from 0x8000, it still carries on each of
  // the first 32768 steps.
  LineRun r{layout.offset(x0, row0), Layout::mask(x0), row0, major + 1,
            dx == dy ? 0xFFFFu : uint32_t((uint64_t(minor) << 16) / uint32_t(major)),
            pattern, xor_mask, or_mask};
  if (x_major)
    down ? run_line<Layout, true, true>(layout, r) : run_line<Layout, true, false>(layout, r);
  else
    down ? run_line<Layout, false, true>(layout, r) : run_line<Layout, false, false>(layout, r);
}

}  // namespace

// Draws both end points. The columns only advance to the right, so to.x must not be less than
// from.x; the rows may go either way.
void Canvas::line(Point from, Point to, uint8_t pattern) {
  // Class 2 lines count real pixels: the 640-column difference is halved.
  const int x0 = class_ == 2 ? from.x >> 1 : from.x;
  const int dx = class_ == 2 ? (to.x - from.x) >> 1 : to.x - from.x;
  const int dy = to.y > from.y ? to.y - from.y : from.y - to.y;
  const bool down = to.y > from.y;
  if (planar_)
    draw_line(PlanarLayout{bytes_per_row_, planes_}, x0, from.y, dx, dy, down, pattern, xor_, or_);
  else if (class_ == 2)
    draw_line(Cga2Layout{cga_}, x0, from.y, dx, dy, down, pattern, xor_, or_);
  else
    draw_line(Cga1Layout{cga_}, x0, from.y, dx, dy, down, pattern, xor_, or_);
}

}  // namespace zrk
