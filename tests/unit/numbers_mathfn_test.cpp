// Mathematical functions and RND: reference values, exact zeros, errors and
// the generator's state.
#include "expr/mathfn.h"

#include <random>

#include "tests/unit/numbers_fixture.h"

namespace zrk::test {
namespace {

using Fn = Value (*)(const Value&);

// The figures are the results these functions must give, not textbook constants: LN 2 is expected
// as 0.693147180602, while the true value is 0.693147180560. Replacing them with exact constants
// would make rows fail.
TEST(NumbersMath, ReferenceValues) {
  struct Case {
    const char* what;
    Fn fn;
    const char* argument;
    const char* figure;
  } cases[] = {
      {"SQR 2", fn_sqr, "2", "1.41421356238"},
      {"LN 2", fn_ln, "2", "0.693147180602"},
      {"LN 0.5", fn_ln, "0.5", "-0.693147180602"},
      {"EXP 1", fn_exp, "1", "2.7182818288"},
      {"EXP(-87)", fn_exp, "-87", "1.64581143E-38"},
      {"EXP 88.7", fn_exp, "88.7", "3.32598694E38"},
      {"ATN 1", fn_atn, "1", "0.785398163367"},
      {"ATN 10", fn_atn, "10", "1.47112767445"},
      {"ASN 0.5", fn_asn, "0.5", "0.5235987755"},
      {"ASN 1", fn_asn, "1", "1.57079632673"},
      {"ASN(-1)", fn_asn, "-1", "-1.57079632673"},
      {"ACS(-1)", fn_acs, "-1", "3.14159265347"},
      {"SIN 8388607", fn_sin, "8388607", "0.992345094914"},
  };
  for (const Case& c : cases) {
    Value v = c.fn(num(c.argument));
    ASSERT_TRUE(v.is_real()) << c.what;
    // The figure's own length sets the precision: 0.693147180602 has 12 significant digits, as
    // leading zeros do not count, so adding or dropping a digit changes how strict the row is.
    EXPECT_FIGURE(v, c.figure) << c.what;
  }
}

TEST(NumbersMath, BytePatterns) {
  EXPECT_EQ(bytes_of(fn_sqr(Value::of_int(2))), (Bytes{0x34, 0xF3, 0x04, 0x35, 0x80}));
  // The stored PI is not exactly pi, so its sine is not 0 but the real with exponent 0x60, which
  // is 2^-32.
  EXPECT_EQ(bytes_of(fn_sin(fn_pi())), (Bytes{0x00, 0x00, 0x00, 0x00, 0x60}));
  EXPECT_EQ(bytes_of(fn_pi()), (Bytes{0xA2, 0xDA, 0x0F, 0x49, 0x81}));
  // Perfect squares come out exact, odd and even exponents alike.
  struct Case {
    const char* x;
    const char* root;
  } squares[] = {{"1", "1.0"}, {"4", "2.0"}, {"0.25", "0.5"}, {"9", "3.0"}, {"1E10", "1E5"},
                 {"2.25", "1.5"}};
  // The roots are written with a point or an exponent so that they read as reals. The bytes then
  // check the kind too: SQR 4 must be the real 2.0, not the integer 2.
  for (const Case& c : squares) EXPECT_EQ(bytes_of(fn_sqr(num(c.x))), bytes_of(num(c.root))) << c.x;
}

TEST(NumbersMath, ValuesAsPrinted) {
  struct Case {
    const char* what;
    Value value;
    const char* text;
  } cases[] = {
      {"LOG 100", fn_log(Value::of_int(100)), "2"},
      {"LOG 1000", fn_log(Value::of_int(1000)), "3"},
      {"DEG PI", fn_deg(fn_pi()), "180"},
      {"RAD 180", fn_rad(Value::of_int(180)), "3.14159265"},
      {"COS PI", fn_cos(fn_pi()), "-1"},
      {"TAN(PI/4)", fn_tan(num_divide(fn_pi(), Value::of_int(4))), "1"},
      {"SIN(-PI/2)", fn_sin(num_negate(num_divide(fn_pi(), Value::of_int(2)))), "-1"},
      {"EXP(-1)", fn_exp(Value::of_int(-1)), "0.367879441"},
      {"ATN(-1)", fn_atn(Value::of_int(-1)), "-0.785398163"},
      {"EXP(LN 10)", fn_exp(fn_ln(Value::of_int(10))), "10"},
      {"EXP 10", fn_exp(Value::of_int(10)), "22026.4658"},
      {"LN 1E30", fn_ln(num("1E30")), "69.0775528"},
  };
  // The default format shows nine digits, fewer than a 32-bit mantissa can tell apart, so an error
  // in the last bits does not show and LOG 1000 prints as 3.
  for (const Case& c : cases) EXPECT_EQ(shown(c.value), c.text) << c.what;
}

TEST(NumbersMath, ZeroArgumentsAndZeroResults) {
  Value zero = Value::of_int(0);
  for (Fn fn : {fn_sin, fn_tan, fn_atn, fn_asn, fn_sqr, fn_rad, fn_deg, fn_abs}) {
    // Zero has to pass through as an integer, since no real can hold it.
    Value v = fn(zero);
    EXPECT_TRUE(v.is_int());
    EXPECT_EQ(v.integer, 0);
  }
  // LN 1 and ACS 1 must reach zero exactly; a leftover in the last bits would give a tiny real
  // instead of the integer 0.
  Value ln1 = fn_ln(Value::of_int(1));
  EXPECT_TRUE(ln1.is_int() && ln1.integer == 0);
  Value acs1 = fn_acs(Value::of_int(1));
  EXPECT_TRUE(acs1.is_int() && acs1.integer == 0);
  // The results of COS 0 and EXP 0 are the real 1, with exponent byte 0x80, not the integer 1.
  for (Fn fn : {fn_cos, fn_exp}) EXPECT_EQ(bytes_of(fn(zero)), (Bytes{0, 0, 0, 0, 0x80}));
  // e^-88.73 is about 2.9E-39, below the smallest real 2^-127, so it becomes 0 silently. The same
  // argument with a plus sign raises an error in the next test.
  EXPECT_TRUE(fn_exp(num("-88.73")).is_int());
}

TEST(NumbersMath, Errors) {
  struct Case {
    const char* what;
    Fn fn;
    const char* argument;
    int error;
  } cases[] = {
      {"SIN 8388608", fn_sin, "8388608", kAccuracyLost},
      {"COS(-8388608)", fn_cos, "-8388608", kAccuracyLost},
      {"TAN 1E10", fn_tan, "1E10", kAccuracyLost},
      {"INT 1E10", fn_int, "1E10", kTooBig},
      {"INT 2147483648", fn_int, "2147483648", kTooBig},
      {"ASN 1.1", fn_asn, "1.1", kNegativeRoot},
      {"ACS(-1.1)", fn_acs, "-1.1", kNegativeRoot},
      {"SQR(-1)", fn_sqr, "-1", kNegativeRoot},
      {"LN 0", fn_ln, "0", kLogRange},
      {"LN(-1)", fn_ln, "-1", kLogRange},
      {"LOG(-0.5)", fn_log, "-0.5", kLogRange},
      {"EXP 88.73", fn_exp, "88.73", kExpRange},
      {"EXP 1E30", fn_exp, "1E30", kExpRange},
  };
  // The limits are tight. EXP 88.7 works in ReferenceValues while 88.73 passes LN(2^128), about
  // 88.72. ASN 1.1 shares the error of SQR(-1), as 1 - 1.1 * 1.1 is negative.
  for (const Case& c : cases) EXPECT_EQ(error_of([&] { c.fn(num(c.argument)); }), c.error) << c.what;
  // -1 means no error was raised. With the SIN 8388608 row this places the limit at 2^23 itself,
  // not at the last whole number below it.
  EXPECT_EQ(error_of([] { fn_sin(num("8388607.5")); }), -1);
}

TEST(NumbersMath, IntAbsSgn) {
  struct Case {
    Fn fn;
    const char* argument;
    int32_t result;
  } cases[] = {
      {fn_int, "-3", -3},        {fn_int, "-2.5", -3},     {fn_int, "2.5", 2},
      {fn_int, "-0.5", -1},      {fn_int, "0.999", 0},     {fn_int, "-1E9", -1000000000},
      {fn_int, "-7.0", -7},      {fn_abs, "-3", 3},        {fn_sgn, "-0.001", -1},
      {fn_sgn, "1E-30", 1},      {fn_sgn, "0", 0},         {fn_sgn, "-5", -1},
  };
  for (const Case& c : cases) {
    // INT rounds down, unlike to_integer, which truncates: -2.5 gives -3 and -0.5 gives -1. A real
    // that is already whole, such as -7.0, must not drop by one.
    Value v = c.fn(num(c.argument));
    ASSERT_TRUE(v.is_int()) << c.argument;
    EXPECT_EQ(v.integer, c.result) << c.argument;
  }
  // -2147483647.5 rounds down to -2^31, which fits.
  EXPECT_EQ(fn_int(Value::of_real(Real{0xFFFFFFFFu, 0x9E, true})).integer, INT32_MIN);
  // +2^31 does not fit an integer, so ABS returns this one value unchanged and still negative.
  EXPECT_EQ(fn_abs(Value::of_int(INT32_MIN)).integer, INT32_MIN);
  EXPECT_EQ(bytes_of(fn_abs(num("-2.5"))), bytes_of(num("2.5")));
}

// The generator written out bit by bit: a 33-bit register r (bit 32 = B).
struct Register33 {
  uint64_t r;
  // One generator step is 32 single shifts, so each bit of the word is replaced.
  void step() {
    for (int i = 0; i < 32; ++i) {
      uint64_t out = (r >> 31) & 1;
      r = ((r << 1) & 0xFFFFFFFFull) | ((r >> 32) & 1);  // B shifts in at the bottom
      // Bit 19 is read after the shift, so it is bit 18 of the word before it. step_back depends
      // on this order.
      uint64_t b = out ^ ((r >> 19) & 1);
      r = (r & 0xFFFFFFFFull) | (b << 32);
    }
  }
};

Register33 register_of(const uint8_t seed[5]) {
  uint64_t w = 0;
  // Going from byte 3 down leaves seed[0] lowest: 0x12, 0x34, 0x56, 0x78 give 0x78563412. Only bit
  // 0 of the fifth byte belongs to the register.
  for (int i = 3; i >= 0; --i) w = (w << 8) | seed[i];
  return {w | (uint64_t(seed[4] & 1) << 32)};
}

// F as the exact fraction swap(W) / 2^32, packed.
Bytes fraction_bytes(uint32_t w) {
  // w must not be 0, as the loop below would never find a top bit. For example, w = 0x00008000
  // swaps to 0x80000000, which needs no shift and packs with exponent 0x7F as 0.5.
  uint32_t swapped = (w << 16) | (w >> 16);
  int e = 0x7F;
  while (!(swapped & 0x80000000u)) swapped <<= 1, --e;
  return {uint8_t(swapped), uint8_t(swapped >> 8), uint8_t(swapped >> 16),
          uint8_t((swapped >> 24) & 0x7F), uint8_t(e)};
}

TEST(NumbersRnd, StepAndFraction) {
  uint8_t seed[5] = {0x12, 0x34, 0x56, 0x78, 0x01};
  Register33 model = register_of(seed);
  model.step();
  Value f = rnd_argument(seed, 1);
  EXPECT_EQ(register_of(seed).r, model.r);
  EXPECT_EQ(bytes_of(f), fraction_bytes(uint32_t(model.r)));
  // RND(0) repeats the fraction without a step.
  EXPECT_EQ(bytes_of(rnd_argument(seed, 0)), bytes_of(f));
  // The register must still match the model, which was not stepped for RND(0).
  EXPECT_EQ(register_of(seed).r, model.r);
  // Plain RND steps and returns W as a signed integer.
  for (int i = 0; i < 5; ++i) {
    model.step();
    Value v = rnd_plain(seed);
    ASSERT_TRUE(v.is_int());
    // The comparison is unsigned because a word with its top bit set comes back as a negative
    // integer.
    EXPECT_EQ(uint32_t(v.integer), uint32_t(model.r));
  }
}

TEST(NumbersRnd, OtherBitsOfTheLastByteSurvive) {
  uint8_t seed[5] = {0x01, 0x00, 0x00, 0x00, 0xF0};
  Register33 model = register_of(seed);
  model.step();
  rnd_plain(seed);
  // The mask takes out bit 0, which the step may change, and leaves the seven bits that must be
  // kept.
  EXPECT_EQ(seed[4] & 0xFE, 0xF0);
  EXPECT_EQ(register_of(seed).r, model.r);
}

TEST(NumbersRnd, NegativeArgumentReseeds) {
  uint8_t seed[5] = {0x12, 0x34, 0x56, 0x78, 0xFF};
  Value v = rnd_argument(seed, -5);
  EXPECT_EQ(v.integer, -5);
  // -5 is 0xFFFFFFFB, stored low byte first. Reseeding writes the whole fifth byte, 0xFF becoming
  // 0x01, whereas a step keeps its upper seven bits.
  EXPECT_EQ((Bytes{seed[0], seed[1], seed[2], seed[3], seed[4]}),
            (Bytes{0xFB, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST(NumbersRnd, FractionOfZeroIsTheIntegerZero) {
  uint8_t seed[5] = {0, 0, 0, 0, 0};
  Value f = rnd_argument(seed, 0);
  EXPECT_TRUE(f.is_int() && f.integer == 0);
  // The all-zero register stays zero, so RND(6) gives 1.
  EXPECT_EQ(rnd_argument(seed, 6).integer, 1);
}

// The seed one step before a given register state (the step run backwards).
void step_back(uint8_t seed[5]) {
  Register33 model = register_of(seed);
  uint64_t w = model.r & 0xFFFFFFFFull, c = model.r >> 32;
  for (int i = 0; i < 32; ++i) {
    // The forward step set the new B to out ^ bit 19, so the same XOR recovers out. It must be
    // computed before c and w change in the next two lines.
    uint64_t out = c ^ ((w >> 19) & 1);  // the bit that left at the top
    // The old B entered at the bottom, so it is now bit 0 and has to be saved before the shift
    // drops it.
    c = w & 1;
    w = (w >> 1) | (out << 31);
  }
  for (int i = 0; i < 4; ++i) seed[i] = uint8_t(w >> (8 * i));
  seed[4] = uint8_t((seed[4] & 0xFE) | c);
}

TEST(NumbersRnd, LargestFractionStaysBelowN) {
  for (int32_t n : {2, 6, 1000, INT32_MAX}) {
    uint8_t seed[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00};  // F = 1 - 2^-32
    step_back(seed);
    Value v = rnd_argument(seed, n);
    // Landing on the all-ones word proves that step_back undid exactly one step; without this the
    // check on v could pass from another state.
    EXPECT_EQ((Bytes{seed[0], seed[1], seed[2], seed[3], seed[4]}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    ASSERT_TRUE(v.is_int());
    // The result is the truncated product plus 1. For INT32_MAX the product is 2147483646.5, which
    // truncates to 2147483646 and gives n.
    EXPECT_EQ(v.integer, n) << n;
  }
}

TEST(NumbersRnd, RangeOfRndN) {
  uint8_t seed[5] = {0x12, 0x34, 0x56, 0x78, 0x01};
  int seen[7] = {};
  for (int i = 0; i < 600; ++i) {
    Value v = rnd_argument(seed, 6);
    ASSERT_TRUE(v.is_int());
    // These bounds must be asserted before the count below, because v.integer is used as an index
    // into seen.
    ASSERT_GE(v.integer, 1);
    ASSERT_LE(v.integer, 6);
    ++seen[v.integer];
  }
  // 600 draws give about 100 per value, so 50 leaves wide room. The seed is fixed, so the counts
  // repeat on each run.
  for (int k = 1; k <= 6; ++k) EXPECT_GT(seen[k], 50) << k;
  // The largest fraction times n stays below n.
  uint8_t top[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  Value f = rnd_argument(top, 0);
  EXPECT_LT(num_compare(f, Value::of_int(1)), 0);
  // 6 has mantissa 0xC0000000, and its product with 0xFFFFFFFF has high word 0xBFFFFFFF and guard
  // word 0x4000. That is under 0x8000 and is dropped; rounding up would give 6, and RND(6) would
  // return 7.
  EXPECT_EQ(to_integer(num_multiply(to_real(6), f)) + 1, 6);
}

}  // namespace
}  // namespace zrk::test

namespace zrk::test {
namespace {

long double exact_value(const Value& v) {
  if (v.is_int()) return v.integer;
  // 159 is 0x80 + 31, so mantissa 0x80000000 with exponent 0x80 gives 2^31 * 2^-31 = 1.
  long double x = std::ldexp(static_cast<long double>(v.real.mantissa), v.real.exponent - 159);
  return v.real.negative ? -x : x;
}

// The real with the top 32 bits of x's binary mantissa.
Value real_near(long double x) {
  if (x == 0) return Value::of_int(0);
  int e;
  long double m = frexpl(fabsl(x), &e);  // x = m * 2^e, m in [0.5, 1)
  // m * 2^32 lies in [2^31, 2^32), so the top bit is set as a real requires. The cast drops lower
  // bits, so the result may be slightly nearer 0 than x. For x = 1, m is 0.5 and e is 1, giving
  // exponent 0x80.
  auto mantissa = uint32_t(ldexpl(m, 32));
  return Value::of_real(Real{mantissa, uint8_t(e + 0x7F), x < 0});
}

// Every function stays close to the true value over its whole domain: finds
// octants, signs and range splits handled wrongly, which single points miss.
TEST(NumbersMath, CloseToTrueValuesOverTheDomain) {
  struct Case {
    const char* what;
    Fn fn;
    long double (*truth)(long double);
    long double low, high;  // argument range
    long double tolerance;  // absolute, or relative where the value exceeds 1
  } cases[] = {
      {"SIN", fn_sin, [](long double x) { return sinl(x); }, -1e6L, 1e6L, 2e-9L},
      {"SIN small", fn_sin, [](long double x) { return sinl(x); }, -10, 10, 2e-9L},
      {"COS", fn_cos, [](long double x) { return cosl(x); }, -1e6L, 1e6L, 2e-9L},
      {"COS small", fn_cos, [](long double x) { return cosl(x); }, -10, 10, 2e-9L},
      {"TAN", fn_tan, [](long double x) { return tanl(x); }, -1.5L, 1.5L, 1e-8L},
      {"ATN", fn_atn, [](long double x) { return atanl(x); }, -50, 50, 2e-9L},
      {"ASN", fn_asn, [](long double x) { return asinl(x); }, -0.999L, 0.999L, 1e-8L},
      {"ACS", fn_acs, [](long double x) { return acosl(x); }, -0.999L, 0.999L, 1e-8L},
      {"EXP", fn_exp, [](long double x) { return expl(x); }, -80, 80, 3e-9L},
      {"LN", fn_ln, [](long double x) { return logl(x); }, 1e-6L, 1e6L, 2e-9L},
      {"LOG", fn_log, [](long double x) { return log10l(x); }, 1e-6L, 1e6L, 2e-9L},
      {"SQR", fn_sqr, [](long double x) { return sqrtl(x); }, 0, 1e9L, 5e-10L},
  };
  // The fixed seed makes a failing argument come up again on the next run.
  std::mt19937 rng(271828);
  for (const Case& c : cases) {
    std::uniform_real_distribution<double> pick(double(c.low), double(c.high));
    for (int i = 0; i < 3000; ++i) {
      Value x = real_near(pick(rng));
      // The truth must be taken at the argument the function really gets. Near 1e6 neighbouring
      // reals lie 2^-12 apart, so using the drawn number instead could shift SIN by far more than
      // its 2e-9 tolerance.
      long double arg = exact_value(x);
      long double truth = c.truth(arg);
      long double got = exact_value(c.fn(x));
      // EXP 80 is about 5.5E34, where an absolute limit of 3e-9 could not be met, so values above
      // 1 are divided by their own size.
      long double scale = fabsl(truth) > 1 ? fabsl(truth) : 1;
      ASSERT_LE(fabsl(got - truth) / scale, c.tolerance) << c.what << " " << arg;
    }
  }
}

}  // namespace
}  // namespace zrk::test
