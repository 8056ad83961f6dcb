#include "screen_fixture.h"

#include "screen/font.h"

namespace zrk::test {
namespace {

TEST(LanguageFont, GlyphsGivenByTheirBytes) {
  struct Case { int c; uint8_t rows[8]; };
  for (const Case& k : {Case{'A', {0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0xCC, 0x00}},
                        Case{'0', {0x78, 0xCC, 0xDC, 0xFC, 0xEC, 0xCC, 0x78, 0x00}},
                        Case{'_', {0, 0, 0, 0, 0, 0, 0, 0xFF}},
                        Case{7, {0x00, 0x00, 0x18, 0x3C, 0x3C, 0x18, 0x00, 0x00}}}) {
    EXPECT_EQ(std::memcmp(font_glyph(uint8_t(k.c)), k.rows, 8), 0) << k.c;
  }
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font_glyph(7)[r] ^ font_glyph(8)[r], 0xFF) << r;
  for (int c = 0; c < 128; ++c) {
    bool blank = true;
    for (int r = 0; r < 8; ++r) blank = blank && font_glyph(uint8_t(c))[r] == 0;
    EXPECT_EQ(blank, c == 0 || c == 32) << c;
  }
  // Distinct shapes for the printable characters.
  for (int a = 33; a < 127; ++a)
    for (int b = a + 1; b < 127; ++b)
      EXPECT_NE(std::memcmp(font_glyph(uint8_t(a)), font_glyph(uint8_t(b)), 8), 0) << a << " " << b;
}

class GraphicsText : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mode(16);
  }
  // The 8 x 8 cell at a pixel as glyph rows (pixels of colour set).
  std::array<uint8_t, 8> cell(int x, int y, uint8_t colour) {
    std::array<uint8_t, 8> rows{};
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        if (pixel(x + b, y + r) == colour) rows[r] |= uint8_t(0x80 >> b);
    return rows;
  }
  static std::array<uint8_t, 8> glyph(uint8_t c) {
    std::array<uint8_t, 8> rows;
    std::memcpy(rows.data(), font_glyph(c), 8);
    return rows;
  }
};

TEST_F(GraphicsText, LettersAtTheGraphicsCursorKeepWhatIsBetweenTheStrokes) {
  gcol(0, 135);
  vdu({16});  // white screen
  gcol(0, 0);
  move(100, 300);
  vdu({5});
  vdu_text("OK");
  vdu({4});
  EXPECT_EQ(cell(50, 274, 0), glyph('O'));
  EXPECT_EQ(cell(58, 274, 0), glyph('K'));
  std::array<uint8_t, 8> white = cell(50, 274, 7);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(white[r], uint8_t(~glyph('O')[r])) << r;
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 66);
  EXPECT_EQ(cell16(vdu::gcursor_y), 0x8000 + 274);
  EXPECT_EQ(transcript_text(), "OK");
  EXPECT_EQ(text_char(0, 0), 0);  // nothing at the text cursor
}

TEST_F(GraphicsText, CellsOutsideOrAcrossTheWindow) {
  gcol(0, 2);
  // Window: pixels 100-199 across, rows 100-199.
  vdu({24, 200, 0, (349 - 199) * 4 & 255, (349 - 199) * 4 >> 8, 398 & 255, 398 >> 8,
       (349 - 100) * 4 & 255, (349 - 100) * 4 >> 8});
  vdu({5});
  // Wholly outside: nothing drawn, the cursor moves one cell even past the edge.
  move(2 * 300, (349 - 150) * 4);
  vdu_text("A");
  EXPECT_EQ(count_pixels(2), 0);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 308);
  // Across the left edge: only the part inside.
  move(2 * 96, (349 - 150) * 4);
  vdu_text("H");
  EXPECT_EQ(count_pixels(2), 14);  // columns 100-103 of an H: its right stroke and bar
  for (int y = 150; y < 158; ++y)
    for (int x = 90; x < 100; ++x) EXPECT_EQ(pixel(x, y), 0);
  // Across the bottom edge.
  move(2 * 120, (349 - 196) * 4);
  vdu_text("I");
  int inside = 0;
  for (int y = 196; y < 200; ++y)
    for (int x = 120; x < 128; ++x) inside += pixel(x, y) == 2;
  EXPECT_EQ(inside, 4 + 2 + 2 + 2);
  EXPECT_EQ(pixel(122, 202), 0);
}

