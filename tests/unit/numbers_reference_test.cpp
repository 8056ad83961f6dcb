// The real arithmetic, the numeric operators, SQR, INT, the conversions and
// the 5-byte memory form against the frozen copy in numbers_reference.cpp:
// every corner operand against every other, then seeded random operands
// weighted towards the corners. Results must agree bit for bit, errors by
// number.
#include <functional>
#include <random>
#include <vector>

#include "expr/eval.h"
#include "expr/mathfn.h"
#include "expr/operators.h"
#include "memory/variables.h"
#include "tests/unit/interp_fixture.h"
#include "tests/unit/numbers_fixture.h"
#include "tests/unit/numbers_reference.h"

namespace zrk::test {
namespace {

#ifdef NDEBUG
constexpr int kRounds = 2000000;
#else
constexpr int kRounds = 100000;  // the sanitizer build is some twenty times slower
#endif

// What one call came to: a value or an error number. value counts only while error is -1; after an
// error it is still the default one.
struct Outcome {
  int error;  // -1: none
  Value value;
};

template <typename F>
Outcome outcome_of(F&& f) {
  Outcome o{-1, Value{}};
  o.error = error_of([&] { o.value = f(); });
  return o;
}

// Two errors agree by number alone. Two results must agree in kind first, so integer 1 and real
// 1.0 are a disagreement although the numbers are equal.
bool same(const Outcome& x, const Outcome& y) {
  if (x.error != y.error) return false;
  if (x.error != -1) return true;
  const Value& a = x.value;
  const Value& b = y.value;
  if (a.kind != b.kind) return false;
  if (a.is_int()) return a.integer == b.integer;
  // The fields are compared one by one, so padding bytes in the structs cannot matter.
  return a.real.mantissa == b.real.mantissa && a.real.exponent == b.real.exponent &&
         a.real.negative == b.real.negative;
}

std::string describe(const Value& v) {
  char text[48];
  if (v.is_int()) {
    std::snprintf(text, sizeof text, "int %d", v.integer);
  } else {
    // Shows the raw fields, as a decimal could hide a wrong last bit: 1.0 comes out as +80000000
    // e80.
    std::snprintf(text, sizeof text, "%c%08X e%02X", v.real.negative ? '-' : '+', v.real.mantissa,
                  v.real.exponent);
  }
  return text;
}

std::string describe(const Outcome& o) {
  return o.error == -1 ? describe(o.value) : "error " + std::to_string(o.error);
}

// Counts disagreements of one operation, reporting the first few.
class Tally {
 public:
  explicit Tally(const char* name) : name_(name) {}
  // The verdict falls here, with the full count, so a tally must live in the scope of the running
  // test.
  ~Tally() { EXPECT_EQ(failures_, 0) << name_ << " disagreements"; }

  // operands() names the operands, for a report.
  template <typename Text, typename Live, typename Frozen>
  void check(Text operands, Live live, Frozen frozen) {
    // operands is called only for a reported disagreement, so the usual agreeing case spends
    // nothing on building text.
    Outcome got = outcome_of(live);
    Outcome expected = outcome_of(frozen);
    // The count goes up only when the outcomes differ and goes on after the fifth: eight
    // disagreements print five reports, then the destructor shows 8.
    if (!same(got, expected) && ++failures_ <= 5)
      ADD_FAILURE() << name_ << " " << operands() << ": expected " << describe(expected) << ", got "
                    << describe(got);
  }

