// Randomized differential test of real add, subtract, multiply and divide
// against a reference written independently in exact integer arithmetic:
// operands become signed integers on a common fine scale, the exact result
// is cut to a 32-bit mantissa and 16-bit guard word and rounded by the
// guard-word rule.
#include <random>

#include "tests/unit/numbers_fixture.h"

namespace zrk::test {
namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

struct Expected {
  enum Kind { Zero, Number, TooBig } kind;
  Real real;
};

int bit_length(UInt128 n) {
  int length = 0;
  while (n != 0) n >>= 1, ++length;
  return length;
}

// Rounds the exact magnitude n * 2^p (n > 0) to a real. `underflow_first`:
// an exponent of 0 or below before rounding already means 0 (addition).
Expected round_exact(bool negative, UInt128 n, int p, bool underflow_first) {
  int length = bit_length(n);
  UInt128 top = length > 48 ? n >> (length - 48) : n << (48 - length);
  p += length - 48;
  uint32_t mantissa = uint32_t(top >> 16);
  uint32_t guard = uint32_t(top & 0xFFFF);
  int exponent = p + 16 + 159;  // value = mantissa * 2^(p + 16)
  if (underflow_first && exponent <= 0) return {Expected::Zero, {}};
  if (guard > 0x8000) {
    if (mantissa == 0xFFFFFFFFu) {
      mantissa = 0x80000000u;
      ++exponent;
    } else {
      ++mantissa;
    }
  } else if (guard == 0x8000) {
    mantissa |= 1;
  }
  if (exponent > 255) return {Expected::TooBig, {}};
  if (exponent <= 0) return {Expected::Zero, {}};
  return {Expected::Number, Real{mantissa, uint8_t(exponent), negative}};
}

Int128 signed_mantissa(const Real& r) { return r.negative ? -Int128(r.mantissa) : Int128(r.mantissa); }

Expected reference_add(const Real& a, const Real& b) {
  const Real& small = a.exponent <= b.exponent ? a : b;
  const Real& large = a.exponent <= b.exponent ? b : a;
  int delta = large.exponent - small.exponent;
  if (delta >= 48) return {Expected::Number, large};  // nothing reaches the guard word
  // Common scale: one unit is 2^(small.exponent - 159).
  Int128 big = signed_mantissa(large) * (Int128(1) << delta);
  UInt128 part = small.mantissa;
  if (delta > 16) part = (part >> (delta - 16)) << (delta - 16);  // below the guard word: lost
  Int128 sum = big + (small.negative ? -Int128(part) : Int128(part));
  if (sum == 0) return {Expected::Zero, {}};
  bool negative = sum < 0;
  return round_exact(negative, UInt128(negative ? -sum : sum), small.exponent - 159, true);
}

Expected reference_multiply(const Real& a, const Real& b) {
  UInt128 product = UInt128(a.mantissa) * b.mantissa;
  return round_exact(a.negative != b.negative, product, a.exponent + b.exponent - 318, false);
}

Expected reference_divide(const Real& a, const Real& b) {
  // Quotient bits until the first is set: a/b * 2^k in [2^31, 2^32).
  int k = a.mantissa >= b.mantissa ? 31 : 32;
  UInt128 dividend = UInt128(a.mantissa) << k;
  uint64_t quotient = uint64_t(dividend / b.mantissa);
  uint64_t remainder = uint64_t(dividend % b.mantissa);
  int exponent = a.exponent - b.exponent - k + 159;  // value = q * 2^(Ea - Eb - k)
  uint64_t high = remainder >> 16, half = (b.mantissa >> 16) >> 1;
  if (high > half) {
    ++quotient;
  } else if (high == half) {
    quotient |= 1;
  }
  if (quotient >> 32) {
    quotient >>= 1;
    ++exponent;
  }
  if (exponent > 255) return {Expected::TooBig, {}};
  if (exponent <= 0) return {Expected::Zero, {}};
  return {Expected::Number, Real{uint32_t(quotient), uint8_t(exponent), a.negative != b.negative}};
}

// Operands that reach the corners often: ties, carries, cancellations.
class Operands {
 public:
  explicit Operands(uint32_t seed) : rng_(seed) {}

