// Workspace and real-mode addressing: offsets wrap inside the 64 KB
// segment, linear addresses inside the 1 MB space.
#include <gtest/gtest.h>

#include <memory>

#include "core/interp.h"
#include "platform/linear_address.h"
#include "platform/pc.h"

namespace zrk {
namespace {

TEST(Workspace, AnIndexPastTheSegmentWrapsToItsStart) {
  auto pc = std::make_unique<PC>();
  Interp in(*pc);
  const uint32_t above = linear(seg::workspace, 0) + 0x10000;  // the channel buffers
  pc->poke(above, 0x11);
  in.ws[0] = 0;
  uint32_t last = 0xFFFF;  // an offset computed one past the segment's end
  in.ws[last + 1] = 0x5A;
  EXPECT_EQ(in.ws[0], 0x5A);
  EXPECT_EQ(pc->memory()[above], 0x11);
  in.set_word(0xFFFF, 0x1234);  // the high byte wraps too
  EXPECT_EQ(in.ws[0xFFFF], 0x34);
  EXPECT_EQ(in.ws[0], 0x12);
  EXPECT_EQ(pc->memory()[above], 0x11);
}

TEST(RealModeAddress, LinearAddressesWrapAtOneMegabyte) {
  const struct {
    uint16_t segment, offset;
    uint32_t want;
  } cases[] = {
      {0x0000, 0x0000, 0x00000}, {0x0110, 0x0005, 0x01105}, {0xF000, 0xFFFF, 0xFFFFF},
      {0xFFFF, 0x000F, 0xFFFFF}, {0xFFFF, 0x0010, 0x00000}, {0xFFFF, 0xFFFF, 0x0FFEF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(linear(c.segment, c.offset), c.want) << std::hex << c.segment << ":" << c.offset;
}

TEST(RealModeAddress, InterruptVectorsAreFarPointersInTheTableAtZero) {
  auto pc = std::make_unique<PC>();
  pc->set_vector(0x1C, FarPointer{0x1234, 0xABCD});
  EXPECT_EQ(pc->read16(0x1C * 4), 0x1234);
  EXPECT_EQ(pc->read16(0x1C * 4 + 2), 0xABCD);
  pc->write16(0xFF * 4, 0x0102);
  pc->write16(0xFF * 4 + 2, 0x0304);
  const FarPointer v = pc->vector(0xFF);
  EXPECT_EQ(v.offset, 0x0102);
  EXPECT_EQ(v.segment, 0x0304);
}

}  // namespace
}  // namespace zrk
