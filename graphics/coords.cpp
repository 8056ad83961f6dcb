/*
 * Turns graphics units into biased pixel cells and keeps the drawing state in workspace cells that
 * the calls share. Absolute coordinates pass through the origin and then column_of or row_of,
 * while relative ones are scaled and added to the cursor. gcol prepares foreground and background
 * mask pairs; plot and clear_graphics copy one into plot_masks before drawing, because Canvas
 * picks the masks up from there.
 */
#include "graphics/coords.h"

#include "core/interp.h"
#include "core/workspace_map.h"
#include "graphics/canvas.h"
#include "graphics/plot.h"
#include "platform/pc.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

uint8_t mode_class(Interp& in) { return in.ws[vdu::mode_class]; }

uint16_t biased(int v) { return uint16_t(v + vdu::kBias); }

// Adds through unsigned 16-bit values, so coordinate plus origin wraps instead of overflowing a
// signed type.
int16_t add16(int16_t a, int16_t b) { return int16_t(uint16_t(a) + uint16_t(b)); }

uint16_t origin_column(Interp& in, int16_t x) {
  return column_of(mode_class(in), add16(x, int16_t(in.word(vdu::gorigin_x))));
}
uint16_t origin_row(Interp& in, int16_t y) {
  return row_of(mode_class(in), add16(y, int16_t(in.word(vdu::gorigin_y))));
}

// CGA four-colour numbering: 1 and 2 exchanged.
uint8_t cga4(uint8_t v) {
  v &= 3;
  return (v == 1 || v == 2) ? uint8_t(v ^ 3) : v;
}

}  // namespace

// The shift rounds towards minus infinity, so x = -1 gives column -1, just below kBias, and not
// column 0. x = 1279 gives 639, or 319 in class 4.
uint16_t column_of(uint8_t mc, int16_t x) { return biased(mc == 4 ? x >> 2 : x >> 1); }

// Rows count downwards while y counts upwards, hence the subtraction from the last row: in class
// 8, y = 0 gives 479 and y = 959 gives 0.
uint16_t row_of(uint8_t mc, int16_t y) {
  if (mc >= 8) return biased(479 - (y >> 1));
  return biased((mc >= 6 ? 349 : 199) - (y >> 2));
}

int16_t column_offset(uint8_t mc, int16_t dx) { return int16_t(mc == 4 ? dx >> 2 : dx >> 1); }

// Negated after the shift, so small steps are uneven: with the shift by 2, dy = 3 moves nothing
// but dy = -1 moves one row down.
int16_t row_offset(uint8_t mc, int16_t dy) { return int16_t(-(mc >= 8 ? dy >> 1 : dy >> 2)); }

void graphics_default_state(Interp& in) {
  const uint8_t mc = mode_class(in);
  in.set_word(vdu::gorigin_x, 0);
  in.set_word(vdu::gorigin_y, 0);
  const uint16_t x0 = column_of(mc, 0), y0 = row_of(mc, 0);
  in.set_word(vdu::gcursor_x, x0);
  in.set_word(vdu::gcursor_y, y0);
  in.set_word(vdu::gprev_x, x0);
  in.set_word(vdu::gprev_y, y0);
  in.set_word(vdu::gwin_left, vdu::kBias);
  in.set_word(vdu::gwin_top, vdu::kBias);
  in.set_word(vdu::gwin_right, column_of(mc, 1279));
  in.set_word(vdu::gwin_bottom, y0);
}

void gcol(Interp& in, uint8_t a, uint8_t c) {
  const uint8_t mc = mode_class(in);
  if (mc <= 1) return;
  uint8_t colour = c;
  // Repeats the two-bit colour across the four pixels of a byte: colour 1 becomes 2, then &AA.
  if (mc == 2) colour = uint8_t(cga4(c) * 0x55);
  else if (mc == 3) colour = (c & 1) ? 0xFF : 0x00;
  uint8_t or_mask, xor_mask;
  // With the OR applied before the XOR, the pairs store, OR, AND or XOR the colour, and any other
  // action inverts. For action 0, OR with &FF sets every bit and XOR with ~colour leaves the
  // colour.
  switch (a) {
    case 0: or_mask = 0xFF, xor_mask = uint8_t(~colour); break;
    case 1: or_mask = colour, xor_mask = 0; break;
    case 2: or_mask = uint8_t(~colour), xor_mask = uint8_t(~colour); break;
    case 3: or_mask = 0, xor_mask = colour; break;
    default: or_mask = 0, xor_mask = 0xFF; break;
  }
  const bool background = c >= 128;
  in.ws[background ? vdu::gcol_bg : vdu::gcol_fg] = colour;
  const uint16_t masks = background ? vdu::bg_plot_masks : vdu::fg_plot_masks;
  // The XOR mask comes first in each pair; plot and clear_graphics rely on this order.
  in.ws[masks] = xor_mask;
  in.ws[masks + 1] = or_mask;
}