 private:
  const char* name_;
  int failures_ = 0;
};

Value real_of(uint32_t mantissa, uint8_t exponent, bool negative) {
  return Value::of_real(Real{mantissa | 0x80000000u, exponent, negative});
}

// Numbers at the corners: zero, signs, the exponent limits, mantissas that
// carry when rounded, the integer limits and reals next to 2^31.
std::vector<Value> corner_numbers() {
  std::vector<Value> v;
  // 46341 is the first integer whose square, 2147488281, passes INT32_MAX, so multiplying it by
  // itself overflows 32 bits.
  for (int32_t i : {0, 1, -1, 2, 3, 4, 5, 10, -7, 0x7FFF, 0x10000, 1 << 30, INT32_MAX,
                    INT32_MAX - 1, INT32_MIN, INT32_MIN + 1, 46341, -46341, 65535})
    v.push_back(Value::of_int(i));
  // 14 exponents, 8 mantissas and both signs make 224 reals. Exponent 0x9F with mantissa
  // 0x80000000 is 2^31, so 0x9E and 0xA0 lie on either side of the integer limit.
  for (uint8_t e : {1, 2, 3, 0x30, 0x7E, 0x7F, 0x80, 0x81, 0x9E, 0x9F, 0xA0, 0xC0, 0xFE, 0xFF})
    for (uint32_t m : {0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xC0000000u, 0xAAAAAAAAu,
                       0x80008000u, 0xFFFF8000u})
      for (bool negative : {false, true}) v.push_back(real_of(m, e, negative));
  return v;
}

// Random numbers weighted towards the corners.
class Numbers {
 public:
  // Each test passes its own fixed seed, so a failing operand pair turns up again on the next run.
  explicit Numbers(uint32_t seed) : rng_(seed) {}

  // Four draws in eight give a corner pattern and the other four any normalized mantissa. Every
  // path sets the top bit.
  uint32_t mantissa() {
    switch (rng_() % 8) {
      case 0: return 0x80000000u | (rng_() & 0xFF);
      case 1: return 0xFFFFFFFFu - (rng_() & 0xFF);
      case 2: return 0x80000000u | (rng_() & 0xFFFF0000u);
      case 3: return 0x80000000u | (rng_() & 0xFFFF0000u) | 0x8000u;
      default: return 0x80000000u | rng_();
    }
  }
  // Never 0: the ranges are 1 to 4, 0xFC to 0xFF, 0x9C to 0xA1 and, for five draws in eight, 0x58
  // to 0xA8 around the exponent of 1.0.
  uint8_t exponent() {
    switch (rng_() % 8) {
      case 0: return uint8_t(1 + rng_() % 4);
      case 1: return uint8_t(0xFF - rng_() % 4);
      case 2: return uint8_t(0x9C + rng_() % 6);  // around 2^31
      default: return uint8_t(0x80 - 40 + rng_() % 81);
    }
  }
  Real real() { return Real{mantissa(), exponent(), (rng_() & 1) != 0}; }
  int32_t integer() {
    switch (rng_() % 4) {
      case 0: return int32_t(rng_() % 201) - 100;
      // Gives the 64 lowest or the 64 highest integers; 63 + (INT32_MAX - 63) is just INT32_MAX,
      // so the sum cannot overflow.
      case 1: return int32_t(rng_() % 64) + (rng_() & 1 ? INT32_MIN : INT32_MAX - 63);
      default: return int32_t(rng_());
    }
  }
  Value number() {
    if (rng_() % 4 == 0) return Value::of_int(integer());
    return Value::of_real(real());
  }
  // b related to a: often the same exponent or near it, sometimes the same
  // mantissa or one bit away (cancellation, ties, the guard word in play).
  Real partner(const Real& a) {
    Real b = real();
    switch (rng_() % 4) {
      case 0: break;
      case 1: b.exponent = clamp(a.exponent + int(rng_() % 3) - 1); break;
      // Up to 50 apart, which is more than the 32 bits of a mantissa, so the smaller operand can
      // drop out of a sum altogether.
      default: b.exponent = clamp(a.exponent + int(rng_() % 101) - 50); break;
    }
    // In one round of eight the mantissa is a's: unchanged in a quarter of these, otherwise with
    // one of its low 20 bits flipped. The signs stay independent, so both adding and subtracting
    // meet cancellation.
    if (rng_() % 8 == 0) b.mantissa = a.mantissa ^ (rng_() % 4 == 0 ? 0 : 1u << (rng_() % 20));
    b.mantissa |= 0x80000000u;
    return b;
  }
  // Apart from the quarter that are integers, a real gets a related partner; an integer has no
  // exponent to start from and gets an unrelated real.
  Value partner(const Value& a) {
    if (rng_() % 4 == 0) return Value::of_int(integer());
    return Value::of_real(a.is_real() ? partner(a.real) : real());
  }
  uint32_t bits() { return rng_(); }

