#include "screen_fixture.h"

#include <random>

#include "core/errors.h"
#include "screen/modes.h"

namespace zrk::test {
namespace {

// Random byte streams, and random values in the driver's own cells, must
// never take the driver outside the video memory (run under the
// sanitizers) and must leave it in a state VDU 26 can always restore.
using RandomStream = ScreenTest;

TEST_F(RandomStream, AnyBytesAnyCellsThenDefaultWindows) {
  std::mt19937 rng(12345);
  pc->keyboard.set_shift_state(shift::left_shift);  // paged mode never waits
  for (int m : {0, 1, 3, 6, 7, 8, 9, 15, 16, 18}) {
    mode(m);
    for (int i = 0; i < 20000; ++i) {
      const uint32_t r = rng();
      uint8_t b = uint8_t(r >> 8);
      if ((r & 7) == 0) b = uint8_t(r % 32);          // many control codes
      if (b == 22 || b == 21) b = 25;                  // stay in this mode, keep output on
      if ((r & 0x3FF) == 1) in.ws[0x338 + (r >> 16) % 44] = uint8_t(r >> 24);
      if ((r & 0xFFF) == 2) in.ws[cell::sys_flags] |= cell::flag_escape_pending;  // ends fills
      if ((r & 0xFFF) == 3) in.ws[cell::sys_flags] &= uint8_t(~cell::flag_escape_pending);
      try {
        vdu_write(in, b);
      } catch (const BasicError& e) {
        EXPECT_EQ(e.number, kNoRoom);  // only a flood fill can fail
        in.sp = 0;
      }
    }
    in.ws[cell::sys_flags] &= uint8_t(~(cell::flag_vdu_disabled | cell::flag_escape_pending));
    vdu_abandon_sequence(in);
    // Cells the stream may have poked are set again by VDU 26 alone.
    in.ws[vdu::mode_class] = mode_class_of(pc->video_bios.current_mode(), pc->video_bios.columns());
    vdu({26});
    const uint8_t mc = cell8(vdu::mode_class);
    EXPECT_EQ(cell8(vdu::text_win_right), class_max_column(mc)) << "MODE " << m;
    EXPECT_EQ(cell8(vdu::text_win_bottom), class_max_row(mc)) << "MODE " << m;
    EXPECT_EQ(cursor(), std::make_pair(0, 0)) << "MODE " << m;
    EXPECT_EQ(cell16(vdu::gwin_left), 0x8000);
    EXPECT_EQ(cell16(vdu::gcursor_y), cell16(vdu::gwin_bottom));
  }
}

}  // namespace
}  // namespace zrk::test
