// Number text: the power-of-ten table, reading literals, formatting under
// @% and hexadecimal.
#include <random>

#include "expr/mathfn.h"
#include "expr/real_power_table.h"

#include "tests/unit/numbers_fixture.h"

namespace zrk::test {
namespace {

TEST(NumbersPowerTable, ExponentBytesAndExactEntries) {
  const uint8_t exponents[kPowersOfTen] = {
      0x80, 0x83, 0x86, 0x89, 0x8D, 0x90, 0x93, 0x97, 0x9A, 0x9D, 0xA1, 0xA4, 0xA7,
      0xAB, 0xAE, 0xB1, 0xB5, 0xB8, 0xBB, 0xBF, 0xC2, 0xC5, 0xC9, 0xCC, 0xCF, 0xD3,
      0xD6, 0xD9, 0xDD, 0xE0, 0xE3, 0xE6, 0xEA, 0xED, 0xF0, 0xF4, 0xF7, 0xFA, 0xFE};
  uint64_t exact = 1;
  for (int n = 0; n < kPowersOfTen; ++n) {
    Value p = power_of_ten(n);
    ASSERT_TRUE(p.is_real());
    EXPECT_EQ(p.real.exponent, exponents[n]) << "10^" << n;
    if (n <= 13) {
      // Exact: the mantissa shifted back gives 10^n with nothing left over.
      int shift = 0x9F - p.real.exponent;
      uint64_t m = p.real.mantissa;
      uint64_t value = shift >= 0 ? m >> shift : m << -shift;
      EXPECT_EQ(value, exact) << "10^" << n;
      if (shift > 0) {
        EXPECT_EQ(m & ((uint64_t(1) << shift) - 1), 0u) << "10^" << n;
      }
      exact *= 10;
    }
  }
  // 10^14 lies exactly halfway between two mantissas; the tie goes to the
  // odd one, as in real rounding.
  EXPECT_EQ(power_of_ten(14).real.mantissa, 0xB5E620F5u);
  EXPECT_EQ(power_of_ten(38).real.mantissa, 0x96769951u);
  EXPECT_EQ(error_of([] { power_of_ten(39); }), kTooBig);
}

TEST(NumbersPowerTable, LookupByExponentByte) {
  struct Case {
    uint8_t j;
    int n;
  } cases[] = {{0x00, 0}, {0x7F, 0}, {0x80, 1}, {0x9B, 9}, {0x9C, 9}, {0x9D, 10}, {0xFD, 38}};
  for (const Case& c : cases) EXPECT_EQ(power_of_ten_above(c.j).n, c.n) << int(c.j);
}

struct Read {
  Value value;
  size_t end;
};

Read read(const char* text) {
  size_t pos = 0;
  Value v = Value::of_int(-999);
  bool ok = read_number(reinterpret_cast<const uint8_t*>(text), std::strlen(text), pos, v);
  EXPECT_TRUE(ok) << text;
  return {v, pos};
}

TEST(NumbersRead, IntegersAndWhereReadingStops) {
  struct Case {
    const char* text;
    int32_t value;
    size_t end;
  } cases[] = {
      {"12", 12, 2},        {"1.", 1, 2},          {"1E0", 1, 3},        {"1E", 1, 2},
      {"1E+", 1, 3},        {"1e2", 1, 1},         {"007", 7, 3},        {"2147483647", INT32_MAX, 10},
      {"12AB", 12, 2},      {"3:", 3, 1},          {"0", 0, 1},          {"0.0", 0, 3},
      {"1E-45", 0, 5},      {"1E-39", 0, 5},       {"0.00E5", 0, 6},     {".", 0, 1},
      {"5E-0", 5, 4},       {"1E-999", 0, 6},
  };
  for (const Case& c : cases) {
    Read r = read(c.text);
    ASSERT_TRUE(r.value.is_int()) << c.text;
    EXPECT_EQ(r.value.integer, c.value) << c.text;
    EXPECT_EQ(r.end, c.end) << c.text;
  }
}

TEST(NumbersRead, Reals) {
  struct Case {
    const char* text;
    Bytes bytes;
    size_t end;
  } cases[] = {
      {"1.0", {0x00, 0x00, 0x00, 0x00, 0x80}, 3},
      {"2147483648", {0x00, 0x00, 0x00, 0x00, 0x9F}, 10},
      {"0.1", {0xCD, 0xCC, 0xCC, 0x4C, 0x7C}, 3},
      {".5", {0x00, 0x00, 0x00, 0x00, 0x7F}, 2},
      {"1E+2", {0x00, 0x00, 0x00, 0x48, 0x86}, 4},
      {"2.5E-1", {0x00, 0x00, 0x00, 0x00, 0x7E}, 6},
      // Digits beyond 32 bits are dropped, not rounded: 9999999990, which
      // the real holds as 9999999988 (a tie, kept odd).
      {"9999999999", {0xFD, 0xF8, 0x02, 0x15, 0xA1}, 10},
      // A fraction digit that no longer fits is dropped and not scaled for.
      {"4294967295.9", {0xFF, 0xFF, 0xFF, 0x7F, 0x9F}, 12},
      {"1E38", {0x51, 0x99, 0x76, 0x16, 0xFE}, 4},
      {"0.000001", {0x06, 0xBD, 0x37, 0x06, 0x6C}, 8},
  };
  for (const Case& c : cases) {
    Read r = read(c.text);
    ASSERT_TRUE(r.value.is_real()) << c.text;
    EXPECT_EQ(r.end, c.end) << c.text;
    EXPECT_EQ(bytes_of(r.value), c.bytes) << c.text;
  }
  EXPECT_EQ(shown(read("9999999999").value), "9.99999999E9");
}

TEST(NumbersRead, OutOfRangeIsTooBig) {
  for (const char* text : {"1E39", "1E038", "1E300", "1E100", "1000000000000000000000000000000000000000", "0E39", "0.0E100"}) {
    size_t pos = 0;
    Value v;
    EXPECT_EQ(error_of([&] { read_number(reinterpret_cast<const uint8_t*>(text), std::strlen(text), pos, v); }),
              kTooBig)
        << text;
  }
}

TEST(NumbersRead, NotANumberLeavesThePosition) {
  for (const char* text : {"", "E5", "-1", "+1", "&FF", " 1"}) {
    size_t pos = 0;
    Value v = Value::of_int(77);
    EXPECT_FALSE(read_number(reinterpret_cast<const uint8_t*>(text), std::strlen(text), pos, v)) << text;
    EXPECT_EQ(pos, 0u);
  }
  // The length bounds the text: "12" of "123".
  size_t pos = 0;
  Value v;
  ASSERT_TRUE(read_number(reinterpret_cast<const uint8_t*>("123"), 2, pos, v));
  EXPECT_EQ(v.integer, 12);
  EXPECT_EQ(pos, 2u);
}

constexpr uint32_t kG9 = 0x0000090A;

uint32_t format_word(int format, int digits) { return uint32_t(format) << 16 | uint32_t(digits) << 8; }

TEST(NumbersFormat, GeneralNineDigits) {
  struct Case {
    Value value;
    const char* text;
  } cases[] = {
      {num_divide(Value::of_int(1), Value::of_int(3)), "0.333333333"},
      {num_divide(Value::of_int(2), Value::of_int(3)), "0.666666667"},
      {num("0.1"), "0.1"},
      {num("0.01"), "1E-2"},
      {num("1E8"), "100000000"},
      {num("1E9"), "1E9"},
      {num("1234567890"), "1.23456789E9"},
      {fn_pi(), "3.14159265"},
      {num("-0.5"), "-0.5"},
      {Value::of_int(0), "0"},
      {num("1E38"), "1E38"},
      {num_add(num("0.1"), num("0.2")), "0.3"},
      {Value::of_int(-2147483647 - 1), "-2.14748365E9"},
      {Value::of_int(123456789), "123456789"},
      {Value::of_int(-7), "-7"},
      {num("1.5"), "1.5"},
      {num("12.375"), "12.375"},
      {num("1E-10"), "1E-10"},
      {num("0.000123"), "1.23E-4"},
      {num_add(num("999999999"), num("0.7")), "1E9"},
      {Value::of_real(Real{0xFFFFFFFFu, 0xFF, false}), "3.40282367E38"},
      {Value::of_real(Real{0x80000000u, 0x01, false}), "5.87747175E-39"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.value, kG9), c.text) << c.text;
  // The times-ten step drops two mantissa bits: LN 2 (0.69314718060) prints
  // from I = 6931471804, so its ninth digit is not rounded up.
  EXPECT_EQ(shown(Value::of_real(Real{0xB17217F8u, 0x7F, false})), "0.69314718");
}

// With ten digits nothing is dropped, so the text shows the scaled integer
// part I itself, including what the scaling lost: v * 10^9 is rounded to a
// quarter and the times-ten step drops two more bits (LN 2 is 0.69314718060,
// 2/3 is 0.66666666674, 2^-40 is 9.0949470177E-13).
TEST(NumbersFormat, TenDigitsShowTheScaledIntegerPart) {
  struct Case {
    const char* what;
    Real real;
    const char* g10;
    const char* g9;
  } cases[] = {
      // Times 10^9, then the times-ten step.
      {"LN 2", {0xB17217F8u, 0x7F, false}, "0.6931471804", "0.69314718"},
      {"2/3", {0xAAAAAAABu, 0x7F, false}, "0.6666666666", "0.666666667"},
      {"0.5", {0x80000000u, 0x7F, false}, "0.5", "0.5"},
      // One multiplication reaches ten digits.
      {"1/3", {0xAAAAAAABu, 0x7E, false}, "0.3333333334", "0.333333333"},
      {"PI", {0xC90FDAA2u, 0x81, false}, "3.141592653", "3.14159265"},
      {"SQR 2", {0xB504F334u, 0x80, false}, "1.414213562", "1.41421356"},
      {"1E-5", {0xA7C5AC47u, 0x6F, false}, "1E-5", "1E-5"},
      {"2^-40", {0x80000000u, 0x58, false}, "9.094947016E-13", "9.09494702E-13"},
      // The smallest exponent takes the clamped lookup, the largest divides.
      {"smallest", {0x80000000u, 0x01, false}, "5.877471754E-39", "5.87747175E-39"},
      {"largest", {0xFFFFFFFFu, 0xFF, false}, "3.402823669E38", "3.40282367E38"},
  };
  for (const Case& c : cases) {
    Value v = Value::of_real(c.real);
    EXPECT_EQ(shown(v, format_word(0, 10)), c.g10) << c.what;
    EXPECT_EQ(shown(v, format_word(0, 0)), c.g10) << c.what;
    EXPECT_EQ(shown(v, kG9), c.g9) << c.what;
  }
  EXPECT_EQ(shown(Value::of_real(Real{0xB17217F8u, 0x7F, false}), format_word(1, 0)), "6.931471804E-1 ");
}

TEST(NumbersFormat, DigitCountsAndLayouts) {
  struct Case {
    int format, digits;
    const char* number;
    const char* text;
  } cases[] = {
      {0, 4, "12345", "1.235E4"},     {0, 4, "99999", "1E5"},         {0, 4, "1234", "1234"},
      {0, 4, "0.5", "0.5"},           {0, 1, "25", "3E1"},            {0, 0, "1234567890", "1234567890"},
      {0, 12, "0.1", "0.1"},          {0, 0, "12345678901", "1.23456789E10"},
      {1, 4, "1", "1.000E0  "},       {1, 4, "1E-10", "1.000E-10"},   {1, 4, "0", "0.000E0  "},
      {1, 4, "123456", "1.235E5  "},  {1, 1, "1.5", "2E0  "},         {1, 0, "1.5", "1.5E0  "},
      {1, 3, "-0.00125", "-1.25E-3 "}, {1, 12, "2", "2.00000000000E0  "},
      {2, 2, "1.5", "1.50"},          {2, 2, "0.05", "0.05"},         {2, 2, "0.001", "0.00"},
      {2, 2, "0.006", "0.01"},        {2, 2, "-0.006", "-0.01"},      {2, 2, "123456789", "1.23456789E8"},
      {2, 2, "99.999", "100.00"},     {2, 2, "0", "0.00"},            {2, 2, "1E-5", "0.00"},
      {2, 0, "1.5", "2"},             {2, 0, "0.3333", "0"},          {2, 3, "1234.5678", "1234.568"},
      {2, 5, "0.000123", "0.00012"},  {2, 9, "0.5", "0.500000000"},   {2, 1, "1E9", "1E9"},
      {2, 2, "12345678", "12345678.00"},
      // Both format bits: digits as F, layout as E.
      {3, 2, "1234.5", "1.2345E3  "}, {3, 2, "0.006", "1.0E-2 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(num(c.number), format_word(c.format, c.digits)), c.text)
        << c.number << " format " << c.format << " digits " << c.digits;
  EXPECT_EQ(shown(num_divide(Value::of_int(1), Value::of_int(3)), format_word(2, 0)), "0");
}

TEST(NumbersFormat, FieldWidthAndFlagBytesDoNotChangeTheText) {
  Value v = num("1.5");
  EXPECT_EQ(shown(v, 0x0002020Au), "1.50");
  EXPECT_EQ(shown(v, 0xFF020200u), "1.50");
}

TEST(NumbersFormat, LongExponentLayoutStaysWithinAString) {
  char text[kNumberTextMax];
  for (int digits : {200, 249, 255}) {
    int n = format_number(num("-1E-30"), format_word(1, digits), text);
    std::string s(text, size_t(n));
    EXPECT_LE(n, kNumberTextMax);
    EXPECT_EQ(s.substr(0, 3), "-1.");
    EXPECT_NE(s.find("E-30"), std::string::npos) << digits;
    if (digits <= 200) {
      EXPECT_EQ(n, 1 + 1 + 1 + (digits - 1) + 4);
    }
  }
}

TEST(NumbersFormat, Hex) {
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {{255, "FF"}, {0, "0"}, {0xABC, "ABC"}, {-1, "FFFFFFFF"}, {-2, "FFFFFFFE"},
               {0x10, "10"}, {INT32_MIN, "80000000"}, {0x0F00000F, "F00000F"}};
  for (const Case& c : cases) {
    char text[8];
    int n = format_hex(c.value, text);
    EXPECT_EQ(std::string(text, size_t(n)), c.text);
  }
  // STR$~ takes reals through to_integer: -2.7 shows FFFFFFFE, 1E10 is too big.
  char text[8];
  EXPECT_EQ(std::string(text, size_t(format_hex(to_integer(num("-2.7")), text))), "FFFFFFFE");
  EXPECT_EQ(error_of([] { to_integer(num("1E10")); }), kTooBig);
}

}  // namespace
}  // namespace zrk::test

namespace zrk::test {
namespace {

// Every layout reads back as a decimal within its rounding of the value,
// over random reals of the whole range: catches digits or exponents out of
// place, which the tables cannot reach everywhere.
TEST(NumbersFormat, RandomValuesReadBackClose) {
  std::mt19937 rng(3405691582u);
  struct Layout {
    uint32_t word;
    int digits;
  } layouts[] = {{format_word(0, 9), 9}, {format_word(1, 6), 6}, {format_word(0, 0), 10},
                 {format_word(1, 0), 10}, {format_word(0, 3), 3}};
  for (int i = 0; i < 20000; ++i) {
    Real r{0x80000000u | uint32_t(rng()), uint8_t(1 + rng() % 255), (rng() & 1) != 0};
    Value v = Value::of_real(r);
    long double exact = std::ldexp(static_cast<long double>(r.mantissa), r.exponent - 159);
    if (r.negative) exact = -exact;
    for (const Layout& layout : layouts) {
      std::string text = shown(v, layout.word);
      long double back = std::strtold(text.c_str(), nullptr);
      long double error = (back - exact) / exact;
      // Half a unit of the last digit, plus a few units of the mantissa's
      // last bit picked up by the scaling.
      long double tolerance = 5 * std::pow(10.0L, -layout.digits) + 3e-9L;
      ASSERT_LT(error < 0 ? -error : error, tolerance)
          << std::hex << r.mantissa << " e" << int(r.exponent) << " shown as " << text;
    }
  }
}

}  // namespace
}  // namespace zrk::test