 private:
  // Works on int before narrowing: 0xFF + 50 is 305 and becomes 255, where a plain cast would wrap
  // to 49. 0 is kept out as well.
  static uint8_t clamp(int e) { return uint8_t(e < 1 ? 1 : e > 255 ? 255 : e); }
  std::mt19937 rng_;
};

std::string pair_text(const Value& a, const Value& b) { return describe(a) + ", " + describe(b); }

// Every real operation on a and b (both reals).
struct RealTallies {
  Tally add{"real_add"}, subtract{"real_subtract"}, multiply{"real_multiply"},
      divide{"real_divide"}, compare{"real_compare"};

  void check(const Real& a, const Real& b) {
    auto text = [&] { return pair_text(Value::of_real(a), Value::of_real(b)); };
    add.check(
        text, [&] { return real_add(a, b); }, [&] { return reference::real_add(a, b); });
    subtract.check(
        text, [&] { return real_subtract(a, b); }, [&] { return reference::real_subtract(a, b); });
    multiply.check(
        text, [&] { return real_multiply(a, b); }, [&] { return reference::real_multiply(a, b); });
    divide.check(
        text, [&] { return real_divide(a, b); }, [&] { return reference::real_divide(a, b); });
    // Wrapped as an integer to fit Outcome. The exact return value has to match, not just its
    // sign.
    compare.check(
        text, [&] { return Value::of_int(real_compare(a, b)); },
        [&] { return Value::of_int(reference::real_compare(a, b)); });
  }
};

TEST(NumbersAgainstReference, RealOperations) {
  RealTallies tallies;
  const std::vector<Value> corners = corner_numbers();
  for (const Value& a : corners)
    for (const Value& b : corners)
      if (a.is_real() && b.is_real()) tallies.check(a.real, b.real);
  Numbers numbers(1);
  for (int i = 0; i < kRounds; ++i) {
    const Real a = numbers.real();
    tallies.check(a, numbers.partner(a));
  }
}

// Every numeric operation and operator on two numbers of either form.
class OperatorTallies {
 public:
  explicit OperatorTallies(Interp& in) : in_(in) {}

  // every_code: each operator code too (most codes on reals raise errors,
  // which are slow, and only convert the operands).
  void check(const Value& a, const Value& b, bool every_code) {
    auto text = [&] { return pair_text(a, b); };
    add_.check(
        text, [&] { return num_add(a, b); }, [&] { return reference::num_add(a, b); });
    subtract_.check(
        text, [&] { return num_subtract(a, b); }, [&] { return reference::num_subtract(a, b); });
    multiply_.check(
        text, [&] { return num_multiply(a, b); }, [&] { return reference::num_multiply(a, b); });
    divide_.check(
        text, [&] { return num_divide(a, b); }, [&] { return reference::num_divide(a, b); });
    compare_.check(
        text, [&] { return Value::of_int(num_compare(a, b)); },
        [&] { return Value::of_int(reference::num_compare(a, b)); });
    negate_.check([&] { return describe(a); }, [&] { return num_negate(a); },
                  [&] { return reference::num_negate(a); });
    for (int code = 0; code < 16; ++code) {
      if (!every_code && code != kOpAdd && code != kOpSubtract && code != kOpMultiply &&
          code != kOpDivide && code != kOpLess)
        continue;
      // All codes share one tally and so one limit of five reports; the text therefore carries the
      // code.
      operators_.check([&] { return "code " + std::to_string(code) + ": " + text(); },
                       [&] { return apply_operator(in_, code, a, b); },
                       [&] { return reference::apply_operator(code, a, b); });
    }
  }

