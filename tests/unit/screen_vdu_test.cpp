#include "screen_fixture.h"

#include "core/errors.h"
#include "os/wrch.h"
#include "screen/char_defs.h"
#include "screen/text_screen.h"

namespace zrk::test {
namespace {

using VduIntake = ScreenTest;

TEST_F(VduIntake, ParameterBytesAreQueuedAndNeverDisplayed) {
  // Every code with parameters, each followed by printable parameter bytes.
  struct Case { int code, count; };
  for (Case c : {Case{1, 1}, Case{17, 1}, Case{18, 2}, Case{19, 5}, Case{22, 1}, Case{23, 9},
                 Case{24, 8}, Case{25, 5}, Case{28, 4}, Case{29, 4}, Case{31, 2}}) {
    vdu_write(in, uint8_t(c.code));
    EXPECT_EQ(cell8(vdu::pending), c.count) << c.code;
    EXPECT_EQ(cell8(vdu::code), c.code);
    // Parameters that are harmless for every code: the first lands at &347 - n.
    for (int i = 0; i < c.count - 1; ++i) {
      vdu_write(in, uint8_t(c.code == 22 ? 3 : 200));
      EXPECT_EQ(cell8(uint16_t(0x347 - c.count + i)), c.code == 22 ? 3 : 200);
    }
    vdu_write(in, uint8_t(c.code == 22 ? 3 : 200));
    EXPECT_EQ(cell8(vdu::pending), 0);
    EXPECT_EQ(cell8(0x346), c.code == 22 ? 3 : 200);
  }
  vdu_text("ok");
  EXPECT_EQ(transcript_text(), "ok");
}

TEST_F(VduIntake, TranscriptGetsDisplayedCharactersAndLineFeedsOnly) {
  vdu_text("A\r\nB");
  vdu({7, 12, 27, 1, 127, 21});
  vdu_text("hidden\n");
  vdu({6});
  vdu_text("C");
  EXPECT_EQ(transcript_text(), "A\nB\u263A" "C");
}

TEST_F(VduIntake, DisabledVduStillFeedsThePrinter) {
  vdu({2, 21});
  vdu_text("P\r");
  vdu({1, 'Q', 17, 'R'});
  EXPECT_EQ(text_char(0, 0), 0x20);  // the screen is untouched
  vdu({6});
  vdu_text("S");
  vdu({3});
  vdu_text("T");
  EXPECT_EQ(printer_text(), "P\rQS");
  EXPECT_EQ(text_char(0, 0), 'S');
  EXPECT_EQ(text_char(0, 1), 'T');
}

TEST_F(VduIntake, AbandonedSequenceTakesTheNextByteAsACode) {
  vdu({31, 5});
  vdu_abandon_sequence(in);
  vdu_text("Z");
  EXPECT_EQ(text_char(0, 0), 'Z');
}

TEST_F(VduIntake, Vdu27DisplaysItsParameterAsAGlyph) {
  vdu({27, 1, 27, 22});
  EXPECT_EQ(text_char(0, 0), 1);
  EXPECT_EQ(text_char(0, 1), 22);
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
}

using TextCursor = ScreenTest;

TEST_F(TextCursor, WrapAndScrollAtTheBottomRightOfTheWindow) {
  vdu({31, 9, 2});
  vdu_text("L");            // just left of the window, must not move
  vdu({28, 10, 5, 19, 2});  // columns 10-19, rows 2-5; the cursor goes to its corner
  EXPECT_EQ(cursor(), std::make_pair(2, 10));
  vdu_text("top");
  vdu({31, 0, 1});
  vdu_text("second");
  vdu({17, 129});           // red background: attribute &47 in a text mode
  EXPECT_EQ(cell8(vdu::text_attr), 0x47);
  vdu({31, 9, 3});
  vdu_text("X");
  EXPECT_EQ(cursor(), std::make_pair(5, 10));
  EXPECT_EQ(text_char(4, 19), 'X');
  EXPECT_EQ(text_char(2, 10), 's');  // "second" moved up; "top" scrolled out
  EXPECT_EQ(text_char(2, 9), 'L');
  EXPECT_EQ(text_attr(5, 12), 0x47);  // the new line takes the background
  EXPECT_EQ(text_attr(4, 12), 0x07);
}

TEST_F(TextCursor, BackAtTheTopLeftScrollsDown) {
  vdu({28, 0, 3, 9, 1});
  vdu_text("abc");
  vdu({30, 8});
  EXPECT_EQ(cursor(), std::make_pair(1, 9));
  EXPECT_EQ(text_char(2, 0), 'a');
  EXPECT_EQ(text_char(1, 0), ' ');
  // Up at the top scrolls down again, keeping the column.
  vdu({11});
  EXPECT_EQ(cursor(), std::make_pair(1, 9));
  EXPECT_EQ(text_char(3, 0), 'a');
}

TEST_F(TextCursor, DeleteAtTheLeftEdgeBehavesLikeBackSpaceBack) {
  vdu({28, 5, 10, 15, 5});
  vdu_text("hello");
  vdu({13, 10});
  vdu_text("Q");
  vdu({127, 127});
  EXPECT_EQ(cursor(), std::make_pair(5, 15));
  EXPECT_EQ(text_char(6, 5), ' ');
  EXPECT_EQ(text_char(5, 15), ' ');
  EXPECT_EQ(text_char(5, 9), 'o');
}

TEST_F(TextCursor, WindowAndMoveRefuseValuesOutOfRange) {
  vdu({28, 10, 20, 30, 5});
  vdu({31, 3, 4});
  const auto at = cursor();
  EXPECT_EQ(at, std::make_pair(9, 13));
  struct Window { int l, b, r, t; };
  for (Window w : {Window{0, 4, 79, 10}, Window{0, 24, 80, 0}, Window{0, 25, 79, 0},
                   Window{128, 24, 79, 0}, Window{50, 24, 40, 0}, Window{0, 200, 79, 130}}) {
    vdu({28, w.l, w.b, w.r, w.t});
    EXPECT_EQ(cell8(vdu::text_win_left), 10);
    EXPECT_EQ(cell8(vdu::text_win_bottom), 20);
    EXPECT_EQ(cell8(vdu::text_win_right), 30);
    EXPECT_EQ(cell8(vdu::text_win_top), 5);
  }
  for (auto m : {std::make_pair(200, 0), std::make_pair(21, 0), std::make_pair(0, 16)}) {
    vdu({31, m.first, m.second});
    EXPECT_EQ(cursor(), at);
  }
  vdu({31, 20, 15});
  EXPECT_EQ(cursor(), std::make_pair(20, 30));
  // A window that holds the cursor leaves it alone.
  vdu({28, 0, 24, 79, 0});
  EXPECT_EQ(cursor(), std::make_pair(20, 30));
  const TextPosition p = text_cursor_in_window(in);
  EXPECT_EQ(p.column, 30);
  EXPECT_EQ(p.row, 20);
}

TEST_F(TextCursor, ClearActsOnTheWindowOnly) {
  vdu_text("outside");
  vdu({28, 2, 3, 5, 1});
  vdu_text("in");
  vdu({17, 132, 12});
  EXPECT_EQ(text_char(0, 0), 'o');
  EXPECT_EQ(text_char(1, 2), ' ');
  EXPECT_EQ(text_attr(3, 5), 0x17);  // blue background in the IBM numbering
  EXPECT_EQ(text_attr(3, 6), 0x07);
  EXPECT_EQ(cursor(), std::make_pair(1, 2));
  const TextPosition p = text_cursor_in_window(in);
  EXPECT_EQ(p.column, 0);
  EXPECT_EQ(p.row, 0);
}

TEST_F(TextCursor, PagedModeCounter) {
  vdu({14});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80 | 18);
  vdu({30});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80);
  // 24 lines move the cursor to the bottom without a scroll.
  for (int i = 0; i < 24; ++i) vdu({10});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80);
  // The next line feed would wait for Shift: hold it down.
  pc->keyboard.set_shift_state(shift::left_shift);
  vdu({10});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80 | 18);
  vdu({10});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80 | 17);
  // A pending Escape ends the wait as well.
  pc->keyboard.set_shift_state(0);
  for (int i = 0; i < 17; ++i) vdu({10});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80);
  in.ws[cell::sys_flags] |= cell::flag_escape_pending;
  vdu({10});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80 | 18);
  vdu({15});
  EXPECT_EQ(cell8(vdu::page_counter), 0);
  // A small window: the counter never holds fewer than no free lines.
  vdu({28, 0, 5, 79, 0, 14});
  EXPECT_EQ(cell8(vdu::page_counter), 0x80);
}

