/*
 * Converts the PC's screen into a grid of terminal cells and maps positions between the two. draw
 * comes first: it picks text or graphics and records the scroll row or the picture's place, which
 * pixel_at and cursor_cell then use, so their answers fit the last drawn picture. Text cells are
 * copied from the active page; graphics are rendered to frame_ and averaged down to two colours a
 * cell. The scroll row is kept from one draw to the next.
 */
#include "platform/host/terminal_picture.h"

#include <algorithm>

#include "platform/pc.h"

namespace zrk {

namespace {
constexpr uint8_t kUpperHalfBlock = 0xDF;
}

void TerminalPicture::draw(int columns, int rows) {
  columns_ = std::max(columns, 1);
  rows_ = std::max(rows, 1);
  // Starts from blank cells, so what lies outside the picture is cleared too.
  cells_.assign(size_t(columns_) * rows_, TerminalCell{});
  graphics_ = pc_.video.is_graphics();
  if (graphics_)
    draw_graphics();
  else
    draw_text();
}

void TerminalPicture::draw_text() {
  const VideoMode& m = pc_.video.mode();
  const uint8_t page = pc_.video_bios.active_page();
  uint8_t crow, ccol;
  pc_.video_bios.cursor(page, crow, ccol);
  // Shorter than the screen: keep the cursor's row in view, moving the
  // view no further than needed.
  const int spare = std::max(0, int(m.rows) - rows_);
  // With 25 screen rows on 20 terminal rows, a cursor on row 22 sets the top to 22 - 20 + 1 = 3;
  // moving it up to row 10 then leaves the top at 3. The clamp brings the view back when the
  // terminal has grown or the cursor is below the screen.
  if (crow < first_row_) first_row_ = crow;
  if (crow >= first_row_ + rows_) first_row_ = int(crow) - rows_ + 1;
  first_row_ = std::clamp(first_row_, 0, spare);
  // Attributes in mode 7 are not pairs of colour numbers, so its cells keep the default grey on
  // black.
  const bool mono = m.number == 0x07;
  for (int r = 0; r < std::min(rows_, int(m.rows)); ++r) {
    for (int c = 0; c < std::min(columns_, int(m.columns)); ++c) {
      const uint16_t ca = pc_.video_bios.char_at(page, r + first_row_, c);
      TerminalCell& cell = cells_[size_t(r) * columns_ + c];
      cell.ch = uint8_t(ca) == 0 ? ' ' : uint8_t(ca);
      if (!mono) {
        const uint8_t attr = uint8_t(ca >> 8);
        cell.fg = pc_.video.index_rgb(attr & 15);
        // With blinking enabled, attribute bit 7 means blink and is no part of the colour: 9Eh has
        // background 1, and 9 with blinking off.
        cell.bg = pc_.video.index_rgb(uint8_t((attr >> 4) & (pc_.video.blink_enabled() ? 7 : 15)));
      }
    }
  }
}

void TerminalPicture::draw_graphics() {
  const VideoMode& m = pc_.video.mode();
  const int w = m.width, h = m.height;
  frame_.resize(size_t(w) * h);
  pc_.video.render(frame_.data(), false);
  // width : 2 x height pixel rows = 4 : 3, in cells twice as tall as wide.
  width_ = std::min(columns_, rows_ * 8 / 3);
  // The + 4 rounds to the nearest row. A terminal of 80 x 24 gives width 24 * 8 / 3 = 64 and
  // height (192 + 4) / 8 = 24, with 8 free columns on either side.
  height_ = std::min(rows_, std::max(1, (width_ * 3 + 4) / 8));
  left_ = (columns_ - width_) / 2;
  top_ = (rows_ - height_) / 2;
  const int pixel_rows = 2 * height_;
  for (int ty = 0; ty < pixel_rows; ++ty) {
    // Ranges meet without gaps when shrinking: 200 rows on 48 halves start with 0 to 3 and end
    // with 195 to 199. When enlarging, the max still leaves one pixel, which keeps n above 0 in
    // the division below.
    const int y0 = ty * h / pixel_rows, y1 = std::max(y0 + 1, (ty + 1) * h / pixel_rows);
    for (int tx = 0; tx < width_; ++tx) {
      const int x0 = tx * w / width_, x1 = std::max(x0 + 1, (tx + 1) * w / width_);
      // The mean colour of the pixels the cell half covers.
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint32_t p = frame_[size_t(y) * w + x];
          r += p >> 16 & 255;
          g += p >> 8 & 255;
          b += p & 255;
          ++n;
        }
      const uint32_t rgb = (r / n) << 16 | (g / n) << 8 | (b / n);
      // Two values of ty share a cell: the even one colours the upper half block, the odd one the
      // background that shows below it.
      TerminalCell& cell = cells_[size_t(top_ + ty / 2) * columns_ + left_ + tx];
      cell.ch = kUpperHalfBlock;
      (ty % 2 == 0 ? cell.fg : cell.bg) = rgb;
    }
  }
}

bool TerminalPicture::pixel_at(int column, int row, int& x, int& y) const {
  const VideoMode& m = pc_.video.mode();
  if (graphics_) {
    if (column < left_ || row < top_ || column >= left_ + width_ || row >= top_ + height_)
      return false;
    // The middle of the cell, not its left edge: with 320 pixels on 64 cells, the first cell
    // covers pixels 0 to 4 and gives 320 / 128 = 2.
    x = ((column - left_) * 2 + 1) * m.width / (2 * width_);
    y = ((row - top_) * 2 + 1) * m.height / (2 * height_);
    return true;
  }
  if (column >= m.columns || row >= std::min(rows_, int(m.rows))) return false;
  const int cell_height = m.height / m.rows;
  // Text cells count as 8 pixels wide here. With 16 pixel rows a character and the view starting
  // at row 2, terminal row 3 gives 5 * 16 + 8 = 88.
  x = column * 8 + 4;
  y = (row + first_row_) * cell_height + cell_height / 2;
  return true;
}

bool TerminalPicture::cursor_cell(int& column, int& row) const {
  if (graphics_) return false;
  const VideoMode& m = pc_.video.mode();
  const uint8_t page = pc_.video_bios.active_page();
  uint8_t crow, ccol;
  pc_.video_bios.cursor(page, crow, ccol);
  const uint16_t shape = pc_.video_bios.cursor_shape();
  // Bit 2000h hides the cursor, and so does a start line below the end line: 0607h is shown, 0706h
  // is not.
  const bool shown = !(shape & 0x2000) && (shape >> 8) <= (shape & 0x1F);
  column = ccol;
  // The cursor may have moved since draw chose the view, so the row is checked against the
  // terminal on both sides.
  row = crow - first_row_;
  return shown && crow < m.rows && ccol < m.columns && column < columns_ && row >= 0 && row < rows_;
}

}  // namespace zrk
