/*
 * Moves the BIOS cursor inside a text window held in workspace cells and writes characters there.
 * A movement reads the cursor and hands its new position to place; one that leaves the window goes
 * through new_line or line_up, which scroll. The paged-mode counter is shared: place may lower it,
 * and paged_step counts it down and holds output for Shift before lines go out of sight.
 */
#include "screen/text_screen.h"

#include "core/interp.h"
#include "core/poll.h"
#include "core/workspace_map.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "screen/modes.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

struct Cursor {
  int column;
  int row;
};

uint8_t page(Interp& in) { return in.ws[cell::display_page]; }
int left(Interp& in) { return in.ws[vdu::text_win_left]; }
int top(Interp& in) { return in.ws[vdu::text_win_top]; }
int right(Interp& in) { return in.ws[vdu::text_win_right]; }
int bottom(Interp& in) { return in.ws[vdu::text_win_bottom]; }

Cursor read_cursor(Interp& in) {
  uint8_t row, column;
  in.pc.video_bios.cursor(page(in), row, column);
  return {column, row};
}

// With paged mode on, a move up also lowers the counter to the new row, so that text written there
// gets no further than the top row before a wait. At row 3 a counter of &92 becomes &83: three
// scrolls pass and the fourth waits.
void place(Interp& in, int column, int row) {
  in.pc.video_bios.set_cursor(page(in), uint8_t(row), uint8_t(column));
  auto counter = in.ws[vdu::page_counter];
  if (counter != 0) {
    const uint8_t lowered = uint8_t((row - top(in)) | 0x80);
    if (lowered < counter) counter = lowered;
  }
}

bool in_columns(Interp& in, int column) { return column >= left(in) && column <= right(in); }
bool in_rows(Interp& in, int row) { return row >= top(in) && row <= bottom(in); }

// Bit 7 marks paged mode as on even with no scrolls left. Rows 0 to 24 give 24 - 6 = 18, so &92; a
// window of seven rows or fewer gives &80, a wait at each scroll.
uint8_t paged_reload(Interp& in) {
  const int extra = bottom(in) - top(in) - 6;
  return uint8_t(0x80 | (extra > 0 ? extra : 0));
}

bool shift_held(Interp& in) {
  return in.pc.keyboard.shift_state() & (shift::left_shift | shift::right_shift);
}

// Waits until a Shift key is held, or Escape is pending.
void wait_for_shift(Interp& in) {
  while (!shift_held(in)) {
    in.pc.keyboard.look();
    escape_lookahead(in);
    if (in.flags() & cell::flag_escape_pending) return;
  }
}

// Holding Ctrl and Shift together stops output at each new line.
void ctrl_shift_pause(Interp& in) {
  while ((in.pc.keyboard.shift_state() & shift::ctrl) && shift_held(in)) in.pc.keyboard.look();
}

void paged_step(Interp& in) {
  auto counter = in.ws[vdu::page_counter];
  if (counter == 0) return;
  --counter;
  // Counting below &80 clears bit 7: &80 becomes &7F, the sign to wait and start a new page.
  if (counter & 0x80) return;
  counter = paged_reload(in);
  wait_for_shift(in);
}

void scroll_window(Interp& in, bool up) {
  // The BIOS takes a count of 0 as blanking the whole window, which is the right result for a
  // window of one row.
  const uint8_t lines = top(in) == bottom(in) ? 0 : 1;
  in.pc.video_bios.scroll(up, lines, blank_colour(in), uint8_t(top(in)), uint8_t(left(in)),
                          uint8_t(bottom(in)), uint8_t(right(in)));
}

void new_line(Interp& in, int column, int row) {
  ctrl_shift_pause(in);
  ++row;
  if (in_rows(in, row)) {
    place(in, column, row);
    return;
  }
  // The wait comes before the scroll, while the top line can still be read.
  paged_step(in);
  place(in, column, bottom(in));
  scroll_window(in, true);
}

void line_up(Interp& in, int column, int row) {
  --row;
  if (in_rows(in, row)) {
    place(in, column, row);
    return;
  }
  place(in, column, top(in));
  scroll_window(in, false);
}

void write_at_cursor(Interp& in, uint8_t c) {
  VideoBios& bios = in.pc.video_bios;
  const uint8_t attr = in.ws[vdu::text_attr];
  // In graphics modes the BIOS draws no background colour, and bit 7 of the colour means XOR.
  // Characters 8 and 7 have complementary shapes, so the pair fills the cell with the background;
  // the character is then XORed in. For attribute &21 the cell becomes 2, and 2 XOR 3 leaves the
  // strokes in colour 1.
  if (in.ws[vdu::mode_class] >= 2 && (attr & 0x70)) {
    const uint8_t back = uint8_t(attr >> 4);
    bios.write_char_attr(page(in), 8, back, 1);
    bios.write_char_attr(page(in), 7, uint8_t(back | 0x80), 1);
    bios.write_char_attr(page(in), c, uint8_t((back | 0x80) ^ attr), 1);
  } else {
    bios.write_char_attr(page(in), c, attr, 1);
  }
}

}  // namespace

