// Integer and 40-bit real arithmetic, bit-exact. Operands are numeric Values
// (Integer or RealNumber); results obey the zero rule (zero is the integer 0).
// Errors are raised through raise_error and do not return. Conversions
// between the forms (to_integer, to_real, pack_real) are core/value.h.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

Value num_add(const Value& a, const Value& b);       // integer overflow repeats in reals
Value num_subtract(const Value& a, const Value& b);
Value num_multiply(const Value& a, const Value& b);  // integer product outside range -> real
Value num_divide(const Value& a, const Value& b);    // "/" always real; error 18 "Division by zero"
Value power(const Value& base, const Value& exponent);
int num_compare(const Value& a, const Value& b);     // -1, 0, 1
Value num_negate(const Value& a);

[[noreturn, gnu::cold]] void division_by_zero();

// DIV and MOD (error 18 "Division by zero"), on the magnitudes: MOD takes
// the sign of a, and -2^31 DIV -1 wraps.
inline int32_t int_div(int32_t a, int32_t b) {
  if (b == 0) [[unlikely]] division_by_zero();
  const uint32_t x = a < 0 ? 0u - uint32_t(a) : uint32_t(a);
  const uint32_t y = b < 0 ? 0u - uint32_t(b) : uint32_t(b);
  const uint32_t q = x / y;
  return int32_t((a < 0) != (b < 0) ? 0u - q : q);
}

inline int32_t int_mod(int32_t a, int32_t b) {
  if (b == 0) [[unlikely]] division_by_zero();
  const uint32_t x = a < 0 ? 0u - uint32_t(a) : uint32_t(a);
  const uint32_t y = b < 0 ? 0u - uint32_t(b) : uint32_t(b);
  const uint32_t r = x % y;
  return int32_t(a < 0 ? 0u - r : r);
}

Value real_add(Real a, Real b);
Value real_subtract(Real a, Real b);
Value real_multiply(Real a, Real b);
Value real_divide(Real a, Real b);
int real_compare(Real a, Real b);

}  // namespace zrk
