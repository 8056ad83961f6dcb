// The 40-bit real operations and the square root, bit-exact, inline on
// number words: the numeric steps run them in place, and arith.cpp's
// real_* and fn_sqr wrap them. A
// result is a real or, on underflow or cancellation, the integer 0;
// overflow raises "Too big".
#pragma once
#include <cmath>
#include <cstdint>
#include "core/errors.h"
#include "expr/number_word.h"

namespace zrk {

namespace real_ops {

constexpr int kMaxExponent = 0xFF;

// A result exponent outside 1..&FF: "Too big" above, the integer 0 below.
NumberWord out_of_range(int exponent);

// The result from an unrounded 48-bit magnitude (bit 47 set: the 32-bit
// mantissa over its 16-bit guard word) and a wide exponent.
[[gnu::always_inline]] inline NumberWord rounded(bool negative, int exponent, uint64_t wide) {
  // Up when the guard word is above a half; a tie sets the last bit.
  uint64_t mantissa = (wide + 0x7FFF) >> 16;
  mantissa |= (wide & 0xFFFF) == 0x8000;
  // All ones rounded up: 2^32, one exponent higher.
  const uint32_t carry = uint32_t(mantissa >> 32);
  mantissa >>= carry;
  exponent += int(carry);
  if (unsigned(exponent - 1) >= unsigned(kMaxExponent)) [[unlikely]] return out_of_range(exponent);
  return word_of_real(Real{uint32_t(mantissa), uint8_t(exponent), negative});
}

// The sum of a and b, where a has the smaller (or the same) exponent and is
// the one aligned to the other.
[[gnu::always_inline]] inline NumberWord aligned_sum(Real a, Real b) {
  int exponent = b.exponent;
  const unsigned distance = unsigned(b.exponent - a.exponent);
  const uint64_t small = distance >= 48 ? 0 : (uint64_t(a.mantissa) << 16) >> distance;
  const uint64_t large = uint64_t(b.mantissa) << 16;
  if (a.negative == b.negative) {
    uint64_t sum = large + small;
    const uint32_t carry = uint32_t(sum >> 48);  // the low bit shifted out is dropped
    sum >>= carry;
    exponent += int(carry);
    return rounded(b.negative, exponent, sum);
  }
  // Different signs: the difference takes the sign of the larger magnitude.
  bool negative = b.negative;
  uint64_t diff = large - small;
  if (small > large) {
    diff = small - large;
    negative = a.negative;
  }
  if (diff == 0) return {0};
  const int normalise = __builtin_clzll(diff) - 16;  // bring bit 47 up
  exponent -= normalise;
  if (exponent <= 0) return {0};
  return rounded(negative, exponent, diff << normalise);
}

}  // namespace real_ops

[[gnu::always_inline]] inline NumberWord add_reals(Real a, Real b) {
  // The aligned operand is the one with the smaller exponent (the left one on a tie).
  return a.exponent <= b.exponent ? real_ops::aligned_sum(a, b) : real_ops::aligned_sum(b, a);
}

[[gnu::always_inline]] inline NumberWord subtract_reals(Real a, Real b) {
  b.negative = !b.negative;
  return add_reals(a, b);
}

[[gnu::always_inline]] inline NumberWord multiply_reals(Real a, Real b) {
  uint64_t product = uint64_t(a.mantissa) * b.mantissa;
  // Bit 63 or 62 is the top one; bring it to 63.
  const uint32_t top = uint32_t(product >> 63);
  product <<= top ^ 1;
  const int exponent = a.exponent + b.exponent - 0x80 + int(top);
  return real_ops::rounded(a.negative != b.negative, exponent, product >> 16);
}

[[gnu::always_inline]] inline NumberWord divide_reals(Real a, Real b) {
  // Quotient and remainder as restoring division leaves them: 32 quotient
  // bits with bit 31 set, one bit more (and the exponent one less) when the
  // first would be 0.
  const uint32_t extra = a.mantissa < b.mantissa;
  int exponent = a.exponent - b.exponent + 0x80 - int(extra);
  const uint64_t dividend = uint64_t(a.mantissa) << (31 + extra);
  // The quotient is below 2^32.
  uint64_t quotient = uint32_t(dividend / b.mantissa);
  const uint32_t remainder = uint32_t(dividend % b.mantissa);
  const uint32_t high = remainder >> 16;
  const uint32_t half = b.mantissa >> 17;
  quotient += high > half;
  quotient |= high == half;
  const uint32_t carry = uint32_t(quotient >> 32);
  quotient >>= carry;
  exponent += int(carry);
  if (unsigned(exponent - 1) >= unsigned(real_ops::kMaxExponent)) [[unlikely]]
    return real_ops::out_of_range(exponent);
  return word_of_real(Real{uint32_t(quotient), uint8_t(exponent), a.negative != b.negative});
}

// a times (up) or over a power of two b (mantissa &80000000): exactly as
// multiply_reals and divide_reals give it, the mantissa unchanged.
[[gnu::always_inline]] inline NumberWord scale_real(Real a, Real b, bool up) {
  const int exponent = up ? a.exponent + b.exponent - 0x80 : a.exponent - b.exponent + 0x80;
  if (unsigned(exponent - 1) >= unsigned(real_ops::kMaxExponent)) [[unlikely]]
    return real_ops::out_of_range(exponent);
  return word_of_real(Real{a.mantissa, uint8_t(exponent), a.negative != b.negative});
}

// -1, 0 or 1.
[[gnu::always_inline]] inline int compare_reals(Real a, Real b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int order = 0;
  if (a.exponent != b.exponent) {
    order = a.exponent < b.exponent ? -1 : 1;
  } else if (a.mantissa != b.mantissa) {
    order = a.mantissa < b.mantissa ? -1 : 1;
  }
  return a.negative ? -order : order;
}

// SQR, rounded to nearest; "Negative root" below 0.
[[gnu::always_inline]] inline NumberWord sqr_of(NumberWord x) {
  uint32_t m;
  int e;
  bool negative;
  if (word_is_int(x)) {
    if (x.bits == 0) return x;
    const Real r = nonzero_to_real(word_int(x));
    m = r.mantissa, e = r.exponent, negative = r.negative;
  } else {
    const Real r = word_real(x);
    m = r.mantissa, e = r.exponent, negative = r.negative;
  }
  if (negative) raise_error(kNegativeRoot);
  if ((e & 1) == 0) {
    m >>= 1;
    ++e;
  }
  int exponent = ((e - 0x80) >> 1) + 0x80;  // arithmetic shift rounds toward minus infinity
  uint64_t n = uint64_t(m) << 30;
  // r = floor(sqrt(n)): the double root of n < 2^62 is within 2^-20 of the
  // exact one, so its floor is off by at most one either way.
  uint64_t r = uint64_t(std::sqrt(double(int64_t(n))));
  if (r * r > n) [[unlikely]] {
    --r;
  } else if ((r + 1) * (r + 1) <= n) [[unlikely]] {
    ++r;
  }
  // One more root bit from the remainder (rest <= 2r), and the remainder
  // after it as a 32-bit step leaves it (one more when 2 * rest passes 2^32).
  uint64_t twice = 2 * (n - r * r);
  uint64_t bit = twice > 2 * r;
  uint64_t after = twice - bit * (2 * r + 1) + (twice >> 32);
  uint64_t q = 2 * r + bit;
  uint64_t mantissa = q + (2 * after >= q);
  uint32_t carry = uint32_t(mantissa >> 32);
  mantissa >>= carry;
  return word_of_real(Real{uint32_t(mantissa), uint8_t(exponent + int(carry)), false});
}

}  // namespace zrk
