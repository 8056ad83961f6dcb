/*
 * Checks the emulated clock, DOS calls, mouse, speaker, timer and game port against known results.
 * Clock and Speaker are also tested alone; the other device tests build a PC and reach its parts
 * through register calls, ports or the device objects. Tests that depend on the date or on elapsed
 * time switch the clock to manual and step it, so results don't vary with the host. Register calls
 * return results in the registers that carried the request, so AX is loaded again before the next
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/bios_services.h"
#include "platform/clock.h"
#include "platform/pc.h"

namespace zrk {
namespace {

// 2024-02-28 23:59:59 local, as seconds since 1970.
constexpr int64_t kLeapEve = 1709164799;

TEST(ClockTest, DateAndTimeFollowTheLocalClock) {
  Clock c;
  c.use_manual(kLeapEve);
  DosDate d = c.date();
  EXPECT_EQ(d.year, 2024);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 28);
  EXPECT_EQ(d.weekday, 3);  // Wednesday
  // 23:59:59 is 86399 seconds, or 8639900 hundredths. One more second completes the day, so the
  // count returns to 0 and the date moves to the 29th of a leap year.
  EXPECT_EQ(c.centiseconds_of_day(), 8639900u);
  c.advance_ms(1000);
  d = c.date();
  EXPECT_EQ(d.day, 29);
  EXPECT_EQ(d.weekday, 4);
  EXPECT_EQ(c.centiseconds_of_day(), 0u);
}

TEST(ClockTest, SettingDateAndTimeKeepsAnOffset) {
  Clock c;
  c.use_manual(kLeapEve);
  EXPECT_TRUE(c.set_time(12, 30, 0, 0));
  EXPECT_EQ(c.centiseconds_of_day(), 4500000u);
  // 1230 ms after 12:30:00.00 is 12:30:01.23. Setting the time must leave the date alone, and
  // setting the date below must keep hour 12.
  c.advance_ms(1230);
  DosTime t = c.time();
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.hundredths, 23);
  EXPECT_EQ(c.date().day, 28);
  EXPECT_TRUE(c.set_date(1997, 1, 11));
  DosDate d = c.date();
  EXPECT_EQ(d.year, 1997);
  EXPECT_EQ(d.weekday, 6);  // Saturday
  EXPECT_EQ(c.time().hour, 12);
  struct Bad { uint16_t y; uint8_t m, d; };
  // The year must be given in full, so 97 does not mean 1997. 1979 and 2100 lie just outside the
  // DOS range of 1980 to 2099; the rest are days or months that don't exist.
  for (Bad b : {Bad{97, 1, 1}, Bad{1979, 12, 31}, Bad{2100, 1, 1}, Bad{2023, 2, 29},
                Bad{2024, 13, 1}, Bad{2024, 4, 31}, Bad{2024, 1, 0}})
    EXPECT_FALSE(c.set_date(b.y, b.m, b.d)) << b.y << "-" << int(b.m) << "-" << int(b.d);
  EXPECT_TRUE(c.set_date(2024, 2, 29));
  EXPECT_FALSE(c.set_time(24, 0, 0, 0));
  EXPECT_FALSE(c.set_time(1, 60, 0, 0));
  EXPECT_EQ(c.date().year, 2024);
}

TEST(ClockTest, CivilDayConversionsRoundTrip) {
  // Covers days before 1970 and the edges of the calendar: 3652 is 1980-01-01, 19782 is 2024-02-29
  // and 47482 is 2100-01-01.
  for (int64_t days : {-1000000, -1, 0, 3652, 19782, 47482, 1000000}) {
    int y, m, d;
    civil_from_days(days, y, m, d);
    EXPECT_EQ(days_from_civil(y, m, d), days);
  }
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
}

TEST(DosClockTest, FunctionsReportAndRejectThroughAL) {
  auto pc = std::make_unique<PC>();
  pc->clock.use_manual(kLeapEve);
  Registers r;
  r.ax = 0x2A00;
  pc->dos.int21(r);
  EXPECT_EQ(r.cx, 2024);
  EXPECT_EQ(r.dh(), 2);
  EXPECT_EQ(r.dl(), 28);
  EXPECT_EQ(r.al(), 3);
  r.ax = 0x2B00;
  // CX takes the full year, so 97 is refused with FFh in AL.
  r.cx = 97;
  r.dx = 0x0101;
  pc->dos.int21(r);
  EXPECT_EQ(r.al(), 0xFF);
  r.ax = 0x2D00;
  // CH is the hour and CL the minute: 09:05. The manual clock stands still, so reading the time
  // back gives exactly the same value.
  r.cx = 0x0905;
  r.dx = 0x0000;
  pc->dos.int21(r);
  EXPECT_EQ(r.al(), 0x00);
  r.ax = 0x2C00;
  pc->dos.int21(r);
  EXPECT_EQ(r.cx, 0x0905);
  EXPECT_EQ(r.dh(), 0);
}

TEST(DosConsoleTest, DirectInputSetsZeroFlagAndSplitsExtendedKeys) {
  auto pc = std::make_unique<PC>();
  pc->keyboard.set_script("{F1}");
  Registers r;
  // DL = FFh asks for input; another value in DL is printed. A clear zero flag means a character
  // was delivered, so AL = 0 with the flag clear is the first half of an extended key, not an
  // empty result.
  auto poll = [&] {
    r.ax = 0x0600;
    r.dx = 0x00FF;
    pc->dos.int21(r);
  };
  poll();
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.al(), 0);
  poll();
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.al(), 0x3B);
  poll();
  EXPECT_TRUE(r.zero());
  // Output goes to the screen at the cursor.
  r.ax = 0x0600;
  r.dx = 'Z';
  pc->dos.int21(r);
  EXPECT_EQ(*pc->video.text_cell(0, 0, 0), 'Z');
}

TEST(MouseTest, ShowHideCountingAndRanges) {
  auto pc = std::make_unique<PC>();
  pc->video_bios.set_mode(0x10);
  Registers r;
  r.ax = 0;
  int33_mouse(*pc, r);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  Mouse& m = pc->mouse;
  EXPECT_FALSE(m.visible());
  m.show();
  EXPECT_TRUE(m.visible());
  // Hides add up but shows do not: after two hides, one show still leaves the pointer hidden and
  // the second brings it back.
  m.show();  // does not go above shown
  m.hide();
  EXPECT_FALSE(m.visible());
  m.hide();
  m.show();
  EXPECT_FALSE(m.visible());
  m.show();
  EXPECT_TRUE(m.visible());

  r.ax = 4;
  // Column 700 is past the right edge of the 640-wide mode, so the position read back is 639.
  r.cx = 700;
  r.dx = 100;
  int33_mouse(*pc, r);
  r.ax = 3;
  int33_mouse(*pc, r);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 100);
  // Narrowing the vertical range to 10..20 pulls the pointer from row 100 to 20 at once, without a
  // new move.
  r.ax = 8;
  r.cx = 10;
  r.dx = 20;
  int33_mouse(*pc, r);
  r.ax = 3;
  int33_mouse(*pc, r);
  EXPECT_EQ(r.dx, 20);
}

TEST(MouseTest, AShortPressShowsInTheNextRead) {
  auto pc = std::make_unique<PC>();
  Mouse& m = pc->mouse;
  uint16_t x, y;
  m.host_buttons(1);
  m.host_buttons(0);  // released before the program looked
  EXPECT_EQ(m.read_state(x, y), 1);
  EXPECT_EQ(m.read_state(x, y), 0);
  m.host_buttons(2);
  EXPECT_EQ(m.read_state(x, y), 2);
  EXPECT_EQ(m.read_state(x, y), 2);  // still held
}

TEST(MouseTest, ScreenPixelsBecomeVirtualPixels) {
  auto pc = std::make_unique<PC>();
  struct Case { uint8_t mode; int px, py; uint16_t vx, vy; };
  // In mode 03h, pixel (100, 100) is in column 100 / 8 = 12 and row 100 / 16 = 6, giving 12 * 8 =
  // 96 and 6 * 8 = 48. With 40 columns the same column gives 12 * 16 = 192.
  const Case cases[] = {
      {0x10, 300, 200, 300, 200},  // 640 x 350: as is
      {0x0D, 100, 50, 200, 50},    // 320 across: doubled
      {0x04, 319, 199, 638, 199},
      {0x03, 100, 100, 96, 48},    // text 640 x 400 shown: cells of 8 x 8
      {0x01, 100, 100, 192, 48},   // 40 columns of 8 pixels: cells 16 wide
  };
  for (const Case& c : cases) {
    pc->video_bios.set_mode(c.mode);
    pc->mouse.reset();
    pc->mouse.host_move(c.px, c.py);
    EXPECT_EQ(pc->mouse.x(), c.vx) << int(c.mode);
    EXPECT_EQ(pc->mouse.y(), c.vy) << int(c.mode);
  }
}

TEST(SpeakerTest, DivisorAndGateMakeASquareWave) {
  Speaker s;
  // B6h selects channel 2, low byte then high byte, square wave. The two writes to port 42h must
  // follow in that order.
  s.out8(0x43, 0xB6);
  s.out8(0x42, 0xA9);  // 1193182 / 0x04A9 = 1000 Hz
  s.out8(0x42, 0x04);
  EXPECT_EQ(s.divisor(), 0x04A9);
  EXPECT_FALSE(s.sounding());
  std::vector<int16_t> buf(48000);
  s.fill_samples(buf.data(), int(buf.size()), 48000);
  for (int16_t v : buf) ASSERT_EQ(v, 0);
  // Bits 0 and 1 of port 61h are the timer gate and the speaker data; both are needed for sound.
  // Reading first keeps the other bits.
  s.out8(0x61, s.in8(0x61) | 3);
  EXPECT_TRUE(s.sounding());
  EXPECT_NEAR(s.frequency(), 1000.15, 0.1);
  s.fill_samples(buf.data(), int(buf.size()), 48000);
  int rising = 0;
  for (size_t i = 1; i < buf.size(); ++i) rising += buf[i - 1] < 0 && buf[i] > 0;
  EXPECT_NEAR(rising, 1000, 2);
  s.out8(0x61, s.in8(0x61) & ~3);
  EXPECT_FALSE(s.sounding());
}

// Rising edges of a square wave in a buffer.
int rising_edges(const std::vector<int16_t>& buf) {
  // Silence is 0, so it adds no edges, nor does the step from silence into the tone. Fewer than
  // two samples give 0.
  int n = 0;
  for (size_t i = 1; i < buf.size(); ++i) n += buf[i - 1] < 0 && buf[i] > 0;
  return n;
}

TEST(SpeakerTest, BellSoundsForAQuarterSecondWithTheGateOff) {
  auto pc = std::make_unique<PC>();
  Registers r;
  r.ax = 0x0E07;
  int10_video(*pc, r);
  std::vector<int16_t> buf(8000);  // 1 s at 8 kHz in four parts
  std::vector<int> edges;
  for (int part = 0; part < 4; ++part) {
    // Every part overwrites the first 2000 samples, a quarter second at 8 kHz, so its edges are
    // counted before the next fill.
    pc->speaker.fill_samples(buf.data(), 2000, 8000);
    edges.push_back(rising_edges(std::vector<int16_t>(buf.begin(), buf.begin() + 2000)));
  }
  EXPECT_NEAR(edges[0], Speaker::kBellHz / 4, 2);
  EXPECT_EQ(edges[1], 0);
  EXPECT_EQ(edges[3], 0);
}

TEST(TimerTest, TicksAtEighteenPointTwoHertz) {
  auto pc = std::make_unique<PC>();
  pc->clock.use_manual(0);
  pc->timer.reset();
  // A lambda passed as a plain function pointer can't capture, so the counter is static and is
  // cleared by hand.
  static int ticks;
  ticks = 0;
  pc->timer.set_tick_runner([](void*) { ++ticks; }, nullptr);
  // 10 s at about 18.2065 Hz is 182.06 ticks, of which 182 are whole.
  for (int i = 0; i < 1000; ++i) {
    pc->clock.advance_ms(10);
    pc->timer.service();
  }
  EXPECT_EQ(ticks, 182);  // 10 s
  EXPECT_EQ(pc->timer.ticks(), 182u);
  // A long pause plays only a short burst.
  pc->clock.advance_ms(5000);
  pc->timer.service();
  EXPECT_EQ(ticks, 182 + Timer::kMaxBurst);
}

TEST(GamePortTest, NothingAttachedReadsAllOnes) {
  auto pc = std::make_unique<PC>();
  // On a PC this write starts the joystick timing; with no stick the axis bits stay high, and
  // unpressed buttons read as 1.
  pc->out8(0x201, 0);
  EXPECT_EQ(pc->in8(0x201), 0xFF);
}

}  // namespace
}  // namespace zrk
