/*
 * Addition, subtraction and multiplication choose a path by operand type: two reals go straight to
 * the real routines, two integers are worked exactly, and a mixed pair or an integer result that
 * does not fit is done in reals. An integer 0 is dealt with before real_of, whose conversion is
 * for nonzero integers. power is built on num_multiply and num_divide, so its result can turn from
 * integer to real on the way.
 */
#include "expr/arith.h"

#include <cassert>

#include "core/errors.h"
#include "expr/mathfn.h"
#include "expr/real_ops.h"

namespace zrk {

namespace real_ops {

// Whatever is not above kMaxExponent is taken as too small and becomes a zero word, so an exponent
// in range must not be passed.
[[gnu::cold, gnu::noinline]] NumberWord out_of_range(int exponent) {
  if (exponent > kMaxExponent) raise_error(kTooBig);
  return {0};
}

}  // namespace real_ops

namespace {

// Of the numbers not both integers: whether one is the integer 0, and the
// real of one that is not.
bool is_zero(const Value& v) { return v.is_int() && v.integer == 0; }
Real real_of(const Value& v) { return v.is_real() ? v.real : nonzero_to_real(v.integer); }

Real negated(Real r) {
  r.negative = !r.negative;
  return r;
}

}  // namespace

Value real_add(Real a, Real b) { return value_of_real_result(add_reals(a, b)); }
Value real_subtract(Real a, Real b) { return value_of_real_result(subtract_reals(a, b)); }
Value real_multiply(Real a, Real b) { return value_of_real_result(multiply_reals(a, b)); }
Value real_divide(Real a, Real b) { return value_of_real_result(divide_reals(a, b)); }
int real_compare(Real a, Real b) { return compare_reals(a, b); }

Value num_add(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return real_add(a.real, b.real);
  if (a.is_int() && b.is_int()) {
    int32_t sum;
    if (!__builtin_add_overflow(a.integer, b.integer, &sum)) return Value::of_int(sum);
  }
  // In reals, where an integer 0 leaves the other operand as it is.
  if (is_zero(b)) return a;
  if (is_zero(a)) return b;
  return real_add(real_of(a), real_of(b));
}

Value num_subtract(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return real_subtract(a.real, b.real);
  if (a.is_int() && b.is_int()) {
    int32_t difference;
    if (!__builtin_sub_overflow(a.integer, b.integer, &difference)) return Value::of_int(difference);
  }
  // In reals: negating first would wrap -2^31 back onto itself.
  if (is_zero(b)) return to_real(a);
  // 0 - -2^31 arrives here after the integer subtraction overflows, and gives the real 2^31.
  if (is_zero(a)) return Value::of_real(negated(real_of(b)));
  return real_subtract(real_of(a), real_of(b));
}

Value num_multiply(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return real_multiply(a.real, b.real);
  if (a.is_int() && b.is_int()) {
    bool negative = (a.integer < 0) != (b.integer < 0);
    // Unsigned negation gives -2^31 its magnitude 2^31, so the largest product is 2^62 and fits in
    // 64 bits.
    uint64_t x = a.integer < 0 ? 0u - uint32_t(a.integer) : uint32_t(a.integer);
    uint64_t y = b.integer < 0 ? 0u - uint32_t(b.integer) : uint32_t(b.integer);
    uint64_t product = x * y;
    // The sign plays no part in this test: -65536 * 32768 has magnitude 2^31 and becomes a real.
    if (product < 0x80000000u) {
      uint32_t m = uint32_t(product);
      return Value::of_int(int32_t(negative ? 0u - m : m));
    }
    // Out of the integer range: the top 32 bits, truncated, become a real.
    int shift = __builtin_clzll(product);
    product <<= shift;
    return Value::of_real(Real{uint32_t(product >> 32), uint8_t(0xBF - shift), negative});
  }
  if (is_zero(a) || is_zero(b)) return Value::of_int(0);
  return real_multiply(real_of(a), real_of(b));
}

Value num_divide(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_real() && b.is_real()) return real_divide(a.real, b.real);
  // Tested before a, so 0 / 0 raises the error too.
  if (is_zero(b)) raise_error(kDivisionByZero);
  if (is_zero(a)) return Value::of_int(0);
  return real_divide(real_of(a), real_of(b));
}

[[noreturn]] void division_by_zero() { raise_error(kDivisionByZero); }

Value power(const Value& base, const Value& exponent) {
  assert(base.is_number() && exponent.is_number());
  uint32_t n;
  bool negative_exponent;
  Value b = base;
  if (exponent.is_int()) {
    negative_exponent = exponent.integer < 0;
    n = negative_exponent ? 0u - uint32_t(exponent.integer) : uint32_t(exponent.integer);
  } else {
    bool lost = true;
    uint32_t whole = exponent.real.exponent <= 0x9E ? truncated_magnitude(exponent.real, lost) : 0;
    // An exponent with a fraction, or too large to truncate, goes through exp and ln instead of
    // repeated multiplication.
    if (lost || exponent.real.exponent > 0x9E) return fn_exp(num_multiply(exponent, fn_ln(base)));
    negative_exponent = exponent.real.negative;
    n = whole;
    b = to_real(base);
  }
  // Even 0 ^ 0 gives 1. The return must come before __builtin_clz, which is undefined for 0.
  if (n == 0) return Value::of_int(1);
  // Inverting the base first makes 0 ^ -1 raise division by zero; 2 ^ -3 becomes 0.5 cubed.
  if (negative_exponent) b = num_divide(Value::of_int(1), b);
  // Starts from the top set bit and works down: for n = 5 (binary 101) result goes from b to b^2,
  // then to b^4 * b.
  int bit = 31 - __builtin_clz(n);
  Value result = b;
  while (--bit >= 0) {
    result = num_multiply(result, result);
    if ((n >> bit) & 1) result = num_multiply(result, b);
  }
  return result;
}

int num_compare(const Value& a, const Value& b) {
  assert(a.is_number() && b.is_number());
  if (a.is_int() && b.is_int()) return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
  // b must be a real here, and a real is not zero by the zero rule, so its sign alone decides.
  if (is_zero(a)) return b.real.negative ? 1 : -1;
  if (is_zero(b)) return a.real.negative ? -1 : 1;
  return real_compare(real_of(a), real_of(b));
}

Value num_negate(const Value& a) {
  assert(a.is_number());
  // Negated as unsigned, so -2^31 wraps back to itself without signed overflow.
  if (a.is_int()) return Value::of_int(int32_t(0u - uint32_t(a.integer)));
  return Value::of_real(negated(a.real));
}

}  // namespace zrk
