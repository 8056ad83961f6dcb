// Key input over the BIOS keyboard: extended keys, Escape, timed reads.
#include <gtest/gtest.h>

#include "core/interp.h"
#include "core/poll.h"
#include "core/workspace_map.h"
#include "input/keys.h"
#include "platform/pc.h"
#include "tests/unit/interp_fixture.h"

namespace zrk {
namespace {

// The cleared workspace holds 24 empty function keys.
struct KeyInputTest : test::InterpTest {
  void SetUp() override {
    InterpTest::SetUp();
    pc->clock.use_manual(0);
  }
};

TEST_F(KeyInputTest, ExtendedKeysWithoutDefinitionsGiveTheirCodes) {
  // With the function keys empty, an extended key comes back as one code from a single read, not
  // as 0 followed by a scan code.
  pc->keyboard.set_script("a{Left}{F2}{Del}{Ctrl-Right}{Shift-Tab}\\xE9");
  const int want[] = {'a', 0x88, 0x92, 0x87, 0x81, 0x9B, 0xE9};
  for (int w : want) EXPECT_EQ(read_char(in), w);
}

TEST_F(KeyInputTest, EscapeSetsTheFlagUnlessDisabled) {
  pc->keyboard.set_script("\\e\\e");
  EXPECT_EQ(read_char(in), 27);
  EXPECT_TRUE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
  // Assigning the whole byte also clears the pending bit left by the first Escape, so the last
  // check sees only the second one.
  in.ws[cell::sys_flags] = cell::flag_escape_disabled;
  EXPECT_EQ(read_char(in), 27);
  EXPECT_FALSE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
}

TEST_F(KeyInputTest, LookAheadSeesEscapeWithoutTakingIt) {
  pc->keyboard.set_script("x\\e");
  escape_lookahead(in);  // 'x' enters the buffer
  EXPECT_FALSE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
  EXPECT_EQ(read_char(in), 'x');
  escape_lookahead(in);  // right after a read: the Escape is not typed yet
  EXPECT_FALSE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
  escape_lookahead(in);  // Escape enters and is seen
  EXPECT_TRUE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
  in.ws[cell::sys_flags] = 0;
  escape_lookahead(in);  // the same Escape is not seen twice
  EXPECT_FALSE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
  EXPECT_EQ(read_char(in), 27);
}

TEST_F(KeyInputTest, TimedReadTimesOutOnTheClock) {
  // Times are in hundredths: the key is due at 500 ms. The first read gives up after 200 ms, and
  // the second has 1000 ms left to meet it.
  pc->keyboard.set_script("{Wait:50}k");
  uint64_t t0 = pc->clock.monotonic_ms();
  EXPECT_EQ(read_key_timed(in, 20), -1);
  EXPECT_GE(pc->clock.monotonic_ms() - t0, 200u);
  EXPECT_EQ(read_key_timed(in, 100), 'k');
  EXPECT_LT(pc->clock.monotonic_ms() - t0, 600u);
  t0 = pc->clock.monotonic_ms();
  // A timeout of 0 checks once and returns without moving the clock.
  EXPECT_EQ(read_key_timed(in, 0), -1);
  EXPECT_EQ(pc->clock.monotonic_ms(), t0);
}

// Keys already typed are thrown away; the script's later keys are typed
// after the program has acted, so they stay.
TEST_F(KeyInputTest, FlushDiscardsTypedKeysAndKeepsTheScriptsLaterOnes) {
  pc->keyboard.push('a', scan_code_of('a'));
  pc->keyboard.push('b', scan_code_of('b'));
  pc->keyboard.set_script("z");
  flush_key_input(in);
  EXPECT_EQ(read_char(in), 'z');
}

}  // namespace
}  // namespace zrk