using TextColours = ScreenTest;

TEST_F(TextColours, ColourInEachModeNumbering) {
  struct Case { int mode, c; uint8_t attr; };
  // Attribute after COLOUR c, starting from the default 7.
  for (Case k : {Case{3, 129, 0x47}, Case{3, 1, 0x04}, Case{3, 9, 0x0C}, Case{3, 3, 0x06},
                 Case{3, 17, 0x84}, Case{16, 129, 0x17}, Case{16, 9, 0x09}, Case{16, 135, 0x77},
                 Case{1, 1, 0x02}, Case{1, 2, 0x01}, Case{1, 131, 0x37}, Case{0, 6, 0x06}}) {
    mode(k.mode);
    vdu({17, k.c});
    EXPECT_EQ(cell8(vdu::text_attr), k.attr) << "MODE " << k.mode << " COLOUR " << k.c;
  }
}

TEST_F(TextColours, RedBackgroundIsDrawnInGraphicsModes) {
  mode(16);
  vdu({17, 129, 17, 2});
  vdu_text("W");
  // Character cell 0: 8 x 14 pixels; the glyph's pixels green, the rest red.
  int red = 0, green = 0, other = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t c = pixel(x, y);
      red += c == 1;
      green += c == 2;
      other += c != 1 && c != 2;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(pixel(8, 0), 0);
}

