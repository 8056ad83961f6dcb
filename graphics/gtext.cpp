/*
 * Draws characters pixel by pixel at the graphics cursor and moves that cursor in cells eight rows
 * high. Drawing copies the chosen mask pair into plot_masks before building a Canvas, then steps
 * forward. The movements wrap at the window edges and never scroll, and deletion is composed from
 * the same moves and draws.
 */
#include "graphics/gtext.h"

#include "core/interp.h"
#include "core/workspace_map.h"
#include "graphics/canvas.h"
#include "screen/font.h"
#include "screen/vdu_cells.h"

namespace zrk {

namespace {

// Class 2 counts two columns per real pixel, so eight pixels span 16.
uint16_t cell_width(Interp& in) { return in.ws[vdu::mode_class] == 2 ? 16 : 8; }

void draw_glyph(Interp& in, uint8_t c, uint16_t masks) {
  in.ws[cell::plot_masks] = in.ws[masks];
  in.ws[cell::plot_masks + 1] = in.ws[masks + 1];
  const uint16_t w = cell_width(in);
  const Point at = point_at(in, vdu::gcursor_x, vdu::gcursor_y);
  {
    Canvas canvas(in);
    const bool near_in = canvas.inside(at);
    // This corner lies one past the cell, so a cell flush with the right or bottom edge takes the
    // clipped path.
    const bool far_in = canvas.inside({at.x + w, at.y + 8});
    if (!near_in && !far_in) {
      // With both corners outside, the cursor advances without wrapping.
      in.set_word(vdu::gcursor_x, uint16_t(in.word(vdu::gcursor_x) + w));
      return;
    }
    // Codes from 128 take eight bytes each in udg_area: 130 starts at offset 16.
    const uint8_t* glyph = c < 128 ? font_glyph(c) : in.ws.data() + cell::udg_area + (c - 128) * 8;
    const int step = w / 8;
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = glyph[r];
      if (bits == 0) continue;
      for (int b = 0; b < 8; ++b) {
        if (!(bits & (0x80 >> b))) continue;
        const Point p{at.x + b * step, at.y + r};
        if (near_in && far_in)
          canvas.point_unclipped(p);
        else
          canvas.point(p);
      }
    }
  }
  gtext_forward(in);
}

}  // namespace

void gtext_char(Interp& in, uint8_t c) { draw_glyph(in, c, vdu::fg_plot_masks); }

// Each draw steps forward again, so the three back steps leave the cursor one cell left of its
// start, with both glyphs drawn on that cell.
void gtext_delete(Interp& in) {
  gtext_back(in);
  draw_glyph(in, 7, vdu::bg_plot_masks);
  gtext_back(in);
  draw_glyph(in, 8, vdu::bg_plot_masks);
  gtext_back(in);
}

void gtext_forward(Interp& in) {
  const uint16_t x = uint16_t(in.word(vdu::gcursor_x) + cell_width(in));
  // Only the new left column is tested: with right edge 639, moving from 632 gives 640 and wraps,
  // while a cell merely overhanging the edge stays.
  if (x > in.word(vdu::gwin_right)) {
    in.set_word(vdu::gcursor_x, in.word(vdu::gwin_left));
    gtext_down(in);
    return;
  }
  in.set_word(vdu::gcursor_x, x);
}

void gtext_back(Interp& in) {
  const uint16_t w = cell_width(in);
  const uint16_t x = uint16_t(in.word(vdu::gcursor_x) - w);
  if (x < in.word(vdu::gwin_left)) {
    // Places the cell flush with the right edge: 639 + 1 - 8 = 632.
    in.set_word(vdu::gcursor_x, uint16_t(in.word(vdu::gwin_right) + 1 - w));
    gtext_up(in);
    return;
  }
  in.set_word(vdu::gcursor_x, x);
}

void gtext_down(Interp& in) {
  const uint16_t y = uint16_t(in.word(vdu::gcursor_y) + 8);
  in.set_word(vdu::gcursor_y, y > in.word(vdu::gwin_bottom) ? in.word(vdu::gwin_top) : y);
}

// Wrapping leaves room for eight rows: with bottom row 199 the cell starts at 192.
void gtext_up(Interp& in) {
  const uint16_t y = uint16_t(in.word(vdu::gcursor_y) - 8);
  in.set_word(vdu::gcursor_y,
              y < in.word(vdu::gwin_top) ? uint16_t(in.word(vdu::gwin_bottom) - 7) : y);
}

void gtext_return(Interp& in) { in.set_word(vdu::gcursor_x, in.word(vdu::gwin_left)); }

void gtext_home(Interp& in) {
  in.set_word(vdu::gcursor_x, in.word(vdu::gwin_left));
  in.set_word(vdu::gcursor_y, in.word(vdu::gwin_top));
}

void gtext_control(Interp& in, uint8_t code) {
  switch (code) {
    case 8: gtext_back(in); break;
    case 9: gtext_forward(in); break;
    case 10: gtext_down(in); break;
    case 11: gtext_up(in); break;
    case 13: gtext_return(in); break;
    case 30: gtext_home(in); break;
    case 127: gtext_delete(in); break;
    default: break;
  }
}

}  // namespace zrk
