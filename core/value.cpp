#include "core/value.h"

#include <cassert>

#include "core/errors.h"

namespace zrk {

uint32_t truncated_magnitude(const Real& r, bool& lost) {
  int shift = 0x9F - r.exponent;
  if (shift <= 0) {
    lost = false;
    return r.mantissa;
  }
  if (shift >= 32) {
    lost = r.mantissa != 0;
    return 0;
  }
  lost = (r.mantissa & ((1u << shift) - 1)) != 0;
  return r.mantissa >> shift;
}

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
  if (in[4] == 0) return Value::of_int(int32_t(m));
  return Value::of_real(Real{m | 0x80000000u, in[4], (m & 0x80000000u) != 0});
}

Value normalised_real(uint32_t magnitude, int exponent, bool negative) {
  if (magnitude == 0) return Value::of_int(0);
  int shift = __builtin_clz(magnitude);
  return Value::of_real(Real{magnitude << shift, uint8_t(exponent - shift), negative});
}

Value to_real(int32_t i) {
  bool negative = i < 0;
  return normalised_real(negative ? 0u - uint32_t(i) : uint32_t(i), 0x9F, negative);
}

Value to_real(const Value& number) {
  assert(number.is_number());
  return number.is_int() ? to_real(number.integer) : number;
}

int32_t to_integer(const Value& number) {
  assert(number.is_number());
  if (number.is_int()) return number.integer;
  if (number.real.exponent >= 0x9F) raise_error(kTooBig);
  bool lost;
  uint32_t m = truncated_magnitude(number.real, lost);
  return int32_t(number.real.negative ? 0u - m : m);
}

}  // namespace zrk
