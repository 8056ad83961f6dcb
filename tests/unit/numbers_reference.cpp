// The frozen copy (see numbers_reference.h): the code as it stood, with
// its calls qualified so that they stay inside the copy.
#include "tests/unit/numbers_reference.h"

#include <cassert>
#include <cmath>

#include "core/errors.h"
#include "expr/mathfn.h"
#include "expr/operators.h"

namespace zrk::test::reference {

// Arithmetic on values that hold either a 32-bit integer or a real, worth mantissa * 2^(exponent -
// 159) with bit 31 of the mantissa set. Operators enter at apply_operator, which finishes integer
// pairs itself where it can and otherwise calls the num_ functions; these bring both operands to
// reals and pass them to the real_ functions. Zero has no real form: to_real leaves it as the
// integer 0, so is_int() after a conversion is the test for zero, and it must come before .real is
// read. Results that leave the exponent range raise "Too big" at the top and become the integer 0
// at the bottom.
uint32_t truncated_magnitude(const Real& r, bool& lost);
Value normalised_real(uint32_t magnitude, int exponent, bool negative);
int32_t int_div(int32_t a, int32_t b);
int32_t int_mod(int32_t a, int32_t b);

uint32_t truncated_magnitude(const Real& r, bool& lost) {
  int shift = 0x9F - r.exponent;
  // From exponent 0x9F up there is no fraction. Above 0x9F the mantissa is no longer the magnitude
  // itself, so callers rule out these exponents before using the result.
  if (shift <= 0) {
    lost = false;
    return r.mantissa;
  }
  // The value is below 1 here, and shifting a 32-bit word by 32 or more is undefined.
  if (shift >= 32) {
    lost = r.mantissa != 0;
    return 0;
  }
  lost = (r.mantissa & ((1u << shift) - 1)) != 0;
  return r.mantissa >> shift;
}

// Stores the low byte first. Bit 31 of a real's mantissa is known to be set, so its place carries
// the sign: -1 (mantissa 0x80000000, exponent 0x80) becomes 00 00 00 80 80.
void pack_real(const Value& number, uint8_t out[5]) {
  assert(number.is_number());
  if (number.is_real()) {
    uint32_t m = (number.real.mantissa & 0x7FFFFFFFu) | (number.real.negative ? 0x80000000u : 0);
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(m >> (8 * i));
    out[4] = number.real.exponent;
    return;
  }
  uint32_t i = uint32_t(number.integer);
  for (int k = 0; k < 4; ++k) out[k] = uint8_t(i >> (8 * k));
  out[4] = 0;
}

Value unpack_real(const uint8_t in[5]) {
  uint32_t m =
      uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
  // An exponent byte of 0 marks an integer, so no real may be packed with exponent 0.
  if (in[4] == 0) return Value::of_int(int32_t(m));
  return Value::of_real(Real{m | 0x80000000u, in[4], (m & 0x80000000u) != 0});
}

// Shifts the top set bit up to bit 31 and lowers the exponent to match: 5 at exponent 0x9F shifts
// by 29 and becomes 0xA0000000 with exponent 0x82. Zero must leave first, as __builtin_clz(0) is
// undefined.
Value normalised_real(uint32_t magnitude, int exponent, bool negative) {
  if (magnitude == 0) return Value::of_int(0);
  int shift = __builtin_clz(magnitude);
  return Value::of_real(Real{magnitude << shift, uint8_t(exponent - shift), negative});
}

// Negating in unsigned arithmetic gives -2^31 its magnitude 0x80000000, where signed negation
// would overflow.
Value to_real(int32_t i) {
  bool negative = i < 0;
  return reference::normalised_real(negative ? 0u - uint32_t(i) : uint32_t(i), 0x9F, negative);
}

Value to_real(const Value& number) {
  assert(number.is_number());
  return number.is_int() ? reference::to_real(number.integer) : number;
}

// Truncates toward zero, so -2.5 gives -2, unlike fn_int.
int32_t to_integer(const Value& number) {
  assert(number.is_number());
  if (number.is_int()) return number.integer;
  // Exponent 0x9F begins at 2^31. A real -2^31 is refused as well, since the sign is not
  // consulted.
  if (number.real.exponent >= 0x9F) raise_error(kTooBig);
  bool lost;
  uint32_t m = reference::truncated_magnitude(number.real, lost);
  return int32_t(number.real.negative ? 0u - m : m);
}

namespace {

constexpr int kMaxExponent = 0xFF;

// Builds the result of a real operation from an unrounded 32-bit mantissa
// (bit 31 set), its 16-bit guard word and a wide exponent: rounds, then
// applies the range rules (overflow "Too big", underflow the integer 0).
Value rounded_real(bool negative, int exponent, uint32_t mantissa, uint32_t guard) {
  // Above half a unit the mantissa goes up. A carry out of 0xFFFFFFFF wraps to 0 and is put back
  // as 0x80000000 one exponent higher.
  if (guard > 0x8000) {
    ++mantissa;
    if (mantissa == 0) {
      mantissa = 0x80000000u;
      ++exponent;
    }
  } else if (guard == 0x8000) {
    // An exact half sets the low bit instead of adding: 0x80000000 becomes 0x80000001, while
    // 0x80000001 stays as it is.
    mantissa |= 1;
  }
  // The range is tested after rounding because the carry can lift exponent 255 to 256, or 0 to 1.
  if (exponent > kMaxExponent) raise_error(kTooBig);
  if (exponent <= 0) return Value::of_int(0);
  return Value::of_real(Real{mantissa, uint8_t(exponent), negative});
}

Real negated(Real r) {
  r.negative = !r.negative;
  return r;
}

}  // namespace

// Adds or subtracts magnitudes as 48-bit numbers, the mantissa above 16 guard bits. Neither
// operand may be zero.
Value real_add(Real a, Real b) {
  // The aligned operand is the one with the smaller exponent (the left one on a tie).
  const Real& aligned = a.exponent <= b.exponent ? a : b;
  const Real& other = a.exponent <= b.exponent ? b : a;
  int exponent = other.exponent;
  unsigned distance = unsigned(other.exponent - aligned.exponent);
  // Bits shifted below the guard word are dropped and don't affect rounding. The distance can
  // reach 254, and a 64-bit shift by 64 or more is undefined, hence the cut at 48, where nothing
  // would remain anyway.
  uint64_t small = distance >= 48 ? 0 : (uint64_t(aligned.mantissa) << 16) >> distance;
  uint64_t large = uint64_t(other.mantissa) << 16;
  constexpr uint64_t kBit48 = uint64_t(1) << 48;
  if (aligned.negative == other.negative) {
    uint64_t sum = large + small;
    // Two 48-bit numbers sum to less than 2^49, so one shift is enough. 1.5 + 1.5 carries and
    // comes back as 0xC0000000 with exponent 0x81, which is 3.
    if (sum >= kBit48) {
      sum >>= 1;
      ++exponent;
    }
    return reference::rounded_real(other.negative, exponent, uint32_t(sum >> 16),
                                   uint32_t(sum & 0xFFFF));
  }
  // Different signs: the difference takes the sign of the larger magnitude.
  bool negative = other.negative;
  uint64_t diff;
  // Possible only with equal exponents: any shift leaves small below bit 47, which is set in
  // large.
  if (small > large) {
    diff = small - large;
    negative = aligned.negative;
  } else {
    diff = large - small;
  }
  if (diff == 0) return Value::of_int(0);
  int normalise = __builtin_clzll(diff) - 16;  // bring bit 47 up
  exponent -= normalise;
  // Tested before rounding, so a difference at exponent 0 becomes 0 even if a rounding carry would
  // have raised it to 1. Products are tested only after rounding.
  if (exponent <= 0) return Value::of_int(0);
  diff <<= normalise;
  return reference::rounded_real(negative, exponent, uint32_t(diff >> 16), uint32_t(diff & 0xFFFF));
}

Value real_subtract(Real a, Real b) { return reference::real_add(a, reference::negated(b)); }

Value real_multiply(Real a, Real b) {
  uint64_t product = uint64_t(a.mantissa) * b.mantissa;
  int exponent = a.exponent + b.exponent - 0x80;
  // The product of two normalised mantissas lies between 2^62 and 2^64, so at most one shift
  // brings bit 63 up. 1.5 * 1.5 gives 0x90000000 in the top half with exponent 0x81, which is
  // 2.25.
  if (product & (uint64_t(1) << 63)) {
    ++exponent;
  } else {
    product <<= 1;
  }
  return reference::rounded_real(a.negative != b.negative, exponent, uint32_t(product >> 32),
                                 uint32_t(product >> 16) & 0xFFFF);
}

Value real_divide(Real a, Real b) {
  int exponent = a.exponent - b.exponent + 0x80;
  uint64_t divisor = b.mantissa;
  // Quotient and remainder as restoring division leaves them: 32 quotient
  // bits with bit 31 set, one bit more (and the exponent one less) when the
  // first would be 0.
  int bits = 31;
  // Comparing the mantissas first keeps the quotient within 2^31 to 2^32. For 1 / 3 the dividend
  // is shifted by 32, giving quotient 0xAAAAAAAA and exponent 0x7E.
  if (a.mantissa < b.mantissa) {
    --exponent;
    ++bits;
  }
  uint64_t dividend = uint64_t(a.mantissa) << bits;
  uint32_t quotient = uint32_t(dividend / divisor);
  uint64_t remainder = dividend % divisor;  // left after the last quotient bit
  // Only the upper 16 bits of the remainder are compared with half the divisor's upper 16 bits, so
  // a remainder merely close to half counts as a tie. An exact comparison would change some
  // results. In 1 / 3, 0x8000 exceeds 0x6000 and the quotient becomes 0xAAAAAAAB.
  uint32_t high = uint32_t(remainder >> 16);
  uint32_t half = uint32_t(divisor >> 17);
  if (high > half) {
    ++quotient;
    if (quotient == 0) {
      quotient = 0x80000000u;
      ++exponent;
    }
  } else if (high == half) {
    quotient |= 1;
  }
  if (exponent > kMaxExponent) raise_error(kTooBig);
  if (exponent <= 0) return Value::of_int(0);
  return Value::of_real(Real{quotient, uint8_t(exponent), a.negative != b.negative});
}

// The exponent can decide before the mantissa only because mantissas are normalised. The order
// found is that of the magnitudes, so it flips for two negatives.
int real_compare(Real a, Real b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int order = 0;
  if (a.exponent != b.exponent) {
    order = a.exponent < b.exponent ? -1 : 1;
  } else if (a.mantissa != b.mantissa) {
    order = a.mantissa < b.mantissa ? -1 : 1;
  }
  return a.negative ? -order : order;
}

Value num_add(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return reference::real_add(a.real, b.real);
  if (a.is_int() && b.is_int()) {
    int32_t sum;
    // On overflow the sum is redone in reals: 0x7FFFFFFF + 1 gives the real 2^31.
    if (!__builtin_add_overflow(a.integer, b.integer, &sum)) return Value::of_int(sum);
  }
  Value x = reference::to_real(a), y = reference::to_real(b);
  if (y.is_int()) return x;  // y is 0
  if (x.is_int()) return y;
  return reference::real_add(x.real, y.real);
}

Value num_subtract(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return reference::real_subtract(a.real, b.real);
  if (a.is_int() && b.is_int()) {
    int32_t difference;
    if (!__builtin_sub_overflow(a.integer, b.integer, &difference))
      return Value::of_int(difference);
  }
  // In reals: negating first would wrap -2^31 back onto itself.
  Value x = reference::to_real(a), y = reference::to_real(b);
  if (y.is_int()) return x;  // y is 0
  if (x.is_int()) return Value::of_real(reference::negated(y.real));
  return reference::real_subtract(x.real, y.real);
}

Value num_multiply(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return reference::real_multiply(a.real, b.real);
  if (a.is_int() && b.is_int()) {
    bool negative = (a.integer < 0) != (b.integer < 0);
    uint64_t x = a.integer < 0 ? 0u - uint32_t(a.integer) : uint32_t(a.integer);
    uint64_t y = b.integer < 0 ? 0u - uint32_t(b.integer) : uint32_t(b.integer);
    uint64_t product = x * y;
    // Only magnitudes below 2^31 stay integers, so 1 * -2^31 comes out as a real.
    if (product < 0x80000000u) {
      uint32_t m = uint32_t(product);
      return Value::of_int(int32_t(negative ? 0u - m : m));
    }
    // Out of the integer range: the top 32 bits, truncated, become a real.
    int shift = __builtin_clzll(product);
    product <<= shift;
    // 0xBF is 0x9F plus the 32 bits dropped from the product. 65536 * 65536 = 2^32 has shift 31,
    // so it becomes 0x80000000 with exponent 0xA0.
    return Value::of_real(Real{uint32_t(product >> 32), uint8_t(0xBF - shift), negative});
  }
  Value x = reference::to_real(a), y = reference::to_real(b);
  if (x.is_int() || y.is_int()) return Value::of_int(0);
  return reference::real_multiply(x.real, y.real);
}

Value num_divide(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return reference::real_divide(a.real, b.real);
  Value x = reference::to_real(a), y = reference::to_real(b);
  // The divisor is tested first, so 0 / 0 raises the error too. Two integers give a real unless
  // the dividend is 0, even when they divide evenly.
  if (y.is_int()) raise_error(kDivisionByZero);
  if (x.is_int()) return Value::of_int(0);
  return reference::real_divide(x.real, y.real);
}

// Divides unsigned magnitudes, since -2^31 / -1 overflows in signed arithmetic; here it wraps to
// -2^31. The quotient truncates toward zero: -7 by 2 gives -3.
int32_t int_div(int32_t a, int32_t b) {
  if (b == 0) raise_error(kDivisionByZero);
  uint32_t x = a < 0 ? 0u - uint32_t(a) : uint32_t(a);
  uint32_t y = b < 0 ? 0u - uint32_t(b) : uint32_t(b);
  uint32_t q = x / y;
  return int32_t((a < 0) != (b < 0) ? 0u - q : q);
}

int32_t int_mod(int32_t a, int32_t b) {
  if (b == 0) raise_error(kDivisionByZero);
  uint32_t x = a < 0 ? 0u - uint32_t(a) : uint32_t(a);
  uint32_t y = b < 0 ? 0u - uint32_t(b) : uint32_t(b);
  uint32_t r = x % y;
  // The remainder takes the dividend's sign: -7 by 2 gives -1, and 7 by -2 gives 1.
  return int32_t(a < 0 ? 0u - r : r);
}

// Whole exponents below 2^31 in magnitude are done by repeated multiplication, others through
// fn_exp and fn_ln.
Value power(const Value& base, const Value& exponent) {
  assert(base.is_number() && exponent.is_number());
  uint32_t n;
  bool negative_exponent;
  Value b = base;
  if (exponent.is_int()) {
    negative_exponent = exponent.integer < 0;
    n = negative_exponent ? 0u - uint32_t(exponent.integer) : uint32_t(exponent.integer);
  } else {
    // Starts as true so that an exponent too large for truncated_magnitude also takes the
    // logarithm path.
    bool lost = true;
    uint32_t whole =
        exponent.real.exponent <= 0x9E ? reference::truncated_magnitude(exponent.real, lost) : 0;
    if (lost || exponent.real.exponent > 0x9E)
      return fn_exp(reference::num_multiply(exponent, fn_ln(base)));
    negative_exponent = exponent.real.negative;
    n = whole;
    // A whole real exponent makes the base real, so 2 to the real 3 gives a real 8, while the
    // integer 3 gives the integer 8.
    b = reference::to_real(base);
  }
  // Covers 0 to the power 0, and keeps 0 away from __builtin_clz below.
  if (n == 0) return Value::of_int(1);
  // Inverting before multiplying makes a zero base raise the division error.
  if (negative_exponent) b = reference::num_divide(Value::of_int(1), b);
  int bit = 31 - __builtin_clz(n);
  Value result = b;
  // Works down from the bit below the top one, squaring each time and multiplying by the base for
  // a set bit. For n = 5 (binary 101) the result goes b, b^2, b^4, b^5.
  while (--bit >= 0) {
    result = reference::num_multiply(result, result);
    if ((n >> bit) & 1) result = reference::num_multiply(result, b);
  }
  return result;
}

int num_compare(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_int() && b.is_int()) return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
  Value x = reference::to_real(a), y = reference::to_real(b);
  if (x.is_int() && y.is_int()) return 0;
  // x is zero here, so the sign of y alone decides.
  if (x.is_int()) return y.real.negative ? 1 : -1;
  if (y.is_int()) return x.real.negative ? -1 : 1;
  return reference::real_compare(x.real, y.real);
}

