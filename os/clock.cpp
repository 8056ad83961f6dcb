#include "os/clock.h"
#include "core/interp.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "memory/strings.h"

namespace zrk {

namespace {

constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
uint8_t lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }

// Spaces, digits at p as a number (saturating), then the spaces after it.
uint32_t read_decimal(const Interp& in, uint16_t& p) {
  while (in.ws[p] == ' ') ++p;
  uint32_t n = 0;
  while (is_digit(in.ws[p])) {
    if (n < 100000) n = n * 10 + (in.ws[p] - '0');
    ++p;
  }
  while (in.ws[p] == ' ') ++p;
  return n;
}

}  // namespace

void set_time(Interp& in, int32_t centiseconds) {
  uint32_t raw = in.pc.clock.centiseconds_of_day();
  in.set_dword(cell::time_offset, raw - uint32_t(centiseconds));
  in.ws[cell::clock_last_high] = uint8_t(raw >> 16);
}

void set_time_text(Interp& in, const Value& text) {
  // The text, ended by a CR, in the string accumulator.
  uint16_t start = copy_to_accumulator(in, text).str_addr;
  uint16_t p = start;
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
      if (in.ws[p] != kCR || first > 255 || minute > 255 || second > 255) return;
      in.pc.clock.set_time(uint8_t(first), uint8_t(minute), uint8_t(second), 0);
      return;
    }
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
      bool same = true;
      for (int i = 0; i < 3; ++i)
        if (lower(in.ws[uint16_t(p + i)]) != lower(uint8_t(kMonths[3 * m + i]))) same = false;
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