void clear_graphics(Interp& in) {
  if (mode_class(in) <= 1) return;
  in.ws[cell::plot_masks] = in.ws[vdu::bg_plot_masks];
  in.ws[cell::plot_masks + 1] = in.ws[vdu::bg_plot_masks + 1];
  Canvas canvas(in);
  for (int row = canvas.top(); row <= canvas.bottom(); ++row)
    canvas.span(row, canvas.left(), canvas.right());
}

void plot(Interp& in, uint8_t k, int16_t x, int16_t y) {
  const uint8_t mc = mode_class(in);
  if (mc <= 1) return;
  uint16_t px, py;
  if (k & 4) {
    px = origin_column(in, x);
    py = origin_row(in, y);
  } else {
    // The cursor already includes the origin, so a relative move must not add it again.
    px = uint16_t(in.word(vdu::gcursor_x) + column_offset(mc, x));
    py = uint16_t(in.word(vdu::gcursor_y) + row_offset(mc, y));
  }
  uint8_t xor_mask = 0, or_mask = 0;
  // The low two bits choose nothing, foreground, inversion or background. With 0 both masks stay
  // zero, yet the point history below still advances.
  switch (k & 3) {
    case 1: xor_mask = in.ws[vdu::fg_plot_masks], or_mask = in.ws[vdu::fg_plot_masks + 1]; break;
    case 2: xor_mask = 0xFF; break;
    case 3: xor_mask = in.ws[vdu::bg_plot_masks], or_mask = in.ws[vdu::bg_plot_masks + 1]; break;
    default: break;
  }
  in.ws[cell::plot_masks] = xor_mask;
  in.ws[cell::plot_masks + 1] = or_mask;
  // The oldest point has to be read before gprev is overwritten; then the cursor moves into gprev
  // and the new point into the cursor.
  const Point p2 = point_at(in, vdu::gprev_x, vdu::gprev_y);
  in.set_word(vdu::gprev_x, in.word(vdu::gcursor_x));
  in.set_word(vdu::gprev_y, in.word(vdu::gcursor_y));
  in.set_word(vdu::gcursor_x, px);
  in.set_word(vdu::gcursor_y, py);
  plot_operation(in, k, point_at(in, vdu::gcursor_x, vdu::gcursor_y),
                 point_at(in, vdu::gprev_x, vdu::gprev_y), p2);
}

void graphics_window(Interp& in, int16_t left, int16_t bottom, int16_t right, int16_t top) {
  const uint8_t mc = mode_class(in);
  const uint16_t max_column = column_of(mc, 1279), max_row = row_of(mc, 0);
  const uint16_t r = origin_column(in, right), t = origin_row(in, top);
  const uint16_t l = origin_column(in, left), b = origin_row(in, bottom);
  // Compares biased values unsigned, so anything left of or above the screen falls below kBias.
  // One bad or reversed edge rejects the whole request and keeps the old window.
  if (t < vdu::kBias || r > max_column || b > max_row || l < vdu::kBias || r < l || b < t) return;
  in.set_word(vdu::gwin_left, l);
  in.set_word(vdu::gwin_bottom, b);
  in.set_word(vdu::gwin_right, r);
  in.set_word(vdu::gwin_top, t);
}

// Affects later absolute coordinates only; the cursor and window are stored as pixels and stay
// put.
void graphics_origin(Interp& in, int16_t x, int16_t y) {
  in.set_word(vdu::gorigin_x, uint16_t(x));
  in.set_word(vdu::gorigin_y, uint16_t(y));
}

int32_t point(Interp& in, int16_t x, int16_t y) {
  const uint8_t mc = mode_class(in);
  const uint16_t c = origin_column(in, x), r = origin_row(in, y);
  if (c < in.word(vdu::gwin_left) || c > in.word(vdu::gwin_right) || r < in.word(vdu::gwin_top) ||
      r > in.word(vdu::gwin_bottom))
    return -1;
  uint16_t column = uint16_t(c - vdu::kBias);
  // Class 2 columns count at 640 across but the BIOS expects 320, so column 300 is read as 150.
  if (mc == 2) column >>= 1;
  const uint8_t v = in.pc.video_bios.read_pixel(in.ws[cell::display_page], column,
                                                uint16_t(r - vdu::kBias));
  return mc == 2 ? cga4(v) : v;
}

}  // namespace zrk
