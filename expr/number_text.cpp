#include "expr/number_text.h"

#include "core/errors.h"
#include "expr/arith.h"
#include "expr/real_power_table.h"

namespace zrk {

namespace {

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// Reads digits into the accumulator while it fits in 32 bits; once a digit
// has been dropped every later one is dropped too. `counter` counts every
// digit read (fraction digits), `dropped` every digit that did not fit.
void read_digits(const uint8_t* text, size_t length, size_t& pos, uint32_t& a, int& dropped,
                 int* counter) {
  while (pos < length && is_digit(text[pos])) {
    uint64_t next = uint64_t(a) * 10 + (text[pos] - '0');
    if (dropped == 0 && next <= 0xFFFFFFFFu) {
      a = uint32_t(next);
    } else {
      ++dropped;
    }
    if (counter) ++*counter;
    ++pos;
  }
}

}  // namespace

bool read_number(const uint8_t* text, size_t length, size_t& pos, Value& out) {
  size_t p = pos;
  if (p >= length || !(is_digit(text[p]) || text[p] == '.')) return false;
  uint32_t a = 0;
  int dropped = 0, fraction = 0, exponent = 0;
  read_digits(text, length, p, a, dropped, nullptr);
  if (p < length && text[p] == '.') {
    ++p;
    read_digits(text, length, p, a, dropped, &fraction);
  }
  if (p < length && text[p] == 'E') {
    ++p;
    bool negative = false;
    if (p < length && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    int digits = 0;
    while (p < length && is_digit(text[p])) {
      if (digits < 2) exponent = exponent * 10 + (text[p] - '0');
      if (digits == 2) exponent = 100;
      ++digits;
      ++p;
    }
    if (negative) exponent = -exponent;
  }
  pos = p;
  if (a < 0x80000000u && exponent == 0 && fraction == 0 && dropped == 0) {
    out = Value::of_int(int32_t(a));
    return true;
  }
  int scale = exponent - fraction + dropped;
  Value v = normalised_real(a, 0x9F, false);
  if (scale > 0) {
    Value p = power_of_ten(scale);  // a scale of 39 or more is "Too big", even for 0
    if (v.is_real()) v = real_multiply(v.real, p.real);
  } else if (scale < 0) {
    while (scale < -38 && v.is_real()) {
      v = real_divide(v.real, power_of_ten(38).real);
      scale += 38;
    }
    if (v.is_real()) v = real_divide(v.real, power_of_ten(-scale).real);
  }
  out = v;
  return true;
}

namespace {

// Output cursor over the caller's buffer.
struct Writer {
  char* out;
  int n = 0;
  void put(char c) {
    if (n < kNumberTextMax) out[n++] = c;
  }
  void put_decimal(int value) {
    char digits[4];
    int count = 0;
    do {
      digits[count++] = char('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) put(digits[--count]);
  }
};

// Significant digits of a number, most significant first, and its decimal
// exponent x: the value is 0.d1d2d3... * 10^x.
struct Digits {
  uint8_t d[11];
  int count = 0;
  int x = 0;
};

// Scales a positive real (or 0) so that its integer part I has ten digits;
// v ~ I * 10^k.
void scale_to_ten_digits(Value v, uint64_t& integer_part, int& k) {
  k = 0;
  if (v.is_int()) {
    integer_part = 0;
    return;
  }
  for (;;) {
    uint8_t e = v.real.exponent;
    if (e >= 0xA1) {
      PowerOfTen p = power_of_ten_above(uint8_t(e - 0x20));
      v = real_divide(v.real, p.value.real);
      k += p.n;
    } else if (e < 0x9B) {
      int j = 0xFF - e;
      if (j >= 0xE1) j = 0xA3;
      j = (j + 0x1C) & 0xFF;
      PowerOfTen p = power_of_ten_above(uint8_t(j));
      v = real_multiply(v.real, p.value.real);
      k -= p.n;
    } else {
      break;
    }
  }
  uint64_t mantissa = v.real.mantissa;
  int exponent = v.real.exponent;
  if (real_compare(v.real, power_of_ten(9).real) < 0) {
    // Times ten as M + M/4 with the exponent raised by three.
    --k;
    mantissa += mantissa >> 2;
    exponent += 3;
  }
  int shift = 0x9F - exponent;
  integer_part = shift >= 0 ? mantissa >> shift : mantissa << -shift;
}

// Chooses and rounds the digits: `keep` digits are kept (all dropped when
// 0 or less; the leading one rounds when exactly 0).
Digits extract_digits(uint64_t integer_part, int k, int keep) {
  uint8_t all[11];  // least significant first
  int produced = 0;
  do {
    all[produced++] = uint8_t(integer_part % 10);
    integer_part /= 10;
  } while (integer_part != 0 && produced < 11);
  Digits result;
  result.x = k + produced;
  if (keep > produced) keep = produced;
  int kept = keep > 0 ? keep : 0;
  // Kept digits, most significant first.
  for (int i = 0; i < kept; ++i) result.d[i] = all[produced - 1 - i];
  result.count = kept;
  if (keep >= 0 && keep < produced && all[produced - 1 - keep] >= 5) {
    int i = kept - 1;
    while (i >= 0 && result.d[i] == 9) result.d[i--] = 0;
    if (i >= 0) {
      ++result.d[i];
    } else {
      for (int j = result.count; j > 0; --j) result.d[j] = result.d[j - 1];
      result.d[0] = 1;
      ++result.count;
      ++result.x;
    }
  }
  while (result.count > 0 && result.d[result.count - 1] == 0) --result.count;
  return result;
}

// Exponent form: one digit, "." and the rest, zeros up to `min_digits`,
// then "E" and the exponent; padded so the part from "E" is four long.
void write_exponent_form(Writer& w, const Digits& digits, int min_digits, bool pad) {
  w.put(digits.count > 0 ? char('0' + digits.d[0]) : '0');
  int shown = 1;
  if (digits.count > 1 || min_digits > 1) w.put('.');
  for (int i = 1; i < digits.count; ++i, ++shown) w.put(char('0' + digits.d[i]));
  // Appended zeros stop where the text would pass the longest string.
  for (; shown < min_digits && w.n < kNumberTextMax - 4; ++shown) w.put('0');
  int start = w.n;
  w.put('E');
  int exponent = digits.x - 1;
  if (exponent < 0) w.put('-');
  w.put_decimal(exponent < 0 ? -exponent : exponent);
  if (pad)
    while (w.n - start < 4) w.put(' ');
}

void write_general_form(Writer& w, const Digits& digits, int max_integer_digits) {
  int x = digits.x;
  if (x < 0) {
    write_exponent_form(w, digits, 0, false);
  } else if (x == 0) {
    w.put('0');
    w.put('.');
    for (int i = 0; i < digits.count; ++i) w.put(char('0' + digits.d[i]));
  } else if (x <= max_integer_digits) {
    for (int i = 0; i < x; ++i) w.put(i < digits.count ? char('0' + digits.d[i]) : '0');
    if (digits.count > x) {
      w.put('.');
      for (int i = x; i < digits.count; ++i) w.put(char('0' + digits.d[i]));
    }
  } else {
    write_exponent_form(w, digits, 0, false);
  }
}

void write_fixed_form(Writer& w, const Digits& digits, int decimals) {
  int x = digits.x;
  if (x <= 0) {
    w.put('0');
  } else {
    for (int i = 0; i < x; ++i) w.put(i < digits.count ? char('0' + digits.d[i]) : '0');
  }
  if (decimals == 0) return;
  w.put('.');
  // Decimal place p (1-based) holds digit index x + p - 1.
  for (int p = 1; p <= decimals; ++p) {
    int i = x + p - 1;
    w.put(i >= 0 && i < digits.count ? char('0' + digits.d[i]) : '0');
  }
}

}  // namespace

int format_number(const Value& number, uint32_t at_percent, char* out) {
  int d = int((at_percent >> 8) & 0xFF);
  uint8_t format = uint8_t((at_percent >> 16) & 3);
  Writer w{out};
  Value v = to_real(number);
  if (v.is_real() && v.real.negative) {
    w.put('-');
    v.real.negative = false;
  }
  uint64_t integer_part;
  int k;
  scale_to_ten_digits(v, integer_part, k);
  bool fixed_digits = (format & 2) != 0;
  int keep;
  if (fixed_digits) {
    keep = 10 + k + d;
    if (keep > 10) keep = 10;
  } else {
    keep = (d >= 1 && d <= 9) ? d : 10;
  }
  Digits digits = extract_digits(integer_part, k, keep);
  int general_width = d == 0 ? 10 : d;
  if (format & 1) {
    write_exponent_form(w, digits, d, true);
  } else if (fixed_digits) {
    int x = digits.x;
    if ((x > 1 ? x : 1) + d < 11) {
      write_fixed_form(w, digits, d);
    } else {
      write_general_form(w, digits, general_width);
    }
  } else {
    write_general_form(w, digits, general_width);
  }
  return w.n;
}

int format_hex(int32_t value, char* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  uint32_t u = uint32_t(value);
  int shift = 28;
  while (shift > 0 && ((u >> shift) & 0xF) == 0) shift -= 4;
  int n = 0;
  for (; shift >= 0; shift -= 4) out[n++] = kHex[(u >> shift) & 0xF];
  return n;
}

}  // namespace zrk
