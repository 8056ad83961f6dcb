#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/bios_services.h"
#include "platform/pc.h"

namespace zrk {
namespace {

struct BiosTest : ::testing::Test {
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  VideoBios& bios = pc->video_bios;
  uint8_t bda(uint16_t off) const { return pc->memory()[0x400 + off]; }
  Registers call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    int10_video(*pc, r);
    return r;
  }
};

TEST_F(BiosTest, SetModeUpdatesDataAreaAndReadMode) {
  struct Case { uint8_t mode, columns, rows; };
  for (Case c : {Case{0x03, 80, 25}, Case{0x01, 40, 25}, Case{0x10, 80, 25}, Case{0x0D, 40, 25},
                 Case{0x12, 80, 30}, Case{0x06, 80, 25}, Case{0x07, 80, 25}}) {
    call(c.mode);
    Registers r = call(0x0F00);
    EXPECT_EQ(r.al(), c.mode);
    EXPECT_EQ(r.ah(), c.columns);
    EXPECT_EQ(r.bh(), 0);
    EXPECT_EQ(bda(0x49), c.mode);
    EXPECT_EQ(bda(0x84), c.rows - 1);
  }
  // A mode that does not exist leaves the current one.
  call(0x0011);
  EXPECT_EQ(call(0x0F00).al(), 0x07);
  Registers ega = call(0x1200, 0x0010);
  EXPECT_NE(ega.bl(), 0x10);
}

TEST_F(BiosTest, WithoutAnEgaOnlyCgaModesExist) {
  bios.set_ega_present(false);
  EXPECT_EQ(call(0x1200, 0x0010).bl(), 0x10);
  call(0x0010);
  EXPECT_EQ(call(0x0F00).al(), 0x03);
  call(0x0004);
  EXPECT_EQ(call(0x0F00).al(), 0x04);
  call(0x000D);
  EXPECT_EQ(call(0x0F00).al(), 0x04);
}

TEST_F(BiosTest, CursorPositionAndShapeRoundTrip) {
  call(0x0003);
  call(0x0200, 0x0000, 0, 0x0C22);  // row 12, column 34
  Registers r = call(0x0300);
  EXPECT_EQ(r.dh(), 12);
  EXPECT_EQ(r.dl(), 34);
  EXPECT_EQ(r.cx, 0x0607);
  call(0x0100, 0, 0x0F07);
  EXPECT_EQ(call(0x0300).cx, 0x0F07);
  EXPECT_EQ(pc->video.crtc(0x0A), 0x0F);
}

TEST_F(BiosTest, TextScrollFillsWithAttribute) {
  call(0x0003);
  for (int row = 0; row < 25; ++row) *pc->video.text_cell(0, row, 5) = uint8_t('A' + row);
  call(0x0602, 0x1E00, 0x0203, 0x0A07);  // up 2 lines, rows 2..10, cols 3..7, attr 1Eh
  EXPECT_EQ(*pc->video.text_cell(0, 2, 5), 'A' + 4);
  EXPECT_EQ(*pc->video.text_cell(0, 8, 5), 'A' + 10);
  EXPECT_EQ(*pc->video.text_cell(0, 9, 5), ' ');
  EXPECT_EQ(pc->video.text_cell(0, 10, 5)[1], 0x1E);
  EXPECT_EQ(*pc->video.text_cell(0, 11, 5), 'A' + 11);  // outside the window
  EXPECT_EQ(*pc->video.text_cell(0, 1, 5), 'A' + 1);
  call(0x0701, 0x0700, 0x0205, 0x0A05);  // down 1 line in column 5
  EXPECT_EQ(*pc->video.text_cell(0, 3, 5), 'A' + 4);
  EXPECT_EQ(*pc->video.text_cell(0, 2, 5), ' ');
  call(0x0600, 0x7100, 0x0000, 0x184F);  // 0 lines clears
  EXPECT_EQ(*pc->video.text_cell(0, 24, 79), ' ');
  EXPECT_EQ(pc->video.text_cell(0, 24, 79)[1], 0x71);
}

TEST_F(BiosTest, GraphicsWriteDrawsGlyphAndReadMatchesIt) {
  call(0x0010);
  call(0x0200, 0, 0, 0x0304);  // row 3, column 4
  call(0x0941, 0x000C, 1);     // 'A' in colour 12
  int h;
  const uint8_t* g = bios.glyph('A', h);
  ASSERT_EQ(h, 14);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t want = (g[y] >> (7 - x)) & 1 ? 12 : 0;
      ASSERT_EQ(bios.read_pixel(0, uint16_t(32 + x), uint16_t(42 + y)), want);
    }
  EXPECT_EQ(call(0x0800).al(), 'A');
  // XOR with the same colour removes it again.
  call(0x0941, 0x008C, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(bios.read_pixel(0, uint16_t(32 + x), uint16_t(42 + y)), 0);
}

// Text with a background in graphics modes: 8, then 7 XOR, then the
// character XOR (background ^ foreground): the glyph shows in the
// foreground on a filled cell, and the read still finds it.
TEST_F(BiosTest, BackgroundTrickLeavesGlyphOnFilledCell) {
  call(0x0010);
  const uint8_t fg = 14, bg = 1;
  call(0x0908, bg, 1);
  call(0x0907, bg | 0x80, 1);
  call(0x0900 | 'Q', uint16_t(((bg | 0x80) ^ fg)), 1);
  int h;
  const uint8_t* g = bios.glyph('Q', h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t want = (g[y] >> (7 - x)) & 1 ? fg : bg;
      ASSERT_EQ(bios.read_pixel(0, uint16_t(x), uint16_t(y)), want) << x << "," << y;
    }
  EXPECT_EQ(call(0x0800).al(), 'Q');
}

TEST_F(BiosTest, UserTableAtInt1FDrawsUpperCharacters) {
  call(0x0004);  // CGA, 8-line cells
  const uint32_t table = 0x20000;
  for (int r = 0; r < 8; ++r) pc->poke(table + (200 - 128) * 8 + r, r == 0 || r == 7 ? 0xFF : 0x81);
  pc->poke(0x7C, 0x00);
  pc->poke(0x7D, 0x00);
  pc->poke(0x7E, 0x00);
  pc->poke(0x7F, 0x20);  // 2000:0000
  call(0x0900 | 200, 0x0003, 1);
  EXPECT_EQ(bios.read_pixel(0, 0, 0), 3);
  EXPECT_EQ(bios.read_pixel(0, 1, 1), 0);
  EXPECT_EQ(bios.read_pixel(0, 7, 1), 3);
  EXPECT_EQ(call(0x0800).al(), 200);
}

TEST_F(BiosTest, GraphicsScrollMovesCellsAndFills) {
  call(0x0010);
  call(0x0200, 0, 0, 0x0100);
  call(0x0941, 0x000F, 1);
  call(0x0601, 0x0200, 0x0000, 0x184F);  // scroll up 1, fill colour 2
  call(0x0200, 0, 0, 0x0000);
  EXPECT_EQ(call(0x0800).al(), 'A');
  EXPECT_EQ(bios.read_pixel(0, 0, 349), 2);
  // CGA 2-bit: the fill is a pixel byte.
  call(0x0005);
  call(0x0600, 0x5500, 0x0000, 0x1827);
  EXPECT_EQ(bios.read_pixel(0, 0, 0), 1);
  EXPECT_EQ(bios.read_pixel(0, 319, 199), 1);
}

TEST_F(BiosTest, TeletypeWrapsScrollsAndRings) {
  call(0x0003);
  call(0x0200, 0, 0, 0x184E);  // row 24, column 78
  call(0x0E00 | 'x');
  call(0x0E00 | 'y');
  Registers r = call(0x0300);
  EXPECT_EQ(r.dh(), 24);
  EXPECT_EQ(r.dl(), 0);
  EXPECT_EQ(*pc->video.text_cell(0, 23, 78), 'x');
  EXPECT_EQ(*pc->video.text_cell(0, 23, 79), 'y');
  call(0x0E07);
  EXPECT_EQ(bios.bells(), 1u);
  EXPECT_EQ(call(0x0300).dl(), 0);
}

TEST_F(BiosTest, PaletteFunctionsLoadRegisters) {
  call(0x0010);
  const uint32_t table = 0x30000;
  for (int i = 0; i < 17; ++i) pc->poke(table + i, uint8_t(0x3F - i));
  Registers r;
  r.ax = 0x1002;
  r.es = 0x3000;
  r.dx = 0;
  int10_video(*pc, r);
  EXPECT_EQ(pc->video.palette(0), 0x3F);
  EXPECT_EQ(pc->video.palette(15), 0x3F - 15);
  EXPECT_EQ(pc->video.overscan(), 0x3F - 16);
  call(0x1000, 0x3F05);  // register 5 := 3Fh
  EXPECT_EQ(pc->video.palette(5), 0x3F);
  call(0x1010, 0x0040, 0x2010, 0x3F00);  // DAC 40h := 63, 32, 16
  uint8_t red, green, blue;
  pc->video.dac(0x40, red, green, blue);
  EXPECT_EQ(red, 63);
  EXPECT_EQ(green, 32);
  EXPECT_EQ(blue, 16);
  call(0x0005);
  call(0x0B00, 0x0101);
  EXPECT_EQ(pc->video.cga_palette(), 1);
  call(0x0B00, 0x0100);
  EXPECT_EQ(pc->video.cga_palette(), 0);
  call(0x0B00, 0x0014);  // background 4 with intensity
  EXPECT_EQ(pc->video.cga_colour(), 0x14);
  EXPECT_EQ(pc->video.index_rgb(0), 0xAA0000u);
}

TEST_F(BiosTest, RenderShowsAttributesCursorAndPages) {
  call(0x0003);
  *pc->video.text_cell(0, 0, 0) = 0xDB;  // full block
  pc->video.text_cell(0, 0, 0)[1] = 0x9C;  // light red on blue, blink bit
  std::vector<uint32_t> px(640 * 400);
  pc->video.render(px.data(), false);
  EXPECT_EQ(px[0], 0xFF5555u);
  *pc->video.text_cell(0, 0, 0) = ' ';
  pc->video.render(px.data(), false);
  EXPECT_EQ(px[0], 0x0000AAu);  // blink on: background limited to 0-7
  *pc->video.text_cell(0, 0, 0) = 0xDB;
  pc->video.render(px.data(), false, true);
  EXPECT_EQ(px[0], 0x0000AAu);  // the blinking block in its off phase
  *pc->video.text_cell(0, 0, 0) = ' ';
  call(0x1003, 0x0000);         // attribute bit 7 is intensity
  pc->video.render(px.data(), false);
  EXPECT_EQ(px[0], 0x5555FFu);
  // Cursor lines 6-7 of an 8-line cell cover the bottom of a 16-line one.
  call(0x0200, 0, 0, 0x0102);
  pc->video.text_cell(0, 1, 2)[1] = 0x07;
  pc->video.render(px.data(), true);
  EXPECT_EQ(px[(16 + 15) * 640 + 16], 0xAAAAAAu);
  EXPECT_EQ(px[(16 + 2) * 640 + 16], 0x000000u);
  call(0x0100, 0, 0x2007);  // bit 5 of the start line hides it
  pc->video.render(px.data(), true);
  EXPECT_EQ(px[(16 + 15) * 640 + 16], 0x000000u);
  // Page 1 shown.
  pc->video.text_cell(1, 0, 0)[0] = 0xDB;
  pc->video.text_cell(1, 0, 0)[1] = 0x0E;
  call(0x0501);
  EXPECT_EQ(call(0x0F00).bh(), 1);
  pc->video.render(px.data(), false);
  EXPECT_EQ(px[0], 0xFFFF55u);
}

TEST_F(BiosTest, MonochromeTextAttributes) {
  call(0x0007);
  struct Case { uint8_t attr; uint32_t fg, bg; };
  const Case cases[] = {
      {0x07, 0xAAAAAA, 0x000000}, {0x0F, 0xFFFFFF, 0x000000},
      {0x70, 0x000000, 0xAAAAAA}, {0x00, 0x000000, 0x000000},
  };
  std::vector<uint32_t> px(640 * 350);
  for (const Case& c : cases) {
    *pc->video.text_cell(0, 0, 0) = 0xDB;
    pc->video.text_cell(0, 0, 0)[1] = c.attr;
    *pc->video.text_cell(0, 0, 1) = ' ';
    pc->video.text_cell(0, 0, 1)[1] = c.attr;
    pc->video.render(px.data(), false);
    EXPECT_EQ(px[0], c.fg) << int(c.attr);
    EXPECT_EQ(px[8], c.bg) << int(c.attr);
  }
}

TEST_F(BiosTest, FontInformationPointsAtTheRomFonts) {
  call(0x0010);
  Registers r;
  r.ax = 0x1130;
  r.bx = 0x0100;  // INT 43h font of the mode
  int10_video(*pc, r);
  EXPECT_EQ(r.cx, 14);
  EXPECT_EQ(r.dl(), 24);
  const uint32_t at = uint32_t(r.es) * 16 + r.bp;
  int h;
  const uint8_t* g = bios.glyph('A', h);
  EXPECT_EQ(0, std::memcmp(pc->memory() + at + 'A' * 14, g, 14));
  r.ax = 0x1130;
  r.bx = 0x0000;  // INT 1Fh: upper half of the 8x8 font
  int10_video(*pc, r);
  EXPECT_EQ(uint32_t(r.es) * 16 + r.bp, 0xF0000u + VideoBios::kRomFont8x8Upper);
}

// Registers from 8086 code are arbitrary: no call may reach outside the
// PC's memory (the sanitizers watch) or leave the BIOS without a mode.
TEST_F(BiosTest, ArbitraryRegistersStayInsideThePc) {
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return uint16_t(seed >> 8);
  };
  const uint8_t functions[] = {0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                               0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x1A};
  for (int i = 0; i < 4000; ++i) {
    Registers r;
    r.ax = uint16_t(functions[next() % sizeof functions] << 8 | (next() & 0xFF));
    r.bx = next();
    r.cx = next() & 0x3FF;  // counts stay small to keep the test quick
    r.dx = next();
    r.es = next();
    // Cursor cells may hold anything a program stored there.
    if (i % 7 == 0) pc->poke(0x450 + next() % 16, uint8_t(next()));
    if (i % 11 == 0) pc->poke(0x462, uint8_t(next()));
    int10_video(*pc, r);
    ASSERT_NE(find_video_mode(pc->video.mode().number), nullptr);
  }
  std::vector<uint32_t> px(640 * 480);
  pc->video.render(px.data(), true);
}

}  // namespace
}  // namespace zrk
