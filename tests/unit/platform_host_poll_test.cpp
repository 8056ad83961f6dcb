#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/interp.h"
#include "core/program.h"
#include "core/workspace_map.h"
#include "platform/backend.h"
#include "prompt/listing.h"
#include "statements/run.h"
#include "tests/unit/interp_fixture.h"

namespace zrk {
namespace {

using std::chrono::steady_clock;

// On the host clock, a program that never waits: the statement loop's
// look-ahead still counts the timer's ticks and takes a key typed on the
// host as soon as the host hands it over.
class HostPoll : public test::InterpTest {
 protected:
  // Types Escape on the host once the run has gone on for kTypeAfter.
  struct Host : Backend {
    static constexpr auto kTypeAfter = std::chrono::milliseconds(300);
    HostPoll& t;
    steady_clock::time_point start = steady_clock::now();
    int32_t count_at_escape = -1;
    double ms_at_escape = 0;

    explicit Host(HostPoll& test) : t(test) {}
    void refresh() override {}
    bool pump_events(int) override {
      const auto now = steady_clock::now();
      if (count_at_escape < 0 && now - start >= kTypeAfter) {
        count_at_escape = t.resident('C');
        ms_at_escape = std::chrono::duration<double, std::milli>(now - start).count();
        t.pc->keyboard.host_key(27, 0x01);
      }
      return true;
    }
  };

  int32_t resident(char letter) { return int32_t(in.dword(cell::resident_int(letter))); }
  uint32_t bios_ticks() const {
    const uint8_t* p = pc->memory() + 0x46C;
    return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
  }
};

TEST_F(HostPoll, ATightLoopCountsTicksAndTakesEscapeAtOnce) {
  const ListingResult r = tokenize_listing("10 ON ERROR E%=ERR:END\n20 REPEAT C%=C%+1:UNTIL FALSE\n");
  ASSERT_EQ(r.error, "");
  in.ws.write(kText, r.program.data(), uint32_t(r.program.size()));
  check_program(in);
  Host host(*this);
  pc->backend = &host;
  const uint32_t ticks_before = pc->timer.ticks(), bios_before = bios_ticks();
  in.statements_left = 500'000'000;  // ends the run if the host is never looked at
  try {
    run_main_loop(in);
  } catch (...) {
  }
  pc->backend = nullptr;

  ASSERT_GE(host.count_at_escape, 0) << "the host was never looked at";
  EXPECT_EQ(resident('E'), 17);  // Escape
  // The look-ahead comes every 20 statements, two statements a pass.
  EXPECT_LE(resident('C') - host.count_at_escape, 10);
  // Counted as the key was typed: 1,193,182 / 65536 ticks a second, give
  // or take one that fell due within the last millisecond.
  const uint32_t due = uint32_t(host.ms_at_escape * 1193182.0 / 65536.0 / 1000.0);
  EXPECT_GE(pc->timer.ticks() - ticks_before, due - 1);
  EXPECT_LE(pc->timer.ticks() - ticks_before, due + 1);
  EXPECT_NE(bios_ticks(), bios_before);
}

}  // namespace
}  // namespace zrk
