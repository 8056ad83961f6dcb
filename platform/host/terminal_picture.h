// What a terminal shows of the screen. Text modes go cell for cell (the
// rows around the text cursor when the terminal is shorter than the
// screen); graphics modes become upper-half blocks, two pixel rows a cell,
// the picture scaled to fit with the screen's 4:3 shape (a terminal cell
// taken as twice as tall as wide) and centred.
#pragma once
#include <cstdint>
#include <vector>

namespace zrk {

class PC;

struct TerminalCell {
  uint8_t ch = ' ';  // CP437; 0xDF (upper half block) in graphics modes
  uint32_t fg = 0xAAAAAA, bg = 0;
  bool operator==(const TerminalCell& o) const { return ch == o.ch && fg == o.fg && bg == o.bg; }
};

class TerminalPicture {
 public:
  explicit TerminalPicture(PC& pc) : pc_(pc) {}

  // Lays out and draws the screen for a terminal of columns x rows.
  void draw(int columns, int rows);
  // columns x rows cells, row by row.
  const std::vector<TerminalCell>& cells() const { return cells_; }
  // The screen pixel (of the rendered mode) under a terminal cell; false
  // outside the picture.
  bool pixel_at(int column, int row, int& x, int& y) const;
  // The terminal cell of the text cursor; false when it is not shown.
  bool cursor_cell(int& column, int& row) const;

 private:
  void draw_text();
  void draw_graphics();

  PC& pc_;
  int columns_ = 0, rows_ = 0;
  bool graphics_ = false;
  int first_row_ = 0;                                // text: the screen row at the top
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // graphics: the picture's cells
  std::vector<TerminalCell> cells_;
  std::vector<uint32_t> frame_;
};

}  // namespace zrk