uint8_t blank_colour(Interp& in) {
  const uint8_t attr = in.ws[vdu::text_attr];
  switch (in.ws[vdu::mode_class]) {
    case 0:
    case 1: return attr;
    // The BIOS puts this byte straight into screen memory, so the two-bit colour is repeated for
    // four pixels: background 2 gives 2 * &55 = &AA.
    case 2: return uint8_t(((attr >> 4) & 3) * 0x55);
    case 3: return (attr & 0x10) ? 0xFF : 0;
    default: return uint8_t(attr >> 4);
  }
}

void text_put_char(Interp& in, uint8_t c) {
  write_at_cursor(in, c);
  text_forward(in);
}

void text_delete(Interp& in) {
  text_back(in);
  text_put_char(in, ' ');
  text_back(in);
}

void text_forward(Interp& in) {
  const Cursor at = read_cursor(in);
  if (in_columns(in, at.column + 1)) {
    place(in, at.column + 1, at.row);
    return;
  }
  new_line(in, left(in), at.row);
}

void text_down(Interp& in) {
  const Cursor at = read_cursor(in);
  new_line(in, at.column, at.row);
}

void text_back(Interp& in) {
  const Cursor at = read_cursor(in);
  if (in_columns(in, at.column - 1)) {
    place(in, at.column - 1, at.row);
    return;
  }
  line_up(in, right(in), at.row);
}

void text_up(Interp& in) {
  const Cursor at = read_cursor(in);
  line_up(in, at.column, at.row);
}

void text_return(Interp& in) { place(in, left(in), read_cursor(in).row); }

void text_home(Interp& in) { place(in, left(in), top(in)); }

void text_clear(Interp& in) {
  in.pc.video_bios.scroll(true, 0, blank_colour(in), uint8_t(top(in)), uint8_t(left(in)),
                          uint8_t(bottom(in)), uint8_t(right(in)));
  text_home(in);
}

void text_move(Interp& in, uint8_t x, uint8_t y) {
  if (x > 127 || y > 127) return;
  // Coordinates count from the window's corner: with columns 10 to 20, x = 10 is the last accepted
  // and x = 11 leaves the cursor where it was.
  if (left(in) + x > right(in) || top(in) + y > bottom(in)) return;
  place(in, left(in) + x, top(in) + y);
}

void text_window(Interp& in, uint8_t l, uint8_t b, uint8_t r, uint8_t t) {
  const uint8_t mc = in.ws[vdu::mode_class];
  const int max_column = class_max_column(mc), max_row = class_max_row(mc);
  if (l >= 128 || b >= 128 || r >= 128 || t >= 128) return;
  if (l > max_column || r > max_column || b > max_row || t > max_row) return;
  // Rows grow downwards, so bottom must not be less than top. All checks precede the first store,
  // so a refused window leaves the old one whole.
  if (b < t || r < l) return;
  in.ws[vdu::text_win_left] = l;
  in.ws[vdu::text_win_top] = t;
  in.ws[vdu::text_win_right] = r;
  in.ws[vdu::text_win_bottom] = b;
  const Cursor at = read_cursor(in);
  if (!in_columns(in, at.column) || !in_rows(in, at.row)) place(in, l, t);
}

void text_default_window(Interp& in) {
  const uint8_t mc = in.ws[vdu::mode_class];
  in.ws[vdu::text_win_left] = 0;
  in.ws[vdu::text_win_top] = 0;
  in.ws[vdu::text_win_right] = uint8_t(class_max_column(mc));
  in.ws[vdu::text_win_bottom] = uint8_t(class_max_row(mc));
}

void paged_mode_on(Interp& in) { in.ws[vdu::page_counter] = paged_reload(in); }
void paged_mode_off(Interp& in) { in.ws[vdu::page_counter] = 0; }

TextPosition text_cursor_in_window(Interp& in) {
  const Cursor at = read_cursor(in);
  return {at.column - left(in), at.row - top(in)};
}

CellContents read_char_at_cursor(Interp& in) {
  const uint16_t v = in.pc.video_bios.read_char_attr(page(in));
  const uint8_t c = uint8_t(v);
  // In graphics modes the BIOS finds the character by comparing shapes and reports 0 when none
  // matches.
  return {c == 0 ? uint8_t(' ') : c, uint8_t(v >> 8)};
}

}  // namespace zrk
