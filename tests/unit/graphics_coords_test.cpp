/*
 * Checks how graphics coordinates, colours and windows given through the drawing calls end up in
 * the workspace cells. Each test selects a mode, issues calls such as move, gcol, plot or vdu,
 * then reads back the cells, and in some tests the pixels or POINT results. Stored positions are
 * biased by 0x8000 and count rows downwards from the top, while the units passed in count upwards,
 * so expected rows are the bottom row minus y divided by the units per row.
 */
#include "screen_fixture.h"

#include "graphics/coords.h"

namespace zrk::test {
namespace {

using GraphicsCoords = ScreenTest;

// The expected pairs fit new = (old | or_mask) ^ xor_mask. For colour 5, action 2 gives (old |
// 0xFA) ^ 0xFA, which is old & 5, and action 0 gives 0xFF ^ 0xFA = 5 whatever was there.
TEST_F(GraphicsCoords, GcolMasksByAction) {
  mode(16);
  struct Case { int a, c; uint8_t colour, xor_mask, or_mask; uint16_t masks; };
  for (Case k : {Case{0, 5, 5, 0xFA, 0xFF, vdu::fg_plot_masks}, Case{1, 5, 5, 0x00, 0x05, vdu::fg_plot_masks},
                 Case{2, 5, 5, 0xFA, 0xFA, vdu::fg_plot_masks}, Case{3, 5, 5, 0x05, 0x00, vdu::fg_plot_masks},
                 Case{4, 5, 5, 0xFF, 0x00, vdu::fg_plot_masks}, Case{5, 1, 1, 0xFF, 0x00, vdu::fg_plot_masks},
                 Case{255, 1, 1, 0xFF, 0x00, vdu::fg_plot_masks},
                 Case{0, 129, 129, 0x7E, 0xFF, vdu::bg_plot_masks}, Case{3, 130, 130, 0x82, 0x00, vdu::bg_plot_masks}}) {
    gcol(k.a, k.c);
    EXPECT_EQ(cell8(k.masks == vdu::fg_plot_masks ? vdu::gcol_fg : vdu::gcol_bg), k.colour);
    EXPECT_EQ(cell8(k.masks), k.xor_mask) << "GCOL " << k.a << "," << k.c;
    EXPECT_EQ(cell8(uint16_t(k.masks + 1)), k.or_mask) << "GCOL " << k.a << "," << k.c;
  }
}

TEST_F(GraphicsCoords, CgaColourBytes) {
  mode(1);
  gcol(0, 1);
  // Logical colour 1 is held as CGA value 2 repeated over the four 2-bit pixels of a byte:
  // 10101010.
  EXPECT_EQ(cell8(vdu::gcol_fg), 0xAA);
  EXPECT_EQ(cell8(vdu::fg_plot_masks), 0x55);
  EXPECT_EQ(cell8(vdu::fg_plot_masks + 1), 0xFF);
  move(100, 100);
  plot(69, 100, 100);
  EXPECT_EQ(point(in, 100, 100), 1);
  EXPECT_EQ(pixel(25, 174), 2);  // real pixel 25: CGA value 2 (magenta)
  gcol(0, 2);
  plot(69, 200, 100);
  EXPECT_EQ(point(in, 200, 100), 2);
  mode(0);
  gcol(0, 3);
  EXPECT_EQ(cell8(vdu::gcol_fg), 0xFF);
  // With one bit a pixel only the low bit of the colour counts, so 2 gives the same byte as 0
  // would.
  gcol(0, 2);
  EXPECT_EQ(cell8(vdu::gcol_fg), 0x00);
}

TEST_F(GraphicsCoords, AbsoluteAndRelativePoints) {
  mode(16);
  move(0, 0);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x815D);
  move(1279, 1399);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 639);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000);
  move(100, 100);
  // PLOT 0 is relative: 10 units are 5 columns and, at 4 units a row, 2 whole rows. The remainder
  // is dropped, so the 1-unit step below moves nothing.
  plot(0, 10, 10);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 55);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + 349 - 25 - 2);
  EXPECT_EQ(cell16(vdu::gprev_x), 0x8000 + 50);  // the history moved on
  plot(0, 1, 1);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 55);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + 322);
  plot(0, -1, -1);  // floor: one pixel left, one row down
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 54);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + 323);
  // Points off the screen are stored as they are.
  move(-100, 2000);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 - 50);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + 349 - 500);
}

