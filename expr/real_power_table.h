// The power-of-ten table used by number text: 10^0 to 10^38 as reals, exact
// up to 10^13 and the nearest 32-bit-mantissa value from 10^14 on.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

struct PowerOfTen {
  Value value;  // always a real
  int n;        // the power
};

constexpr int kPowersOfTen = 39;

// 10^n for n in 0..38; n of 39 or more gives error 20 "Too big".
Value power_of_ten(int n);
// The first entry (smallest n) whose exponent byte is greater than j.
PowerOfTen power_of_ten_above(uint8_t j);

}  // namespace zrk
