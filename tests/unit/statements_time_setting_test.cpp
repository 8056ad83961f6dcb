// TIME= and TIME$= on a clock that stands still.
#include "platform/clock.h"
#include "statements/devices.h"
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

class TimeSettingTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    // Monday 10 Feb 2003, 12:00:00.
    pc->clock.use_manual(days_from_civil(2003, 2, 10) * 86400 + 12 * 3600);
  }
  // Runs TIME followed by text; returns the error number or -1.
  int time_statement(const std::string& text) {
    put_text(text);
    try {
      statement_time(in);
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
  std::string clock_text() {
    DosDate d = pc->clock.date();
    DosTime t = pc->clock.time();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                  t.hour, t.minute, t.second);
    return buf;
  }
};

TEST_F(TimeSettingTest, TimeSetsTheOffsetFromTheClock) {
  ASSERT_EQ(time_statement("=500"), -1);
  uint32_t raw = pc->clock.centiseconds_of_day();
  EXPECT_EQ(in.dword(cell::time_offset), raw - 500);
  EXPECT_EQ(in.ws[cell::clock_last_high], uint8_t(raw >> 16));
  ASSERT_EQ(time_statement("=-1"), -1);
  EXPECT_EQ(in.dword(cell::time_offset), raw + 1);
  EXPECT_EQ(time_statement("500"), kMistake);
  EXPECT_EQ(time_statement("=\"1\""), kTypeMismatch);
}

TEST_F(TimeSettingTest, TimeTextSetsWhatItNames) {
  const struct { const char* text; const char* after; } cases[] = {
      {"12:30:00", "2003-02-10 12:30:00"},
      {" 7 : 5 : 9", "2003-02-10 07:05:09"},           // spaces after the numbers
      {" 5 jan 1997", "1997-01-05 12:00:00"},           // the date only, any case
      {"Sat.11 Jan 1997,09:05:00", "1997-01-11 09:05:00"},  // TIME$'s own layout
      {"6 Jan 97", "2003-02-10 12:00:00"},              // DOS refuses the year
      {"31 Feb 2003", "2003-02-10 12:00:00"},
      {"25:00:00", "2003-02-10 12:00:00"},
      {"12:30", "2003-02-10 12:00:00"},                 // no seconds
      {"12:30:00 pm", "2003-02-10 12:00:00"},           // not ended by the CR
      {"261:00:00", "2003-02-10 12:00:00"},
      {"nonsense", "2003-02-10 12:00:00"},
      {"", "2003-02-10 12:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    pc->clock.use_manual(days_from_civil(2003, 2, 10) * 86400 + 12 * 3600);
    ASSERT_EQ(time_statement(std::string("$=\"") + c.text + "\""), -1);
    EXPECT_EQ(clock_text(), c.after);
  }
  EXPECT_EQ(time_statement("$=5"), kTypeMismatch);
  EXPECT_EQ(time_statement("$\"1:2:3\""), kMistake);
}

}  // namespace
}  // namespace zrk::test