// MODE 1 still counts 640 columns although its real pixels are twice as wide, whereas MODE 9
// counts 320 at 4 units each.
TEST_F(GraphicsCoords, UnitsPerPixelByClass) {
  struct Case { int mode, x, y; int column, row; };
  for (Case c : {Case{1, 1279, 0, 639, 199}, Case{0, 1279, 799, 639, 0}, Case{9, 1279, 799, 319, 0},
                 Case{9, 8, 8, 2, 197}, Case{18, 1279, 959, 639, 0}, Case{18, 2, 2, 1, 478}}) {
    mode(c.mode);
    move(c.x, c.y);
    EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + c.column) << "MODE " << c.mode;
    EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + c.row) << "MODE " << c.mode;
  }
}

TEST_F(GraphicsCoords, OriginMovesLaterPointsButNotTheWindow) {
  mode(0);
  // 640 units are 320 columns and 400 units are 100 rows, so the new origin is row 199 - 100 = 99.
  vdu({29, 640 & 255, 640 >> 8, 400 & 255, 400 >> 8});
  move(0, 0);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 320);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + 99);
  EXPECT_EQ(cell16(vdu::gwin_right), 0x8000 + 639);
}

TEST_F(GraphicsCoords, GraphicsWindowAndPoint) {
  mode(16);
  // VDU 24, 100; 200; 300; 400;
  vdu({24, 100, 0, 200, 0, 300 & 255, 300 >> 8, 400 & 255, 400 >> 8});
  EXPECT_EQ(cell16(vdu::gwin_left), 0x8000 + 50);
  EXPECT_EQ(cell16(vdu::gwin_right), 0x8000 + 150);
  EXPECT_EQ(cell16(vdu::gwin_top), 0x8000 + 249);
  EXPECT_EQ(cell16(vdu::gwin_bottom), 0x8000 + 299);
  struct Bad { int l, b, r, t; };
  // Swapped left and right, swapped bottom and top, then one edge just off each side of the
  // screen; a rejected window must leave all four old edges in place.
  for (Bad w : {Bad{300, 200, 100, 400}, Bad{100, 400, 300, 200}, Bad{-2, 200, 300, 400},
                Bad{100, 200, 1280, 400}, Bad{100, -4, 300, 400}, Bad{100, 200, 300, 1400}}) {
    vdu({24, w.l & 255, (w.l >> 8) & 255, w.b & 255, (w.b >> 8) & 255, w.r & 255,
         (w.r >> 8) & 255, w.t & 255, (w.t >> 8) & 255});
    EXPECT_EQ(cell16(vdu::gwin_left), 0x8000 + 50);
    EXPECT_EQ(cell16(vdu::gwin_right), 0x8000 + 150);
    EXPECT_EQ(cell16(vdu::gwin_top), 0x8000 + 249);
    EXPECT_EQ(cell16(vdu::gwin_bottom), 0x8000 + 299);
  }
  gcol(0, 3);
  plot(69, 200, 300);
  EXPECT_EQ(point(in, 200, 300), 3);
  EXPECT_EQ(point(in, 202, 300), 0);
  // 98 / 2 is column 49, one left of the window's edge at 50.
  EXPECT_EQ(point(in, 98, 300), -1);   // on the screen but outside the window
  EXPECT_EQ(point(in, 200, 404), -1);
  // The cursor does not move with VDU 24; VDU 26 restores everything.
  vdu({26});
  EXPECT_EQ(cell16(vdu::gwin_right), 0x8000 + 639);
  EXPECT_EQ(point(in, 98, 300), 0);
}

TEST_F(GraphicsCoords, TextModesIgnoreGraphics) {
  mode(3);
  // Taken after the mode change, so that only the calls below could alter them.
  const uint16_t x = cell16(vdu::gcursor_x), y = cell16(vdu::gcursor_y);
  move(500, 500);
  gcol(0, 3);
  vdu({5});
  EXPECT_EQ(cell16(vdu::gcursor_x), x);
  EXPECT_EQ(cell16(vdu::gcursor_y), y);
  EXPECT_EQ(cell8(vdu::gcol_fg), 0);
  EXPECT_EQ(cell8(cell::sys_flags) & cell::flag_vdu5, 0);
}

}  // namespace
}  // namespace zrk::test