  uint32_t mantissa() {
    switch (rng_() % 8) {
      case 0: return 0x80000000u | (uint32_t(rng_()) & 0xFF);
      case 1: return 0xFFFFFFFFu - (uint32_t(rng_()) & 0xFF);
      case 2: return 0x80000000u | (uint32_t(rng_()) & 0xFFFF0000u);
      default: return 0x80000000u | uint32_t(rng_());
    }
  }

  std::pair<Real, Real> pair() {
    Real a{mantissa(), uint8_t(1 + rng_() % 255), (rng_() & 1) != 0};
    Real b{mantissa(), 0, (rng_() & 1) != 0};
    int e;
    switch (rng_() % 4) {
      case 0: e = 1 + int(rng_() % 255); break;                 // anywhere
      case 1: e = a.exponent + int(rng_() % 3) - 1; break;      // cancellation
      default: e = a.exponent + int(rng_() % 101) - 50; break;  // guard word in play
    }
    b.exponent = uint8_t(e < 1 ? 1 : (e > 255 ? 255 : e));
    if (rng_() % 16 == 0) b.mantissa = a.mantissa ^ (1u << (rng_() % 8));  // near-equal
    return {a, b};
  }

 private:
  std::mt19937 rng_;
};

std::string describe(const Real& r) {
  char text[40];
  std::snprintf(text, sizeof text, "%c%08X e%02X", r.negative ? '-' : '+', r.mantissa, r.exponent);
  return text;
}

// Runs op and checks it against the reference; returns true on agreement.
template <typename Op>
bool agrees(Op op, const Expected& expected, std::string& got) {
  Value v;
  int error = error_of([&] { v = op(); });
  if (expected.kind == Expected::TooBig) {
    got = error == kTooBig ? "" : "no Too big";
    return error == kTooBig;
  }
  if (error != -1) {
    got = "error " + std::to_string(error);
    return false;
  }
  if (expected.kind == Expected::Zero) {
    got = v.is_int() ? "" : describe(v.real);
    return v.is_int() && v.integer == 0;
  }
  if (!v.is_real()) {
    got = "integer " + std::to_string(v.integer);
    return false;
  }
  got = describe(v.real);
  return v.real.mantissa == expected.real.mantissa && v.real.exponent == expected.real.exponent &&
         v.real.negative == expected.real.negative;
}

std::string describe(const Expected& e) {
  if (e.kind == Expected::Zero) return "0";
  if (e.kind == Expected::TooBig) return "Too big";
  return describe(e.real);
}

constexpr int kRounds = 200000;

TEST(NumbersDifferential, FourOperationsAgreeWithExactReference) {
  Operands operands(20261222);
  int failures[4] = {};
  const char* names[4] = {"add", "subtract", "multiply", "divide"};
  for (int i = 0; i < kRounds; ++i) {
    auto [a, b] = operands.pair();
    Real minus_b = b;
    minus_b.negative = !b.negative;
    Expected expected[4] = {reference_add(a, b), reference_add(a, minus_b), reference_multiply(a, b),
                            reference_divide(a, b)};
    std::string got[4];
    bool ok[4] = {agrees([&] { return real_add(a, b); }, expected[0], got[0]),
                  agrees([&] { return real_subtract(a, b); }, expected[1], got[1]),
                  agrees([&] { return real_multiply(a, b); }, expected[2], got[2]),
                  agrees([&] { return real_divide(a, b); }, expected[3], got[3])};
    for (int op = 0; op < 4; ++op) {
      if (!ok[op] && ++failures[op] <= 5)
        ADD_FAILURE() << names[op] << " " << describe(a) << ", " << describe(b) << ": expected "
                      << describe(expected[op]) << ", got " << got[op];
    }
  }
  for (int op = 0; op < 4; ++op) EXPECT_EQ(failures[op], 0) << names[op] << " disagreements";
}

}  // namespace
}  // namespace zrk::test