TEST_F(GraphicsText, WrapsAtTheWindowEdgesWithoutScrolling) {
  // Window: columns 0-23 (three cells), rows 12-27 (two cells).
  const int b = (349 - 27) * 4, r = 2 * 23, t = (349 - 12) * 4;
  vdu({24, 0, 0, b & 255, b >> 8, r, 0, t & 255, t >> 8});
  ASSERT_EQ(cell16(vdu::gwin_bottom), 0x8000 + 27);
  const uint16_t left = cell16(vdu::gwin_left), top = cell16(vdu::gwin_top);
  const uint16_t bottom = cell16(vdu::gwin_bottom);
  vdu({5, 30});
  EXPECT_EQ(cell16(vdu::gcursor_x), left);
  EXPECT_EQ(cell16(vdu::gcursor_y), top);
  vdu_text("abc");
  EXPECT_EQ(cell16(vdu::gcursor_x), left);
  EXPECT_EQ(cell16(vdu::gcursor_y), top + 8);
  for (uint16_t y = uint16_t(top + 8); y <= bottom; y = uint16_t(y + 8)) vdu({10});
  EXPECT_EQ(cell16(vdu::gcursor_y), top);  // past the bottom: back to the top
  vdu({8});
  EXPECT_EQ(cell16(vdu::gcursor_x), cell16(vdu::gwin_right) + 1 - 8);
  EXPECT_EQ(cell16(vdu::gcursor_y), bottom - 7);
  vdu({13});
  EXPECT_EQ(cell16(vdu::gcursor_x), left);
  vdu({9, 11});
  EXPECT_EQ(cell16(vdu::gcursor_x), left + 8);
  EXPECT_EQ(cell16(vdu::gcursor_y), bottom - 15);
  // VDU 12 and 31 still act on the text window.
  vdu({31, 3, 2});
  EXPECT_EQ(cursor(), std::make_pair(2, 3));
}

TEST_F(GraphicsText, DeleteFillsThePreviousCellWithTheBackground) {
  gcol(0, 135);
  vdu({16});
  gcol(0, 128);
  gcol(0, 1);
  move(0, 1399);
  vdu({5});
  vdu_text("AB");
  vdu({127});
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 8);
  EXPECT_EQ(cell(8, 0, 0), (std::array<uint8_t, 8>{255, 255, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(cell(0, 0, 1), glyph('A'));  // the first cell keeps its glyph
  EXPECT_EQ(cell(16, 0, 0), (std::array<uint8_t, 8>{}));
}

TEST_F(GraphicsText, UserCharactersAreBlankUntilDefined) {
  gcol(0, 3);
  move(0, 1399);
  vdu({5, 200});
  EXPECT_EQ(count_pixels(3), 0);
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 8);
  vdu({23, 200, 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
  vdu({200});
  EXPECT_EQ(cell(8, 0, 3), (std::array<uint8_t, 8>{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}));
  // VDU 27 draws its parameter at the graphics cursor too.
  vdu({27, 7});
  EXPECT_EQ(cell(16, 0, 3), glyph(7));
}

TEST_F(GraphicsText, CgaFourColourCellsAreSixteenColumnsWide) {
  mode(1);
  gcol(0, 3);
  move(0, 799);
  vdu({5});
  vdu_text("A");
  EXPECT_EQ(cell16(vdu::gcursor_x), 0x8000 + 16);
  EXPECT_EQ(cell(0, 0, 3), glyph('A'));  // real pixels: CGA value 3
}

}  // namespace
}  // namespace zrk::test