 private:
  Interp& in_;
  Tally add_{"num_add"}, subtract_{"num_subtract"}, multiply_{"num_multiply"},
      divide_{"num_divide"}, compare_{"num_compare"}, negate_{"num_negate"},
      operators_{"apply_operator"};
};

// googletest wants one fixture class per suite name, so tests that need the interpreter cannot
// join the plain TEST suite above.
class NumbersAgainstReferenceTest : public InterpTest {};

TEST_F(NumbersAgainstReferenceTest, NumericOperators) {
  OperatorTallies tallies(in);
  const std::vector<Value> corners = corner_numbers();
  for (const Value& a : corners)
    for (const Value& b : corners) tallies.check(a, b, true);
  Numbers numbers(2);
  for (int i = 0; i < kRounds; ++i) {
    const Value a = numbers.number();
    tallies.check(a, numbers.partner(a), i % 16 == 0);
  }
}

TEST(NumbersAgainstReference, FunctionsAndConversions) {
  Tally sqr{"SQR"}, int_fn{"INT"}, to_int{"to_integer"}, to_real_int{"to_real"};
  auto check = [&](const Value& x) {
    auto text = [&] { return describe(x); };
    sqr.check(
        text, [&] { return fn_sqr(x); }, [&] { return reference::fn_sqr(x); });
    int_fn.check(
        text, [&] { return fn_int(x); }, [&] { return reference::fn_int(x); });
    to_int.check(
        text, [&] { return Value::of_int(to_integer(x)); },
        [&] { return Value::of_int(reference::to_integer(x)); });
    to_real_int.check(
        text, [&] { return to_real(x); }, [&] { return reference::to_real(x); });
  };
  for (const Value& x : corner_numbers()) check(x);
  Numbers numbers(3);
  for (int i = 0; i < kRounds; ++i) {
    Value x = numbers.number();
    // Drops the sign of seven reals in eight; the eighth keeps its own, so the negative side of
    // INT and to_integer is still drawn. Integers keep their sign.
    if (x.is_real() && i % 8 != 0) x.real.negative = false;  // mostly roots that exist
    check(x);
  }
}

class MemoryFormAgainstReferenceTest : public InterpTest {
 protected:
  static constexpr uint16_t kVar = 0x3000;

  std::string bytes_at(uint16_t at) {
    std::string s;
    // The cast wraps each address at 64 KB: from 0xFFFE the bytes come from 0xFFFE, 0xFFFF, 0, 1
    // and 2.
    for (uint16_t i = 0; i < 5; ++i) s += char(in.ws[uint16_t(at + i)]);
    return s;
  }
};

// Every 5-byte pattern unpacks, and every number packs, as before; a real
// variable's load and store are the same bytes, also where they wrap at &FFFF.
TEST_F(MemoryFormAgainstReferenceTest, PackUnpackLoadStore) {
  Tally unpack{"unpack_real"}, load{"load_value"};
  int pack_failures = 0, store_failures = 0;
  Numbers numbers(4);
  std::vector<Value> values = corner_numbers();
  for (int i = 0; i < kRounds; ++i) {
    uint8_t b[5];
    const uint32_t low = numbers.bits();
    std::memcpy(b, &low, 4);
    // A zero fifth byte would come up once in 256 by chance; this makes it better than one in
    // four, with the other four bytes still random.
    b[4] = uint8_t(numbers.bits() % 4 == 0 ? 0 : numbers.bits());
    auto text = [&] { return "bytes " + std::to_string(low) + " " + std::to_string(b[4]); };
    unpack.check(
        text, [&] { return unpack_real(b); }, [&] { return reference::unpack_real(b); });
    // Every 64th round takes an address from 0xFFFB to 0xFFFF. Round 0 ends exactly at 0xFFFF, and
    // round 64 starts there and wraps after one byte.
    const uint16_t at = i % 64 == 0 ? uint16_t(0xFFFB + i % 5) : kVar;
    for (uint16_t k = 0; k < 5; ++k) in.ws[uint16_t(at + k)] = b[k];
    load.check(
        text,
        [&] {
          return load_value(in, VarRef{at, kTypeReal});
        },
        [&] { return reference::unpack_real(b); });
    values.push_back(i % 2 ? numbers.number() : Value::of_real(numbers.real()));
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    uint8_t expected[5], got[5];
    reference::pack_real(v, expected);
    pack_real(v, got);
    if (std::memcmp(expected, got, 5) != 0 && ++pack_failures <= 5)
      ADD_FAILURE() << "pack_real " << describe(v);
    const uint16_t at = i % 64 == 0 ? uint16_t(0xFFFB + i % 5) : kVar;
    store_number(in, VarRef{at, kTypeReal}, v);
    // The length is given because the packed bytes may contain zeros, which would end a plain
    // string early.
    if (bytes_at(at) != std::string(reinterpret_cast<char*>(expected), 5) && ++store_failures <= 5)
      ADD_FAILURE() << "store_number " << describe(v) << " at " << at;
  }
  EXPECT_EQ(pack_failures, 0);
  EXPECT_EQ(store_failures, 0);
}

}  // namespace
}  // namespace zrk::test
