// SQR's mantissa: the integer root it starts from must be the exact floor
// root, so the result is checked bit for bit against a bit-pair root for
// every exponent parity, the mantissa extremes and random mantissas.
#include <random>

#include "expr/mathfn.h"
#include "tests/unit/numbers_fixture.h"

namespace zrk::test {
namespace {

// The rounded root built from a bit-by-bit integer square root.
Bytes reference_root(Real x) {
  uint32_t m = x.mantissa;
  int e = x.exponent;
  if ((e & 1) == 0) {
    m >>= 1;
    ++e;
  }
  int exponent = ((e - 0x80) >> 1) + 0x80;
  uint64_t n = uint64_t(m) << 30;
  uint64_t r = 0, rest = n;
  for (uint64_t bit = uint64_t(1) << 62; bit != 0; bit >>= 2) {
    if (rest >= r + bit) {
      rest -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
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
  uint64_t q = 2 * r + b1;
  uint64_t mantissa = q + (2 * r2 >= q ? 1 : 0);
  if (mantissa >> 32) {
    mantissa = 0x80000000u;
    ++exponent;
  }
  return bytes_of(Value::of_real(Real{uint32_t(mantissa), uint8_t(exponent), false}));
}

TEST(EvalSqrRoot, MatchesBitByBitRoot) {
  std::vector<uint32_t> mantissas = {0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0xFFFFFFFEu,
                                     0xB504F333u, 0xB504F334u, 0xC0000000u, 0xE0000000u};
  std::mt19937 gen(12345);
  for (int i = 0; i < 20000; ++i) mantissas.push_back(gen() | 0x80000000u);
  for (uint32_t m : mantissas) {
    for (uint8_t e : {uint8_t(0x01), uint8_t(0x7F), uint8_t(0x80), uint8_t(0x81), uint8_t(0xFF)}) {
      Real x{m, e, false};
      ASSERT_EQ(bytes_of(fn_sqr(Value::of_real(x))), reference_root(x))
          << std::hex << "mantissa " << m << " exponent " << int(e);
    }
  }
}

}  // namespace
}  // namespace zrk::test