Value num_negate(const Value& a) {
  assert(a.is_number());
  // -2^31 wraps back onto itself.
  if (a.is_int()) return Value::of_int(int32_t(0u - uint32_t(a.integer)));
  return Value::of_real(reference::negated(a.real));
}

Value fn_sqr(const Value& x) {
  Value v = reference::to_real(x);
  if (v.is_int()) return v;
  if (v.real.negative) raise_error(kNegativeRoot);
  uint32_t m = v.real.mantissa;
  int e = v.real.exponent;
  // The exponent must be odd for the power of two to halve exactly, so an even one is raised and
  // the mantissa halved. For 4, exponent 0x82 becomes 0x83 and n is 2^60; r is then 2^30, and the
  // result is 0x80000000 with exponent 0x81, which is 2.
  if ((e & 1) == 0) {
    m >>= 1;
    ++e;
  }
  int exponent = ((e - 0x80) >> 1) + 0x80;  // arithmetic shift rounds toward minus infinity
  uint64_t n = uint64_t(m) << 30;
  // r = floor(sqrt(n)), rest = n - r*r: the double root is within one of r
  // (n < 2^62), and the integer steps make it exact.
  uint64_t r = uint64_t(std::sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  uint64_t rest = n - r * r;
  uint64_t b1, r2;
  if (2 * rest >= (uint64_t(1) << 32)) {
    b1 = 1;
    r2 = 2 * rest - 2 * r;
  } else if (2 * rest >= 2 * r + 1) {
    b1 = 1;
    r2 = 2 * rest - 2 * r - 1;
  } else {
    b1 = 0;
    r2 = 2 * rest;
  }
  // r has 31 bits, from 2^30 up to below 2^31, so appending b1 gives a mantissa with bit 31 set.
  uint64_t q = 2 * r + b1;
  uint64_t mantissa = q + (2 * r2 >= q ? 1 : 0);
  if (mantissa >> 32) {
    mantissa = 0x80000000u;
    ++exponent;
  }
  return Value::of_real(Real{uint32_t(mantissa), uint8_t(exponent), false});
}

Value fn_int(const Value& x) {
  if (x.is_int()) return x;
  if (x.real.exponent >= 0x9F) raise_error(kTooBig);
  bool lost;
  uint32_t m = reference::truncated_magnitude(x.real, lost);
  // A lost fraction moves a negative value down to the next integer: -2.5 gives -3 and -0.5 gives
  // -1. m is at most 0x7FFFFFFF before this, so the step can't wrap.
  if (x.real.negative && lost) ++m;
  return Value::of_int(int32_t(x.real.negative ? 0u - m : m));
}

Value apply_operator(int code, const Value& a, const Value& b) {
  if (a.is_int() && b.is_int()) {
    int32_t x = a.integer, y = b.integer;
    int32_t r;
    switch (code) {
      case kOpAnd: return Value::of_int(x & y);
      case kOpDiv: return Value::of_int(reference::int_div(x, y));
      case kOpEor: return Value::of_int(x ^ y);
      case kOpMod: return Value::of_int(reference::int_mod(x, y));
      case kOpOr: return Value::of_int(x | y);
      case kOpMultiply: {
        int64_t p = int64_t(x) * y;
        // INT32_MIN is left out so that this shortcut agrees with num_multiply, which returns that
        // product as a real.
        if (p > INT32_MIN && p <= INT32_MAX) return Value::of_int(int32_t(p));
        return reference::num_multiply(a, b);
      }
      case kOpAdd:
        if (__builtin_add_overflow(x, y, &r)) return reference::num_add(a, b);
        return Value::of_int(r);
      case kOpSubtract:
        if (__builtin_sub_overflow(x, y, &r)) return reference::num_subtract(a, b);
        return Value::of_int(r);
      case kOpPower: return reference::power(a, b);
      case kOpDivide: return reference::num_divide(a, b);
      // Codes not listed above are taken as comparisons, giving -1 for true and 0 for false.
      default: {
        int order = x < y ? -1 : x > y ? 1 : 0;
        return Value::of_int(compare_result(code, order) ? -1 : 0);
      }
    }
  }
  // At least one operand is real here. The bitwise and integer division operators truncate both
  // first, so 6.9 AND 3 gives 2.
  switch (code) {
    case kOpAnd: return Value::of_int(reference::to_integer(a) & reference::to_integer(b));
    case kOpDiv:
      // Both conversions run before int_div tests for zero, so an operand out of range raises "Too
      // big" even when the divisor is 0.
      return Value::of_int(reference::int_div(reference::to_integer(a), reference::to_integer(b)));
    case kOpEor: return Value::of_int(reference::to_integer(a) ^ reference::to_integer(b));
    case kOpMod:
      return Value::of_int(reference::int_mod(reference::to_integer(a), reference::to_integer(b)));
    case kOpOr: return Value::of_int(reference::to_integer(a) | reference::to_integer(b));
    case kOpMultiply: return reference::num_multiply(a, b);
    case kOpAdd: return reference::num_add(a, b);
    case kOpSubtract: return reference::num_subtract(a, b);
    case kOpPower: return reference::power(a, b);
    case kOpDivide: return reference::num_divide(a, b);
    default: return Value::of_int(compare_result(code, reference::num_compare(a, b)) ? -1 : 0);
  }
}

}  // namespace zrk::test::reference
