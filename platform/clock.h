// The host clock as the PC sees it: a monotonic millisecond count, and the
// date and time of day as DOS functions 2Ah-2Dh report and set them.
// Setting the date or time never touches the host clock: it becomes an
// offset local to this run.
#pragma once
#include <cstdint>

namespace zrk {

struct DosDate {
  uint16_t year;    // 1980..2099
  uint8_t month;    // 1..12
  uint8_t day;      // 1..31
  uint8_t weekday;  // 0 = Sunday
};

struct DosTime {
  uint8_t hour, minute, second, hundredths;
};

class Clock {
 public:
  Clock();

  // Milliseconds since the PC was made, from the host's monotonic clock
  // (or the manual clock in tests).
  uint64_t monotonic_ms() const;
  // Sleeps for up to ms (advances the manual clock instead).
  void sleep_ms(uint32_t ms);
  // Whether the host's coarse clock (a few milliseconds a beat, read
  // without a system call) has moved on since the last call that said so:
  // for a poll made far more often than that. Always, on the manual clock.
  bool beat_passed() {
    if (manual_) return true;
    const uint64_t beat = coarse_beat();
    if (beat == seen_beat_) [[likely]] return false;
    seen_beat_ = beat;
    return true;
  }

  DosDate date() const;  // 2Ah
  DosTime time() const;  // 2Ch
  bool set_date(uint16_t year, uint8_t month, uint8_t day);  // 2Bh; false: rejected
  bool set_time(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths);  // 2Dh
  // Centiseconds since midnight of the DOS time, below 8,640,000.
  uint32_t centiseconds_of_day() const;

  // Tests: the clock stands still at the given local date-time (seconds
  // since 1970 as if UTC) and moves only through advance_ms and sleep_ms.
  void use_manual(int64_t local_epoch_seconds);
  void advance_ms(uint64_t ms);

 private:
  static uint64_t coarse_beat();
  int64_t local_now_ms() const;  // host local time (or manual) plus offset, ms since 1970

  bool manual_ = false;
  int64_t manual_epoch_ms_ = 0;
  uint64_t manual_mono_ms_ = 0;
  int64_t offset_ms_ = 0;  // set date/time minus host local time
  uint64_t mono_start_ns_ = 0;
  uint64_t seen_beat_ = ~uint64_t(0);
};

// Days from 1970-01-01 of a civil date, and back.
int64_t days_from_civil(int year, int month, int day);
void civil_from_days(int64_t days, int& year, int& month, int& day);

}  // namespace zrk