TEST_F(TextColours, PaletteChanges) {
  mode(16);
  vdu({19, 1, 2, 0, 0, 0});  // logical 1 shows green
  EXPECT_EQ(pc->video.palette(1), 0x02);
  vdu({19, 130, 0x3F, 0, 0, 0});  // direct: register 2 := &3F
  EXPECT_EQ(pc->video.palette(2), 0x3F);
  vdu({19, 255, 5, 0, 0, 0});
  EXPECT_EQ(pc->video.overscan(), 5);
  vdu({19, 131, 255, 10, 20, 30});
  uint8_t r, g, b;
  pc->video.dac(3, r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  vdu({20});
  EXPECT_EQ(pc->video.palette(1), 0x04);
  EXPECT_EQ(pc->video.palette(2), 0x02);
  // CGA four colours: logical 0 sets the background, others pick a palette.
  mode(1);
  vdu({19, 0, 4, 0, 0, 0});
  EXPECT_EQ(pc->video.cga_colour(), 1);  // blue in the IBM numbering
  vdu({19, 1, 0, 0, 0, 0});
  EXPECT_EQ(pc->video.cga_palette(), 0);
  vdu({19, 2, 4, 0, 0, 0});
  EXPECT_EQ(pc->video.cga_palette(), 1);
}

using CharacterShapes = ScreenTest;

TEST_F(CharacterShapes, UserGlyphGoesToTheUdgAreaAndInt1F) {
  vdu({23, 200, 255, 129, 129, 129, 129, 129, 129, 255});
  const uint8_t want[8] = {255, 129, 129, 129, 129, 129, 129, 255};
  EXPECT_EQ(std::memcmp(in.ws.data() + 0x740, want, 8), 0);
  const uint8_t* v = pc->memory() + 0x7C;
  EXPECT_EQ(v[0] | v[1] << 8, 0x500);
  EXPECT_EQ(v[2] | v[3] << 8, seg::workspace);
  uint8_t got[8];
  read_char_definition(in, 200, got);
  EXPECT_EQ(std::memcmp(got, want, 8), 0);
  read_char_definition(in, 'A', got);
  EXPECT_EQ(got[0], 0x78);
  EXPECT_EQ(got[3], 0xFC);
}

TEST_F(CharacterShapes, CursorOnOffAndShape) {
  vdu({23, 1, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(pc->video_bios.cursor_shape(), 0x0F07);
  vdu({23, 1, 1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(pc->video_bios.cursor_shape(), 0x0607);
  in.ws[cell::sys_flags] |= cell::flag_overwrite;
  vdu({23, 1, 1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(pc->video_bios.cursor_shape(), 0x0007);
  in.ws[cell::sys_flags] &= uint8_t(~cell::flag_overwrite);
  mode(7);
  EXPECT_EQ(pc->video_bios.cursor_shape(), 0x0B0C);
  // A controller register through the ports.
  mode(3);
  vdu({23, 0, 0x0A, 0x20, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(pc->video.crtc(0x0A), 0x20);
}

using WriteCharacter = ScreenTest;

TEST_F(WriteCharacter, OptRoutesToADosHandleInsteadOfTheScreen) {
  // opt_output 2 routes to handle ((2 + 1) AND 3) + 1 = 4, the printer.
  in.set_word(cell::opt_output, 2);
  builtin_write_char(in, 'x');
  EXPECT_EQ(printer_text(), "x");
  EXPECT_EQ(transcript_text(), "");
  in.set_word(cell::opt_output, 0);
  builtin_write_char(in, 'y');
  EXPECT_EQ(transcript_text(), "y");
  EXPECT_EQ(printer_text(), "x");
}

}  // namespace
}  // namespace zrk::test
