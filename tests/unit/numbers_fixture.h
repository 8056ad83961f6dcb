// Helpers for the number tests: byte patterns, literals, error numbers and
// decimal renderings of reals.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "expr/arith.h"
#include "expr/number_text.h"

namespace zrk::test {

using Bytes = std::array<uint8_t, 5>;

inline Bytes bytes_of(const Value& v) {
  Bytes b{};
  pack_real(v, b.data());
  return b;
}

inline Value from_bytes(Bytes b) { return unpack_real(b.data()); }

// A numeric literal as the evaluator reads it (a leading "-" negates).
inline Value num(const char* text) {
  bool negative = text[0] == '-';
  const char* t = negative ? text + 1 : text;
  size_t pos = 0;
  Value v;
  if (!read_number(reinterpret_cast<const uint8_t*>(t), std::strlen(t), pos, v))
    ADD_FAILURE() << "not a number: " << text;
  return negative ? num_negate(v) : v;
}

// Error number raised by f, or -1 when it returns normally.
template <typename F>
int error_of(F&& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return e.number;
  }
  return -1;
}

// PRINT/STR$ text of a value under a format word.
inline std::string shown(const Value& v, uint32_t at_percent = 0x90A) {
  char text[kNumberTextMax];
  int n = format_number(v, at_percent, text);
  return std::string(text, size_t(n));
}

// The exact value of a number rounded to `significant` decimal digits, for
// comparing with decimal figures of more digits than G9 shows. A long double
// holds every 32-bit mantissa exactly, so only the final rounding is decimal.
inline std::string decimal(const Value& v, int significant) {
  long double x;
  if (v.is_int()) {
    x = v.integer;
  } else {
    x = std::ldexp(static_cast<long double>(v.real.mantissa), v.real.exponent - 159);
    if (v.real.negative) x = -x;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", significant - 1, x);
  return text;
}

inline int significant_digits(const char* figure) {
  int significant = 0;
  bool leading = true;
  for (const char* p = figure; *p && *p != 'E' && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (*p != '0') leading = false;
    if (!leading) ++significant;
  }
  return significant;
}

// A decimal figure in the rendering of `decimal`, with as many significant
// digits as it is written with.
inline std::string decimal_figure(const char* figure) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", significant_digits(figure) - 1,
                std::strtold(figure, nullptr));
  return text;
}

// Compares a value with a decimal figure to the figure's own precision.
#define EXPECT_FIGURE(value, figure) \
  EXPECT_EQ(::zrk::test::decimal((value), ::zrk::test::significant_digits(figure)), \
            ::zrk::test::decimal_figure(figure))

}  // namespace zrk::test
