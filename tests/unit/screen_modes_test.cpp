/*
 * Sends mode and palette sequences to the VDU driver and checks what they leave in the BIOS mode,
 * the driver's workspace cells and the video hardware. A test starts on a fresh PC from the
 * fixture, but the cases inside a loop share it, so a later mode change starts from whatever the
 * earlier one left. The class formula is tested apart, by direct calls that need no mode change.
 */
#include "screen_fixture.h"

#include "core/errors.h"
#include "screen/colours.h"
#include "screen/modes.h"

namespace zrk::test {
namespace {

using ScreenModes = ScreenTest;

TEST_F(ScreenModes, ModeTableGivesBiosModeClassAndWindows) {
  // right and bottom count from 0: 79 and 29 for MODE 18 mean 80 columns by 30 rows. The last
  // case, 131, must match MODE 3, so bit 7 does not alter the choice.
  struct Case { int n, bios, mode_class, right, bottom; };
  for (Case c : {Case{0, 0x06, 3, 79, 24}, Case{1, 0x04, 2, 39, 24}, Case{2, 0x04, 2, 39, 24},
                 Case{3, 0x03, 1, 79, 24}, Case{4, 0x05, 2, 39, 24}, Case{5, 0x05, 2, 39, 24},
                 Case{6, 0x01, 0, 39, 24}, Case{7, 0x07, 1, 79, 24}, Case{8, 0x0E, 5, 79, 24},
                 Case{9, 0x0D, 4, 39, 24}, Case{10, 0x0D, 4, 39, 24}, Case{11, 0x03, 1, 79, 24},
                 Case{12, 0x0D, 4, 39, 24}, Case{13, 0x0D, 4, 39, 24}, Case{14, 0x01, 0, 39, 24},
                 Case{15, 0x0F, 7, 79, 24}, Case{16, 0x10, 7, 79, 24}, Case{18, 0x12, 9, 79, 29},
                 Case{128 + 3, 0x03, 1, 79, 24}}) {
    vdu({28, 1, 2, 3, 1, 14, 5});  // state the mode change must reset
    mode(c.n);
    EXPECT_EQ(pc->video_bios.current_mode(), c.bios) << "MODE " << c.n;
    EXPECT_EQ(cell8(vdu::mode_class), c.mode_class) << "MODE " << c.n;
    EXPECT_EQ(cell8(vdu::text_win_left), 0);
    EXPECT_EQ(cell8(vdu::text_win_top), 0);
    EXPECT_EQ(cell8(vdu::text_win_right), c.right);
    EXPECT_EQ(cell8(vdu::text_win_bottom), c.bottom);
    EXPECT_EQ(cell8(vdu::page_counter), 0);
    EXPECT_EQ(cell8(cell::sys_flags) & cell::flag_vdu5, 0);
    EXPECT_EQ(cell8(vdu::text_attr), 7);
  }
}

TEST_F(ScreenModes, RefusedNumbersRaiseBadModeWithoutTouchingTheScreen) {
  mode(16);
  vdu_text("keep");
  for (int n : {17, 19, 127, 128 + 17}) {
    try {
      mode(n);
      ADD_FAILURE() << "MODE " << n << " was accepted";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number, kBadMode);
    }
    // The cursor still stands after the four letters of "keep"; a mode change would have sent it
    // home.
    EXPECT_EQ(pc->video_bios.current_mode(), 0x10);
    EXPECT_EQ(cursor(), std::make_pair(0, 4));
  }
}

TEST_F(ScreenModes, EgaSwitchMapsTheLowModes) {
  // Set once for the whole loop, so a mode change must preserve the flag. It turns MODE 1 from
  // BIOS mode &04 into &0D, while 3, 16 and 18 stay as they were.
  in.ws[cell::sys_flags] |= cell::flag_ega;
  struct Case { int n, bios; };
  for (Case c : {Case{1, 0x0D}, Case{0, 0x0E}, Case{3, 0x03}, Case{7, 0x0F}, Case{16, 0x10},
                 Case{18, 0x12}}) {
    mode(c.n);
    EXPECT_EQ(pc->video_bios.current_mode(), c.bios) << "MODE " << c.n;
  }
}

TEST_F(ScreenModes, Mode16DefaultState) {
  mode(16);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000);
  // Stored coordinates are offset by &8000 and y grows downwards: &815D is &8000 + 349, the bottom
  // of 350 rows.
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x815D);
  EXPECT_EQ(cell16(vdu::gprev_x), 0x8000);
  EXPECT_EQ(cell16(vdu::gprev_y), 0x815D);
  EXPECT_EQ(cell16(vdu::gwin_left), 0x8000);
  EXPECT_EQ(cell16(vdu::gwin_top), 0x8000);
  EXPECT_EQ(cell16(vdu::gwin_right), 0x8000 + 639);
  EXPECT_EQ(cell16(vdu::gwin_bottom), 0x815D);
  EXPECT_EQ(cell8(vdu::gcol_fg), 7);
  EXPECT_EQ(cell8(vdu::gcol_bg), 128);  // all eight bits of GCOL 0,128 are kept
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pc->video.palette(i), kColourTable[i]) << i;
}

TEST_F(ScreenModes, MonochromeGraphicsPaletteIsLeftToVdu20) {
  mode(0);
  EXPECT_NE(pc->video.cga_colour(), 7);
  vdu({19, 1, 4, 0, 0, 0});
  EXPECT_EQ(pc->video.cga_colour(), 1);  // odd logical colours set the foreground
  // Logical 2 is even, so colour 1 from the previous sequence stays.
  vdu({19, 2, 2, 0, 0, 0});
  EXPECT_EQ(pc->video.cga_colour(), 1);
  vdu({20});
  EXPECT_EQ(pc->video.cga_colour(), 7);
}

TEST_F(ScreenModes, ModeClassFormula) {
  struct Case { int bios, columns, mode_class; };
  // The column count separates text classes: BIOS mode 7 gives 1 with 80 columns and 0 with 40.
  for (Case c : {Case{0x07, 80, 1}, Case{0x07, 40, 0}, Case{0x03, 80, 1}, Case{0x01, 40, 0},
                 Case{0x04, 40, 2}, Case{0x06, 80, 3}, Case{0x0D, 40, 4}, Case{0x0E, 80, 5},
                 Case{0x10, 80, 7}, Case{0x12, 80, 9}}) {
    EXPECT_EQ(mode_class_of(uint8_t(c.bios), uint8_t(c.columns)), c.mode_class) << c.bios;
  }
}

}  // namespace
}  // namespace zrk::test
