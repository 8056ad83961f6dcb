/*
 * Keeps two time lines, a millisecond count for intervals and a local date-time in milliseconds
 * since 1970, each read from the host or from the manual fields. The date and time readers and
 * setters all go through local_now_ms(), which adds offset_ms_; setting the date or time changes
 * only that offset, so the interval count never jumps. The civil-date functions convert between
 * day numbers and year, month and day.
 */
#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace zrk {

namespace {

constexpr int64_t kDayMs = 86400000;

uint64_t host_monotonic_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

// Host local time as milliseconds since 1970 read as if it were UTC.
int64_t host_local_ms() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local;
  localtime_r(&secs, &local);
  // Rebuilding the count from the broken-down local fields brings in the time zone and daylight
  // saving without computing either.
  int64_t days = days_from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  int64_t s = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return s * 1000 + ts.tv_nsec / 1000000;
}

// Rounds toward minus infinity, so a moment before 1970 falls in the right day: -1 ms divided by a
// day gives -1, where plain division gives 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Month must be 1 to 12, since it indexes the table; set_date checks that first.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Civil-date conversions (proleptic Gregorian calendar).
int64_t days_from_civil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  int64_t y = year - (month <= 2);
  int64_t era = floor_div(y, 400);
  int64_t yoe = y - era * 400;
  // Days before the month, counted from March: March 0, April 155 / 5 = 31, May 308 / 5 = 61.
  int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080; together
  // they make 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  int64_t era = floor_div(z, 146097);
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the final term it would give 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2));
}

uint64_t Clock::coarse_beat() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

Clock::Clock() : mono_start_ns_(host_monotonic_ns()) {}

uint64_t Clock::monotonic_ms() const {
  if (manual_) return manual_mono_ms_;
  return (host_monotonic_ns() - mono_start_ns_) / 1000000;
}

void Clock::sleep_ms(uint32_t ms) {
  if (manual_) {
    advance_ms(ms);
    return;
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Clock::use_manual(int64_t local_epoch_seconds) {
  manual_ = true;
  manual_epoch_ms_ = local_epoch_seconds * 1000;
  manual_mono_ms_ = 0;
  // An offset left from an earlier set_date or set_time would shift the chosen start time.
  offset_ms_ = 0;
}

// Both counts move together, so elapsed time and the date agree in manual mode.
void Clock::advance_ms(uint64_t ms) {
  manual_mono_ms_ += ms;
  manual_epoch_ms_ += int64_t(ms);
}

int64_t Clock::local_now_ms() const {
  return (manual_ ? manual_epoch_ms_ : host_local_ms()) + offset_ms_;
}

DosDate Clock::date() const {
  int64_t days = floor_div(local_now_ms(), kDayMs);
  int y, m, d;
  civil_from_days(days, y, m, d);
  DosDate out;
  out.year = uint16_t(y);
  out.month = uint8_t(m);
  out.day = uint8_t(d);
  // Adding 11 keeps the sum positive for days before 1970: day 0 gives 4, Thursday, and day -1
  // gives 10 % 7 = 3, Wednesday.
  out.weekday = uint8_t(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return out;
}

DosTime Clock::time() const {
  int64_t ms = local_now_ms() - floor_div(local_now_ms(), kDayMs) * kDayMs;
  DosTime t;
  t.hour = uint8_t(ms / 3600000);
  t.minute = uint8_t(ms / 60000 % 60);
  t.second = uint8_t(ms / 1000 % 60);
  t.hundredths = uint8_t(ms / 10 % 100);
  return t;
}

uint32_t Clock::centiseconds_of_day() const {
  DosTime t = time();
  return ((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

// Keeps the time of day and moves only the date; a rejected date changes nothing.
bool Clock::set_date(uint16_t year, uint8_t month, uint8_t day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > days_in_month(year, month))
    return false;
  int64_t now = local_now_ms();
  int64_t time_of_day = now - floor_div(now, kDayMs) * kDayMs;
  int64_t wanted = days_from_civil(year, month, day) * kDayMs + time_of_day;
  // Added to the old offset rather than replacing it, because now already includes that offset.
  offset_ms_ += wanted - now;
  return true;
}

bool Clock::set_time(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) {
  if (hour > 23 || minute > 59 || second > 59 || hundredths > 99) return false;
  int64_t now = local_now_ms();
  int64_t midnight = floor_div(now, kDayMs) * kDayMs;
  int64_t wanted = midnight + ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + hundredths * 10;
  offset_ms_ += wanted - now;
  return true;
}

}  // namespace zrk
