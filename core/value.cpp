/*
 * Converts numbers between Value and the five-byte memory form, and reals to integers.
 */
#include "core/value.h"

#include <cassert>
#include <cstring>

#include "core/errors.h"

namespace zrk {

void pack_real(const Value& number, uint8_t out[5]) {
  uint32_t low = packed_low(number);
  std::memcpy(out, &low, 4);
  out[4] = packed_exponent(number);
}

Value unpack_real(const uint8_t in[5]) {
  uint32_t low;
  std::memcpy(&low, in, 4);
  return unpack_real(low, in[4]);
}

int32_t to_integer(const Value& number) {
  assert(number.is_number());
  if (number.is_int()) return number.integer;
  // From this exponent up the magnitude is at least 2^31, so -2^31 as a real is rejected too.
  if (number.real.exponent >= 0x9F) raise_error(kTooBig);
  bool lost;
  // Rounds toward zero: -2.5 has exponent &81, is shifted right by 30 to 2, and gives -2.
  uint32_t m = truncated_magnitude(number.real, lost);
  return int32_t(number.real.negative ? 0u - m : m);
}

}  // namespace zrk
