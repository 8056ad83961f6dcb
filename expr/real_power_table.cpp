/*
 * Builds the reals 10^0 to 10^38 at compile time, each by shifting the exact integer until its top
 * bit is bit 31, then looks them up by power or by exponent byte.
 */
#include "expr/real_power_table.h"

#include <array>

#include "core/errors.h"

namespace zrk {

namespace {

using Wide = unsigned __int128;

// Built with exact 128-bit integers: every 10^n up to 10^38 fits below 2^127.
constexpr std::array<Real, kPowersOfTen> build_table() {
  std::array<Real, kPowersOfTen> table{};
  Wide power = 1;
  for (int n = 0; n < kPowersOfTen; ++n, power *= 10) {
    int length = 0;
    while ((power >> length) != 0) ++length;
    uint64_t mantissa;
    int exponent = length + 127;
    if (length <= 32) {
      mantissa = uint64_t(power) << (32 - length);
    } else {
      int drop = length - 32;
      mantissa = uint64_t(power >> drop);
      Wide half = Wide(1) << (drop - 1);
      // Rounds to nearest with halves going up: 10^14 drops 15 bits that amount to exactly one
      // half.
      if ((power & ((half << 1) - 1)) >= half) ++mantissa;
      if (mantissa >> 32) {
        mantissa = 0x80000000u;
        ++exponent;
      }
    }
    table[n] = Real{uint32_t(mantissa), uint8_t(exponent), false};
  }
  return table;
}

constexpr std::array<Real, kPowersOfTen> kTable = build_table();

}  // namespace

Value power_of_ten(int n) {
  if (n < 0 || n >= kPowersOfTen) raise_error(kTooBig);
  return Value::of_real(kTable[n]);
}

// Exponents rise with n, so the first hit is the smallest; for j of 254 or 255 no entry qualifies
// and 10^38 is returned.
PowerOfTen power_of_ten_above(uint8_t j) {
  for (int n = 0; n < kPowersOfTen; ++n)
    if (kTable[n].exponent > j) return {Value::of_real(kTable[n]), n};
  return {Value::of_real(kTable[kPowersOfTen - 1]), kPowersOfTen - 1};
}

}  // namespace zrk
