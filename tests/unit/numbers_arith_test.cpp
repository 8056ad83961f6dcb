// Integer and real arithmetic: memory formats, conversions, the four real
// operations to the bit, integer operators, power and comparison.
#include "tests/unit/numbers_fixture.h"
#include "expr/real_ops.h"

namespace zrk::test {
namespace {

// Checks the number routines on values built directly or parsed from text, comparing stored bytes,
// mantissa and exponent so that a wrong last bit shows. A real is a 32-bit mantissa with its top
// bit set and an exponent where 0x80 means a factor of one, so 1 is 0x80000000 with 0x80. In the
// five-byte form the sign replaces that top bit, and a last byte of 0 marks an integer. Tests of
// the real_ functions reach the real code directly, while the num_ functions take either kind and
// choose the path.
Value real_of(uint32_t mantissa, uint8_t exponent, bool negative = false) {
  return Value::of_real(Real{mantissa, exponent, negative});
}

// Worked example: 10 is 1.25 * 2^3, mantissa 0xA0000000 and exponent 0x83. Clearing the top bit
// for a positive number turns the byte A0 into 20. For -1 the same bit is set, giving 80.
TEST(NumbersFormat, MemoryBytesOfKnownValues) {
  struct Case {
    const char* what;
    Value value;
    Bytes bytes;
  } cases[] = {
      {"1", to_real(1), {0x00, 0x00, 0x00, 0x00, 0x80}},
      {"10", to_real(10), {0x00, 0x00, 0x00, 0x20, 0x83}},
      {"-1", to_real(-1), {0x00, 0x00, 0x00, 0x80, 0x80}},
      {"0.5", num_divide(Value::of_int(1), Value::of_int(2)), {0x00, 0x00, 0x00, 0x00, 0x7F}},
      {"1/3", num_divide(Value::of_int(1), Value::of_int(3)), {0xAB, 0xAA, 0xAA, 0x2A, 0x7E}},
      {"integer 0", Value::of_int(0), {0, 0, 0, 0, 0}},
      {"integer -2", Value::of_int(-2), {0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {"-2^31", to_real(INT32_MIN), {0x00, 0x00, 0x00, 0x80, 0x9F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytes_of(c.value), c.bytes) << c.what;
    Value back = from_bytes(c.bytes);
    // The kind is compared as well as the bytes, because integer and real are told apart on
    // reading by the last byte alone.
    EXPECT_EQ(back.kind, c.value.kind) << c.what;
    EXPECT_EQ(bytes_of(back), c.bytes) << c.what;
  }
}

TEST(NumbersFormat, ExponentByteZeroHoldsAnInteger) {
  Value v = from_bytes({0x39, 0x30, 0x00, 0x00, 0x00});
  ASSERT_TRUE(v.is_int());
  EXPECT_EQ(v.integer, 12345);
  Value r = from_bytes({0x00, 0x00, 0x00, 0x80, 0x81});  // sign bit set: -2
  ASSERT_TRUE(r.is_real());
  EXPECT_TRUE(r.real.negative);
  EXPECT_EQ(r.real.mantissa, 0x80000000u);
  EXPECT_EQ(to_integer(r), -2);
}

TEST(NumbersConvert, ToRealIsExactAndKeepsZeroAnInteger) {
  // Zero has no leading 1 bit to put at the top of a mantissa, so it has no real form here and
  // stays an integer.
  EXPECT_TRUE(to_real(0).is_int());
  // A 32-bit mantissa holds any of these magnitudes exactly. The list stops at INT32_MIN + 1
  // because to_integer rejects a magnitude of 2^31.
  for (int32_t i : {1, -1, 3, 255, 1000000007, INT32_MAX, INT32_MIN + 1, -123456789}) {
    Value r = to_real(i);
    ASSERT_TRUE(r.is_real()) << i;
    EXPECT_EQ(to_integer(r), i);
  }
}

TEST(NumbersConvert, ToIntegerTruncatesTowardZero) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {{"2.7", 2}, {"-2.7", -2}, {"0.5", 0}, {"-0.99", 0},
               {"2147483647.0", 2147483647}, {"-2147483647.9", -2147483647}};
  for (const Case& c : cases) EXPECT_EQ(to_integer(num(c.text)), c.expected) << c.text;
  // 2^31 in either sign is out of range, -2147483648 included.
  EXPECT_EQ(error_of([] { to_integer(num("2147483648")); }), kTooBig);
  // to_real accepts -2^31, but the way back is an error, so this one integer does not survive the
  // round trip.
  EXPECT_EQ(error_of([] { to_integer(to_real(INT32_MIN)); }), kTooBig);
  EXPECT_EQ(error_of([] { to_integer(num("1E10")); }), kTooBig);
}

// The smaller operand is shifted right by the difference in exponents, and the bits that fall out
// land in a 16-bit guard word. For 1+2^-32 the shift is 32, which leaves guard 0x8000, the tie,
// and bit 0 of the sum is set. For 1+2^-33 the guard is 0x4000 and the sum is unchanged. Setting
// bit 0 is not the same as adding one: a mantissa that is already odd stays as it is.
TEST(NumbersRealAdd, GuardWordRounding) {
  Value one = real_of(0x80000000u, 0x80);
  Value three = real_of(0xC0000000u, 0x81);
  struct Case {
    const char* what;
    Value a, b;
    uint32_t mantissa;
    uint8_t exponent;
  } cases[] = {
      // A tie (guard exactly &8000) goes to the odd neighbour.
      {"1+2^-32", one, real_of(0x80000000u, 0x60), 0x80000001u, 0x80},
      {"1+2^-33", one, real_of(0x80000000u, 0x5F), 0x80000000u, 0x80},
      {"3+2^-31", three, real_of(0x80000000u, 0x61), 0xC0000001u, 0x81},
      // Above the tie rounds up; bits below the guard word are lost.
      {"1+1.5*2^-32", one, real_of(0xC0000000u, 0x60), 0x80000001u, 0x80},
      // A tie after the lost bits is still a tie: bit 0 already set stays.
      {"(1+2^-31)+(2^-32+2^-50)", real_of(0x80000001u, 0x80), real_of(0x80002000u, 0x60),
       0x80000001u, 0x80},
      // Rounding carries out of the mantissa into the exponent.
      {"(2-2^-31)+2^-32", real_of(0xFFFFFFFFu, 0x80), real_of(0xC0000000u, 0x60), 0x80000000u,
       0x81},
      // A carry out of bit 31 shifts the sum right.
      {"1.5+1.5", real_of(0xC0000000u, 0x80), real_of(0xC0000000u, 0x80), 0xC0000000u, 0x81},
  };
  for (const Case& c : cases) {
    // Both orders must give the same bits, whichever operand has to be shifted.
    for (bool swap : {false, true}) {
      Value r = swap ? real_add(c.b.real, c.a.real) : real_add(c.a.real, c.b.real);
      ASSERT_TRUE(r.is_real()) << c.what;
      EXPECT_EQ(r.real.mantissa, c.mantissa) << c.what << (swap ? " swapped" : "");
      EXPECT_EQ(r.real.exponent, c.exponent) << c.what;
      EXPECT_FALSE(r.real.negative) << c.what;
    }
  }
  // Here 3 is an integer, so num_add has to convert it first. The mantissa 0xC0000001 is stored
  // with its top bit cleared, which makes the fourth byte 40.
  EXPECT_EQ(bytes_of(num_add(num("3"), real_of(0x80000000u, 0x61))),
            (Bytes{0x01, 0x00, 0x00, 0x40, 0x81}));
}

// The operands are written with a decimal point so that they are reals and take the real path even
// when whole.
TEST(NumbersRealAdd, DifferenceTakesTheSignOfTheLargerMagnitude) {
  struct Case {
    const char* a;
    const char* b;
    const char* difference;
  } cases[] = {
      {"-3.0", "2.0", "-1.0"}, {"3.0", "-2.0", "1.0"},   {"2.0", "-3.0", "-1.0"},
      {"-2.0", "3.0", "1.0"},  {"2.5", "-3.0", "-0.5"}, {"-0.75", "4.0", "3.25"},
      {"-5.0", "0.25", "-4.75"}, {"0.25", "-5.0", "-4.75"},
  };
  for (const Case& c : cases) {
    Value r = num_add(num(c.a), num(c.b));
    EXPECT_EQ(bytes_of(r), bytes_of(num(c.difference))) << c.a << " + " << c.b;
    // Subtracting the negated operand must match the addition bit for bit, for example -3 - (-2)
    // and -3 + 2.
    Value s = num_subtract(num(c.a), num_negate(num(c.b)));
    EXPECT_EQ(bytes_of(s), bytes_of(num(c.difference))) << c.a << " - -" << c.b;
  }
}

TEST(NumbersRealAdd, ZeroAndCancellation) {
  // Exact cancellation gives integer 0, not a real, in keeping with zero having no real form.
  EXPECT_TRUE(num_subtract(num("1.5"), num("1.5")).is_int());
  EXPECT_EQ(num_subtract(num("1.5"), num("1.5")).integer, 0);
  // Zero operands give the other operand unchanged, real or not.
  EXPECT_EQ(bytes_of(num_add(Value::of_int(0), num("2.5"))), bytes_of(num("2.5")));
  EXPECT_EQ(bytes_of(num_add(num("2.5"), Value::of_int(0))), bytes_of(num("2.5")));
  // Cancellation normalises: (1+2^-31) - 1 = 2^-31 exactly.
  Value r = real_subtract(Real{0x80000001u, 0x80, false}, Real{0x80000000u, 0x80, false});
  ASSERT_TRUE(r.is_real());
  EXPECT_EQ(r.real.mantissa, 0x80000000u);
  // Only the lowest mantissa bit is left, so it moves up 31 places and the exponent drops by 31.
  EXPECT_EQ(r.real.exponent, 0x80 - 31);
  // Normalising below the smallest exponent gives 0.
  Value tiny = real_subtract(Real{0x80000001u, 0x01, false}, Real{0x80000000u, 0x01, false});
  // Here the same 31 places would take exponent 1 down to -30. The result becomes 0 without an
  // error, since an exponent byte of 0 would read back as an integer.
  EXPECT_TRUE(tiny.is_int());
}

TEST(NumbersRealAdd, OverflowIsTooBig) {
  Value largest = real_of(0xFFFFFFFFu, 0xFF);
  // Doubling the largest real would need exponent 0x100, which does not fit in a byte.
  EXPECT_EQ(error_of([&] { num_add(largest, largest); }), kTooBig);
  EXPECT_EQ(error_of([&] { num_subtract(largest, num_negate(largest)); }), kTooBig);
}

TEST(NumbersIntegerAdd, OverflowRepeatsInReals) {
  Value sum = num_add(Value::of_int(INT32_MAX), Value::of_int(INT32_MAX));
  ASSERT_TRUE(sum.is_real());
  EXPECT_EQ(shown(sum), "4.29496729E9");
  // The sum 4294967294 is 0xFFFFFFFE. It needs 32 bits, so it fits the mantissa exactly and
  // nothing is rounded.
  EXPECT_EQ(sum.real.mantissa, 0xFFFFFFFEu);
  EXPECT_EQ(sum.real.exponent, 0x9F);
  Value difference = num_subtract(Value::of_int(-2147483647), Value::of_int(2));
  ASSERT_TRUE(difference.is_real());
  EXPECT_TRUE(difference.real.negative);
  // The exact result is -2147483649, whose magnitude is 0x80000001, again with no rounding.
  EXPECT_EQ(difference.real.mantissa, 0x80000001u);
  EXPECT_EQ(difference.real.exponent, 0x9F);
  Value plus_one = num_add(Value::of_int(INT32_MAX), Value::of_int(1));
  ASSERT_TRUE(plus_one.is_real());
  EXPECT_EQ(bytes_of(plus_one), (Bytes{0x00, 0x00, 0x00, 0x00, 0x9F}));
  EXPECT_TRUE(num_add(Value::of_int(-5), Value::of_int(5)).is_int());
  // Subtracting -2^31 overflows for every left operand of 0 or more.
  for (int32_t left : {0, 5, INT32_MAX}) {
    Value r = num_subtract(Value::of_int(left), Value::of_int(INT32_MIN));
    ASSERT_TRUE(r.is_real()) << left;
    // Exact: taking the left operand back off leaves +2^31.
    EXPECT_EQ(bytes_of(num_subtract(r, to_real(left))), (Bytes{0, 0, 0, 0, 0x9F})) << left;
  }
  // With a left operand of -1 the result is 2^31 - 1, the largest integer, so it stays an integer.
  EXPECT_EQ(num_subtract(Value::of_int(-1), Value::of_int(INT32_MIN)).integer, INT32_MAX);
}

TEST(NumbersIntegerMultiply, ProductOutsideRangeTruncatesIntoAReal) {
  // The product is 0x17FFFFFFD, 33 bits long. The integer path just drops the lowest bit, which
  // leaves 0xBFFFFFFE with exponent 0x80 + 32.
  Value p = num_multiply(Value::of_int(INT32_MAX), Value::of_int(3));
  ASSERT_TRUE(p.is_real());
  // 6442450941 truncated to 32 bits is 6442450940; the real product rounds to ...942.
  EXPECT_EQ(p.real.mantissa, 0xBFFFFFFEu);
  EXPECT_EQ(p.real.exponent, 0xA0);
  Value q = num_multiply(to_real(INT32_MAX), to_real(3));
  // The dropped bit is worth exactly half of the last place kept, and the real path rounds it, so
  // the mantissa ends in FF instead of FE. The two paths must not be merged, as they differ in
  // this bit.
  EXPECT_EQ(q.real.mantissa, 0xBFFFFFFFu);
  EXPECT_EQ(q.real.exponent, 0xA0);

  Value big = num_multiply(Value::of_int(65536), Value::of_int(32768));
  ASSERT_TRUE(big.is_real());
  EXPECT_EQ(bytes_of(big), (Bytes{0x00, 0x00, 0x00, 0x00, 0x9F}));
  // The product is exactly -2^31. It would fit an integer, but the test is on the magnitude, so it
  // becomes a real.
  Value negative = num_multiply(Value::of_int(-65536), Value::of_int(32768));
  ASSERT_TRUE(negative.is_real());
  EXPECT_EQ(bytes_of(negative), (Bytes{0x00, 0x00, 0x00, 0x80, 0x9F}));

  struct Case {
    int32_t a, b, product;
  } in_range[] = {{-65536, 32767, -2147418112}, {46340, 46340, 2147395600}, {-7, -9, 63},
                  {0, INT32_MIN, 0}, {INT32_MAX, -1, -INT32_MAX}};
  // These products stay below 2^31 in magnitude and so remain integers. 46340 is the largest
  // number whose square does: 46341 squared is 2147488281.
  for (const Case& c : in_range) {
    Value r = num_multiply(Value::of_int(c.a), Value::of_int(c.b));
    ASSERT_TRUE(r.is_int()) << c.a << "*" << c.b;
    EXPECT_EQ(r.integer, c.product);
  }
  // A magnitude of 2^31 is not below 2^31, even where -2^31 would fit.
  EXPECT_TRUE(num_multiply(Value::of_int(INT32_MIN), Value::of_int(1)).is_real());
}

TEST(NumbersRealMultiply, RoundingRangeAndZero) {
  // 1E-20*1E-20 underflows silently; 1E38*10 overflows.
  EXPECT_TRUE(num_multiply(num("1E-20"), num("1E-20")).is_int());
  // The two ends of the range differ: a product that is too small turns into integer 0, while one
  // that is too large raises an error.
  EXPECT_EQ(error_of([] { num_multiply(num("1E38"), Value::of_int(10)); }), kTooBig);
  EXPECT_TRUE(num_multiply(num("2.5"), Value::of_int(0)).is_int());
  // (1+2^-31)^2 = 1 + 2^-30 + 2^-62: the tiny tail is dropped with the low word.
  Value r = real_multiply(Real{0x80000001u, 0x80, false}, Real{0x80000001u, 0x80, false});
  // The 64-bit product is 0x4000000100000001. Its top bit is clear, so it is doubled to
  // 0x8000000200000002 and the high half is kept, with the exponent still 0x80.
  EXPECT_EQ(r.real.mantissa, 0x80000002u);
  EXPECT_EQ(r.real.exponent, 0x80);
  // (2^32-1)^2: bit 63 already set, so the exponent gains one; guard word 0.
  Value s = real_multiply(Real{0xFFFFFFFFu, 0x80, true}, Real{0xFFFFFFFFu, 0x80, false});
  EXPECT_TRUE(s.real.negative);
  // The product is 0xFFFFFFFE00000001, whose high half is the mantissa. One negative operand makes
  // the result negative.
  EXPECT_EQ(s.real.mantissa, 0xFFFFFFFEu);
  EXPECT_EQ(s.real.exponent, 0x81);
  // 1.5 * 1.5: product below bit 63 is shifted up; exponent unchanged plus 1.
  Value t = real_multiply(Real{0xC0000000u, 0x80, false}, Real{0xC0000000u, 0x80, false});
  EXPECT_EQ(bytes_of(t), bytes_of(num("2.25")));
}

TEST(NumbersRealDivide, RemainderRounding) {
  struct Case {
    const char* what;
    Value a, b;
    Bytes bytes;
  } cases[] = {
      {"1/3", Value::of_int(1), Value::of_int(3), {0xAB, 0xAA, 0xAA, 0x2A, 0x7E}},
      {"1/10", Value::of_int(1), Value::of_int(10), {0xCD, 0xCC, 0xCC, 0x4C, 0x7C}},
      {"2/3", Value::of_int(2), Value::of_int(3), {0xAB, 0xAA, 0xAA, 0x2A, 0x7F}},
      {"-7/2", Value::of_int(-7), Value::of_int(2), {0x00, 0x00, 0x00, 0xE0, 0x81}},
      {"6/-3", Value::of_int(6), Value::of_int(-3), {0x00, 0x00, 0x00, 0x80, 0x81}},
  };
  // In 1/3 the quotient bits repeat as AAAAAAAA and the remainder rounds them up to AAAAAAAB. 2/3
  // has the same mantissa and an exponent one higher.
  for (const Case& c : cases) EXPECT_EQ(bytes_of(num_divide(c.a, c.b)), c.bytes) << c.what;
  // Remainder high word equal to the divisor's high word halved sets bit 0,
  // though the exact quotient is just below the half.
  Value r = real_divide(Real{0xE5111D42u, 0x80, false}, Real{0x9ADC8920u, 0x80, false});
  EXPECT_EQ(r.real.mantissa, 0xBD5587D5u);
  EXPECT_EQ(r.real.exponent, 0x80);
  // Smaller remainder: unchanged; first quotient bit 0 lowers the exponent.
  Value s = real_divide(Real{0x80000000u, 0x80, false}, Real{0x80000001u, 0x80, false});
  // 2^63 divided by 2^31 + 1 is 2^32 - 2 with remainder 2, far too small to round up.
  EXPECT_EQ(s.real.mantissa, 0xFFFFFFFEu);
  EXPECT_EQ(s.real.exponent, 0x7F);
  // "/" is always real, zero dividend gives 0.
  EXPECT_TRUE(num_divide(Value::of_int(6), Value::of_int(3)).is_real());
  EXPECT_TRUE(num_divide(Value::of_int(0), Value::of_int(5)).is_int());
}

TEST(NumbersRealDivide, ErrorsAndRange) {
  EXPECT_EQ(error_of([] { num_divide(Value::of_int(1), Value::of_int(0)); }), kDivisionByZero);
  // 0/0 is an error as well, so the test for a zero divisor has to come before the shortcut for a
  // zero dividend.
  EXPECT_EQ(error_of([] { num_divide(Value::of_int(0), Value::of_int(0)); }), kDivisionByZero);
  EXPECT_EQ(error_of([] { num_divide(num("1E38"), num("1E-10")); }), kTooBig);
  // The quotient, 1E-60, is below the range and becomes integer 0, as an underflowing product
  // does.
  EXPECT_TRUE(num_divide(num("1E-30"), num("1E30")).is_int());
}

// Scaling by a power of two stands in for * and / by one: the same bits,
// overflow and underflow at every exponent of either operand.
TEST(NumbersRealScale, AgreesWithMultiplyAndDivideByPowersOfTwo) {
  const uint32_t mantissas[] = {0x80000000u, 0x80000001u, 0xC90FDAA2u, 0xFFFFFFFFu};
  // The exponents are counted in int because a uint8_t could never pass 0xFF and the loop would
  // not end. The first operand takes every fifth exponent and the second every one, 416160
  // comparisons with signs and directions.
  for (const uint32_t m : mantissas)
    for (int ea = 1; ea <= 0xFF; ea += 5)
      for (int eb = 1; eb <= 0xFF; ++eb)
        for (const int signs : {0, 1, 2, 3}) {
          // Bit 0 of signs makes a negative and bit 1 makes b negative, which covers the four
          // combinations.
          const Real a{m, uint8_t(ea), (signs & 1) != 0};
          const Real b{0x80000000u, uint8_t(eb), (signs & 2) != 0};
          for (const bool up : {true, false}) {
            const auto reference = [&] { return up ? multiply_reals(a, b) : divide_reals(a, b); };
            // The outcomes are compared first, as an error number or a negative value for none.
            // The bits are compared only when there was no error, since calling reference again
            // would otherwise throw.
            const int error = error_of(reference);
            ASSERT_EQ(error_of([&] { scale_real(a, b, up); }), error) << ea << " " << eb << " " << up;
            if (error < 0) {
              ASSERT_EQ(scale_real(a, b, up).bits, reference().bits) << ea << " " << eb << " " << up;
            }
          }
        }
}

// The quotient truncates toward zero and the remainder takes the sign of the dividend, so that
// quotient * b + remainder gives a back: -7 is -3 * 2 - 1. INT32_MIN DIV -1 would be 2^31, which
// does not fit, and yields INT32_MIN with remainder 0. The plain C++ / and % are undefined for
// that pair.
TEST(NumbersIntegerDivide, DivAndModSigns) {
  struct Case {
    int32_t a, b, quotient, remainder;
  } cases[] = {{7, 2, 3, 1},     {-7, 2, -3, -1},  {7, -2, -3, 1},  {-7, -2, 3, -1},
               {6, 3, 2, 0},     {1, 5, 0, 1},     {INT32_MIN, -1, INT32_MIN, 0},
               {INT32_MIN, 1, INT32_MIN, 0},       {INT32_MAX, INT32_MIN, 0, INT32_MAX}};
  for (const Case& c : cases) {
    EXPECT_EQ(int_div(c.a, c.b), c.quotient) << c.a << " DIV " << c.b;
    EXPECT_EQ(int_mod(c.a, c.b), c.remainder) << c.a << " MOD " << c.b;
  }
  EXPECT_EQ(error_of([] { int_div(7, 0); }), kDivisionByZero);
  EXPECT_EQ(error_of([] { int_mod(7, 0); }), kDivisionByZero);
}

// An integer base with an integer exponent of 0 or more stays an integer until it overflows, as
// 2^31 does. A real operand or a negative exponent makes the result real, so 2^2.0 is 4.0 and 1^-1
// is 1.0. A negative base is accepted with a real exponent that is whole.
TEST(NumbersPower, IntegerAndRealExponents) {
  struct Case {
    const char* base;
    const char* exponent;
    const char* result;
    Value::Kind kind;
  } cases[] = {
      {"2", "10", "1024", Value::Integer},
      {"0", "0", "1", Value::Integer},
      {"7", "1", "7", Value::Integer},
      {"-3", "3", "-27", Value::Integer},
      {"2", "31", "2147483648", Value::RealNumber},
      {"2", "2.0", "4.0", Value::RealNumber},
      {"-2", "2.0", "4.0", Value::RealNumber},
      {"2", "-1", "0.5", Value::RealNumber},
      {"1", "-1", "1.0", Value::RealNumber},
      {"1.5", "2", "2.25", Value::RealNumber},
  };
  for (const Case& c : cases) {
    Value r = power(num(c.base), num(c.exponent));
    // The kind is checked apart from the bytes so that a failure shows at once whether an integer
    // or a real came back.
    EXPECT_EQ(r.kind, c.kind) << c.base << "^" << c.exponent;
    EXPECT_EQ(bytes_of(r), bytes_of(num(c.result))) << c.base << "^" << c.exponent;
  }
  // Gives the same bytes as 1/10 in the division test.
  EXPECT_EQ(bytes_of(power(Value::of_int(10), Value::of_int(-1))),
            (Bytes{0xCD, 0xCC, 0xCC, 0x4C, 0x7C}));
  // 2^40 continues in reals after the first overflow, exactly.
  EXPECT_EQ(bytes_of(power(Value::of_int(2), Value::of_int(40))), (Bytes{0, 0, 0, 0, 0xA8}));
  // The exponent is not whole, so this is compared as a printed figure and not by its bits.
  EXPECT_FIGURE(power(Value::of_int(2), num("0.5")), "1.41421356285");
}

TEST(NumbersPower, Errors) {
  // 0^-1 is reported as a division by zero, not as a range error.
  EXPECT_EQ(error_of([] { power(Value::of_int(0), Value::of_int(-1)); }), kDivisionByZero);
  EXPECT_EQ(error_of([] { power(num("-8"), num_divide(Value::of_int(1), Value::of_int(3))); }),
            kLogRange);
  // For an exponent that is not whole, zero and negative bases fail with the logarithm's error.
  EXPECT_EQ(error_of([] { power(Value::of_int(0), num("0.5")); }), kLogRange);
  // 10^40.5 fails with the exponential's range error, whereas 10^39 below, with a whole exponent,
  // gives the kTooBig of multiplication.
  EXPECT_EQ(error_of([] { power(Value::of_int(10), num("40.5")); }), kExpRange);
  EXPECT_EQ(error_of([] { power(Value::of_int(10), Value::of_int(39)); }), kTooBig);
}

// The order is -1, 0 or 1. Between two negatives the larger magnitude is the lesser, so -0.25 is
// above -0.5. Integers and reals compare by value, so -1.0 equals -1, and 2^31 as a real is above
// 2147483647 though they differ by only one.
TEST(NumbersCompare, IntegersRealsAndZero) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"-0.25", "-0.5", 1}, {"-0.5", "-0.25", -1}, {"0.5", "0.25", 1}, {"1.5", "1.5", 0},
      {"0", "-1E-30", 1},   {"0", "1E-30", -1},    {"-1.0", "-1", 0},  {"3", "2.5", 1},
      {"2147483648", "2147483647", 1}, {"-3.0", "2.0", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(num_compare(num(c.a), num(c.b)), c.order) << c.a << " vs " << c.b;
  EXPECT_EQ(num_compare(Value::of_int(INT32_MIN), Value::of_int(0)), -1);
  // Negating the integer -2^31 leaves it below zero, unlike num_subtract from 0, which moves to
  // reals and gives +2^31.
  EXPECT_EQ(num_compare(num_negate(Value::of_int(INT32_MIN)), Value::of_int(0)), -1);
}

}  // namespace
}  // namespace zrk::test
