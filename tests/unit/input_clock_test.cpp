// TIME and TIME$ read on a clock that stands still unless moved.
#include <gtest/gtest.h>

#include "os/clock.h"
#include "platform/clock.h"
#include "tests/unit/input_fixture.h"

namespace zrk::test {
namespace {

class TimeReadingTest : public InputTest {
 protected:
  // Sets the manual clock to a civil date and time, as seconds counted from 1 Jan 1970; it then
  // stands still until advanced.
  void at(int y, int m, int d, int hh, int mm, int ss) {
    pc->clock.use_manual(days_from_civil(y, m, d) * 86400 + (hh * 60 + mm) * 60 + ss);
  }
  std::string text() {
    Value v = time_text(in);
    // The string value is an address and a length within the workspace, so the length bounds the
    // copy, not a terminator.
    return std::string(reinterpret_cast<const char*>(in.ws.data() + v.str_addr), v.str_len);
  }
};

TEST_F(TimeReadingTest, TimeTextNamesDateAndTime) {
  const struct { int y, m, d, hh, mm, ss; const char* text; } cases[] = {
      {1997, 1, 11, 9, 5, 0, "Sat.11 Jan 1997,09:05:00"},
      {1980, 1, 1, 0, 0, 0, "Tue.01 Jan 1980,00:00:00"},
      {2000, 2, 29, 23, 59, 59, "Tue.29 Feb 2000,23:59:59"},
      {2099, 12, 31, 12, 34, 56, "Thu.31 Dec 2099,12:34:56"},
  };
  for (const auto& c : cases) {
    at(c.y, c.m, c.d, c.hh, c.mm, c.ss);
    EXPECT_EQ(text(), c.text);
  }
}

TEST_F(TimeReadingTest, DayOfWeekAgreesWithTheCalendarFrom1980To2099) {
  for (int64_t days = days_from_civil(1980, 1, 1); days <= days_from_civil(2099, 12, 31); ++days) {
    int y, m, d;
    civil_from_days(days, y, m, d);
    // Sunday is 0. Day 0 gives 11 % 7 = 4, Thursday; 1 Jan 1980 is day 3652, so (5 + 11) % 7 = 2,
    // Tuesday.
    const int weekday = int(((days % 7) + 11) % 7);  // 1 Jan 1970 was a Thursday
    ASSERT_EQ(day_of_week(y, m, d), weekday) << y << "-" << m << "-" << d;
  }
}

TEST_F(TimeReadingTest, AHostClockOutsideDosYearsStillGivesAText) {
  at(1975, 3, 1, 8, 0, 0);
  const std::string t = text();
  EXPECT_EQ(t.substr(3), ".01 Mar 1975,08:00:00");
  // Before 1980 any weekday name is accepted; only the rest of the text is fixed.
  EXPECT_NE(std::string("SunMonTueWedThuFriSat").find(t.substr(0, 3)), std::string::npos);
}

TEST_F(TimeReadingTest, TimeCountsFromTheSettingAndKeepsIncreasingPastMidnight) {
  at(2003, 2, 10, 23, 59, 58);
  set_time(in, 0);
  pc->clock.advance_ms(1000);
  EXPECT_EQ(read_time(in), 100);
  // Four seconds after the setting, two of them past midnight: the raw clock is near 200 while
  // TIME reads 400.
  pc->clock.advance_ms(3000);  // past midnight: the raw clock starts again at 0
  EXPECT_LT(read_raw_clock(in), 300u);
  EXPECT_EQ(read_time(in), 400);
  pc->clock.advance_ms(500);
  EXPECT_EQ(read_time(in), 450);
}

TEST_F(TimeReadingTest, TimeStartsAsTheCentisecondsSinceMidnight) {
  at(2003, 2, 10, 1, 2, 3);
  // 01:02:03 is 3723 seconds, so TIME reads 372300.
  EXPECT_EQ(read_time(in), ((1 * 60 + 2) * 60 + 3) * 100);
}

TEST_F(TimeReadingTest, AssigningTheTextBackSetsTheSameDateAndTime) {
  at(1997, 1, 11, 9, 5, 0);
  const std::string before = text();
  // Moving to another date first means a match can only come from the assignment.
  at(2010, 6, 1, 17, 0, 0);
  in.ws.write(0x3000, before.data(), before.size());
  set_time_text(in, Value::of_string(0x3000, uint8_t(before.size())));
  EXPECT_EQ(text(), before);
}

}  // namespace
}  // namespace zrk::test
