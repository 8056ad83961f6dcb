#include <gtest/gtest.h>

#include <memory>

#include "platform/font_cp437.h"
#include "platform/pc.h"

namespace zrk {
namespace {

struct VideoTest : ::testing::Test {
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Video& v = pc->video;
  void SetUp() override { ASSERT_TRUE(v.set_mode(0x10)); }
  void out(uint16_t index_port, uint8_t index, uint8_t value) {
    pc->out8(index_port, index);
    pc->out8(uint16_t(index_port + 1), value);
  }
};

// The drawing engine's pixel write: OR pass then XOR pass through the map
// mask and function select, each loading the latches first.
TEST_F(VideoTest, OrThenXorPassesGiveOrMaskXorMaskPerPlane) {
  struct Case { uint8_t old_index, or_mask, xor_mask, want; };
  const Case cases[] = {
      {0x0, 0x5, 0x0, 0x5}, {0xA, 0x5, 0x0, 0xF}, {0xF, 0x0, 0x3, 0xC},
      {0x6, 0xF, 0xF, 0x0}, {0x9, 0x0, 0x0, 0x9}, {0x3, 0x4, 0x1, 0x6},
  };
  for (const Case& c : cases) {
    const uint32_t off = 100;
    v.set_planar_pixel(off, 7, c.old_index);
    v.set_planar_pixel(off, 6, 0xB);  // neighbour must survive
    out(0x3C4, 2, c.or_mask);
    out(0x3CE, 3, 0x10);
    (void)pc->read8(0xA0000 + off);
    pc->write8(0xA0000 + off, 0x80);
    out(0x3C4, 2, c.xor_mask);
    out(0x3CE, 3, 0x18);
    (void)pc->read8(0xA0000 + off);
    pc->write8(0xA0000 + off, 0x80);
    out(0x3CE, 3, 0x00);
    out(0x3C4, 2, 0x0F);
    EXPECT_EQ(v.planar_pixel(off, 7), c.want) << int(c.old_index) << " " << int(c.or_mask);
    EXPECT_EQ(v.planar_pixel(off, 6), 0xB);
  }
}

TEST_F(VideoTest, ReplaceWriteHonoursMapMaskAndBitMask) {
  for (int p = 0; p < 4; ++p) v.plane(p)[5] = 0xF0;
  out(0x3C4, 2, 0x05);  // planes 0 and 2
  pc->write8(0xA0005, 0x3C);
  EXPECT_EQ(v.plane(0)[5], 0x3C);
  EXPECT_EQ(v.plane(1)[5], 0xF0);
  EXPECT_EQ(v.plane(2)[5], 0x3C);
  EXPECT_EQ(v.plane(3)[5], 0xF0);
  // Bit mask keeps the unmasked bits from the latches.
  out(0x3C4, 2, 0x0F);
  (void)pc->read8(0xA0005);
  out(0x3CE, 8, 0x0F);
  pc->write8(0xA0005, 0x00);
  EXPECT_EQ(v.plane(0)[5], 0x30);
  EXPECT_EQ(v.plane(1)[5], 0xF0);
}

TEST_F(VideoTest, ReadModeOneComparesColours) {
  // Pixels 0..7 of byte 9 take colours 0..7.
  for (int i = 0; i < 8; ++i) v.set_planar_pixel(9, 7 - i, uint8_t(i));
  out(0x3CE, 5, 0x08);
  for (uint8_t colour = 0; colour < 8; ++colour) {
    out(0x3CE, 2, colour);
    EXPECT_EQ(pc->read8(0xA0009), uint8_t(0x80 >> colour)) << int(colour);
  }
  // Colour don't care: only plane 0 compared, so odd colours match.
  out(0x3CE, 7, 0x01);
  out(0x3CE, 2, 0x01);
  EXPECT_EQ(pc->read8(0xA0009), 0x55);
  out(0x3CE, 5, 0x00);
  out(0x3CE, 4, 2);  // read map select
  EXPECT_EQ(pc->read8(0xA0009), v.plane(2)[9]);
}

TEST_F(VideoTest, SetResetAndWriteModesOneTwo) {
  out(0x3CE, 0, 0x0A);  // set/reset colour 10
  out(0x3CE, 1, 0x0F);  // enabled on every plane
  pc->write8(0xA0020, 0x00);
  for (int b = 0; b < 8; ++b) EXPECT_EQ(v.planar_pixel(0x20, b), 0x0A);
  out(0x3CE, 1, 0x00);
  // Write mode 1 copies the latches.
  (void)pc->read8(0xA0020);
  out(0x3CE, 5, 0x01);
  pc->write8(0xA0021, 0x00);
  for (int b = 0; b < 8; ++b) EXPECT_EQ(v.planar_pixel(0x21, b), 0x0A);
  // Write mode 2: the data is a colour, the bit mask picks pixels.
  out(0x3CE, 5, 0x02);
  out(0x3CE, 8, 0x81);
  (void)pc->read8(0xA0022);
  pc->write8(0xA0022, 0x07);
  EXPECT_EQ(v.planar_pixel(0x22, 7), 0x07);
  EXPECT_EQ(v.planar_pixel(0x22, 0), 0x07);
  EXPECT_EQ(v.planar_pixel(0x22, 3), 0x00);
}

TEST_F(VideoTest, PaletteAndDacPortsReachTheColours) {
  (void)pc->in8(0x3DA);  // attribute flip-flop to index
  pc->out8(0x3C0, 3);
  pc->out8(0x3C0, 0x3F);
  EXPECT_EQ(v.palette(3), 0x3F);
  EXPECT_EQ(v.index_rgb(3), 0xFFFFFFu);
  pc->out8(0x3C8, 0x3F);
  pc->out8(0x3C9, 63);
  pc->out8(0x3C9, 0);
  pc->out8(0x3C9, 0);
  EXPECT_EQ(v.index_rgb(3), 0xFF0000u);
  EXPECT_EQ(Video::ega_rgb(0x38), 0x555555u);
  EXPECT_EQ(Video::ega_rgb(0x14), 0xAA5500u);
  EXPECT_EQ(Video::ega_rgb(0x3C), 0xFF5555u);
}

TEST_F(VideoTest, CgaLayoutsInterleaveBanks) {
  ASSERT_TRUE(v.set_mode(0x04));
  pc->poke(0xB8000 + 0x2000 + 80 + 1, 0x1B);  // row 3, pixels 4..7: 0,1,2,3
  EXPECT_EQ(v.pixel_index(4, 3), 0);
  EXPECT_EQ(v.pixel_index(5, 3), 1);
  EXPECT_EQ(v.pixel_index(6, 3), 2);
  EXPECT_EQ(v.pixel_index(7, 3), 3);
  v.set_cga_colour(0);
  v.set_cga_palette(1);
  EXPECT_EQ(v.index_rgb(1), 0x00AAAAu);  // cyan
  EXPECT_EQ(v.index_rgb(2), 0xAA00AAu);  // magenta
  EXPECT_EQ(v.index_rgb(3), 0xAAAAAAu);
  ASSERT_TRUE(v.set_mode(0x06));
  pc->poke(0xB8000 + 0x2000, 0x80);
  EXPECT_EQ(v.pixel_index(0, 1), 1);
  EXPECT_EQ(v.pixel_index(0, 0), 0);
  EXPECT_FALSE(v.set_mode(0x13));
  EXPECT_EQ(v.mode().number, 0x06);
}

TEST(FontTest, BiosFontsKeepTheComplementAndBlankRules) {
  for (int h : {8, 14, 16}) {
    const uint8_t* f = rom_font(h);
    for (int r = 0; r < h; ++r) {
      EXPECT_EQ(uint8_t(f[7 * h + r] ^ f[8 * h + r]), 0xFF) << h;
      EXPECT_EQ(f[0 * h + r], 0);
      EXPECT_EQ(f[32 * h + r], 0);
    }
    int blank = 0;
    for (int c = 0; c < 256; ++c) {
      bool any = false;
      for (int r = 0; r < h; ++r) any = any || f[c * h + r];
      blank += !any;
    }
    EXPECT_EQ(blank, 3) << "only 0, 32 and 255 are blank at 8x" << h;
    // Full block fills the cell; box lines reach the edges.
    for (int r = 0; r < h; ++r) EXPECT_EQ(f[0xDB * h + r], 0xFF);
    EXPECT_NE(f[0xB3 * h] & 0x10, 0);
    EXPECT_NE(f[0xB3 * h + h - 1] & 0x10, 0);
  }
}

}  // namespace
}  // namespace zrk
