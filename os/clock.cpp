/*
 * Turns the host's DOS clock into an adjustable centisecond counter and a date-and-time text, and
 * reads such text back into the clock. read_time and set_time share two workspace cells:
 * time_offset, which is subtracted from the raw reading, and clock_last_high, the reading's high
 * byte at the last call, whose fall reveals midnight. The text routines leave both cells alone and
 * work on the DOS date and time directly, building or parsing their text in the string
 * accumulator.
 */
#include "os/clock.h"
#include "core/interp.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "memory/strings.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// Months from the start, weekdays (0 = Sunday) from the 37th character.
constexpr char kNames[] = "JanFebMarAprMayJunJulAugSepOctNovDecSunMonTueWedThuFriSat";
constexpr const char* kMonths = kNames;
constexpr const char* kWeekdays = kNames + 36;
constexpr uint32_t kCentisecondsPerDay = 8640000;

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
uint8_t lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }

// Spaces, digits at p as a number (saturating), then the spaces after it.
uint32_t read_decimal(const Interp& in, uint16_t& p) {
  while (in.ws[p] == ' ') ++p;
  uint32_t n = 0;
  while (is_digit(in.ws[p])) {
    // From 100000 on, further digits are skipped, so n stays at or below 999,999 and cannot wrap
    // back under the callers' limits of 255 and FFFFh.
    if (n < 100000) n = n * 10 + (in.ws[p] - '0');
    ++p;
  }
  while (in.ws[p] == ' ') ++p;
  return n;
}

void put_two_digits(uint8_t* at, int n) {
  at[0] = uint8_t('0' + n / 10 % 10);
  at[1] = uint8_t('0' + n % 10);
}

void put_name(uint8_t* at, const char* names, int index) {
  for (int i = 0; i < 3; ++i) at[i] = uint8_t(names[3 * index + i]);
}

}  // namespace

uint32_t read_raw_clock(Interp& in) { return in.pc.clock.centiseconds_of_day(); }

int32_t read_time(Interp& in) {
  const uint32_t raw = read_raw_clock(in);
  const uint8_t high = uint8_t(raw >> 16);
  // All arithmetic is modulo 2^32. With offset 0, a reading of 8,639,900 (high byte 131) followed
  // by one of 100 (high byte 0) makes the offset -8,640,000, so the result is 8,640,100 and the
  // count runs on.
  if (high < in.ws[cell::clock_last_high])
    in.set_dword(cell::time_offset, in.dword(cell::time_offset) - kCentisecondsPerDay);
  in.ws[cell::clock_last_high] = high;
  return int32_t(raw - in.dword(cell::time_offset));
}

// For 11 Jan 1997, m is 10 and y is 1996: 10 days, 306 for March to December and 6210 for the 17
// years from 1979 make 6526. Adding 4, because 1 March 1979 was a Thursday, leaves 6 modulo 7,
// Saturday. February is the last month of its year here, so its length is not added.
int day_of_week(int year, int month, int day) {
  static constexpr int kMonthLengths[] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29};
  // March is month 0; January and February belong to the year before.
  int m = month >= 3 ? month - 3 : month + 9;
  int y = month >= 3 ? year : year - 1;
  int days = day - 1;
  for (int i = 0; i < m; ++i) days += kMonthLengths[i];
  for (int k = 1979; k < y; ++k) days += (k % 4 == 3) ? 366 : 365;  // holds the next 29 Feb
  return ((days + 4) % 7 + 7) % 7;  // a clock outside DOS's years still gives a weekday
}

Value time_text(Interp& in) {
  const DosDate d = in.pc.clock.date();
  uint8_t* s = in.ws.overwrite(cell::string_accumulator, 0x100);
  put_name(s, kWeekdays, day_of_week(d.year, d.month, d.day));
  s[3] = '.';
  put_two_digits(s + 4, d.day);
  s[6] = ' ';
  put_name(s + 7, kMonths, d.month - 1);
  s[10] = ' ';
  put_two_digits(s + 11, d.year / 100);
  put_two_digits(s + 13, d.year % 100);
  s[15] = ',';
  const DosTime t = in.pc.clock.time();
  put_two_digits(s + 16, t.hour);
  s[18] = ':';
  put_two_digits(s + 19, t.minute);
  s[21] = ':';
  put_two_digits(s + 22, t.second);
  return Value::of_string(cell::string_accumulator, 24);
}

Value time_function(Interp& in) {
  if (in.ws[in.ptr] == '$') {
    ++in.ptr;
    return time_text(in);
  }
  return Value::of_int(read_time(in));
}

void set_time(Interp& in, int32_t centiseconds) {
  uint32_t raw = read_raw_clock(in);
  in.set_dword(cell::time_offset, raw - uint32_t(centiseconds));
  // Without this, an old high byte from before midnight would make the next read_time add a day to
  // the value just set.
  in.ws[cell::clock_last_high] = uint8_t(raw >> 16);
}

void set_time_text(Interp& in, const Value& text) {
  // The text, ended by a CR, in the string accumulator.
  uint16_t start = copy_to_accumulator(in, text).str_addr;
  uint16_t p = start;
  // A number followed by a colon starts a time, which must run to the CR; another number is a day
  // and needs a month name and year. The date is set as soon as it is read, then the loop looks
  // for a time.
  for (;;) {
    while (in.ws[p] != kCR && !is_digit(in.ws[p])) ++p;
    if (in.ws[p] == kCR) return;
    uint32_t first = read_decimal(in, p);
    if (in.ws[p] == ':') {
      ++p;
      uint32_t minute = read_decimal(in, p);
      if (in.ws[p] != ':') return;
      ++p;
      uint32_t second = read_decimal(in, p);
      // Checked before the casts, as 300 would become 44 in a byte.
      if (in.ws[p] != kCR || first > 255 || minute > 255 || second > 255) return;
      in.pc.clock.set_time(uint8_t(first), uint8_t(minute), uint8_t(second), 0);
      return;
    }
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
      bool same = true;
      for (int i = 0; i < 3; ++i)
        if (lower(in.ws[p + i]) != lower(uint8_t(kMonths[3 * m + i]))) same = false;
      if (same) month = m + 1;
    }
    if (month == 0) return;
    p = uint16_t(p + 3);
    uint32_t year = read_decimal(in, p);
    if (first > 255 || year > 0xFFFF ||
        !in.pc.clock.set_date(uint16_t(year), uint8_t(month), uint8_t(first)))
      return;
  }
}

}  // namespace zrk
