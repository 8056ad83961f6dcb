/*
 * Computes the mathematical functions and the random numbers from rounded real operations. The
 * transcendental functions follow one plan: bring the argument into a small range, evaluate a
 * polynomial there with evaluate_series, then undo the reduction. A zero is held as an integer
 * Value, so the tests with is_int after to_real are tests for zero. The random functions keep
 * their whole state in the caller's seed bytes.
 */
#include "expr/mathfn.h"

#include <cmath>

#include "core/errors.h"
#include "expr/arith.h"
#include "expr/real_ops.h"

namespace zrk {

namespace {

// A real constant written as its 5 bytes in memory order.
struct Packed {
  Real real;
  // A stored mantissa has its leading 1 replaced by the sign, so the constructor puts that bit
  // back and keeps the sign apart. kOne and kMinusOne differ in this bit alone. A mantissa of 2^31
  // with exponent &80 is 1, and each exponent step doubles the value.
  constexpr Packed(const uint8_t (&b)[5])
      : real{uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3] | 0x80) << 24,
             b[4], (b[3] & 0x80) != 0} {}
  Value value() const { return Value::of_real(real); }
};

constexpr Packed kOne{{0x00, 0x00, 0x00, 0x00, 0x80}};
constexpr Packed kMinusOne{{0x00, 0x00, 0x00, 0x80, 0x80}};
constexpr Packed kQuarterPi{{0xA2, 0xDA, 0x0F, 0x49, 0x7F}};
constexpr Packed kHalfPi{{0xA2, 0xDA, 0x0F, 0x49, 0x80}};
constexpr Packed kPi{{0xA2, 0xDA, 0x0F, 0x49, 0x81}};
constexpr Packed kLn2{{0xF8, 0x17, 0x72, 0x31, 0x7F}};
constexpr Packed kDegreesPerRadian{{0xD3, 0xE0, 0x2E, 0x65, 0x85}};
constexpr Packed kInverseLn10{{0xA9, 0xD8, 0x5B, 0x5E, 0x7E}};
constexpr uint32_t kSqrt2Mantissa = 0xB504F333u;
constexpr Packed kTanEighthPi{{0xD0, 0xCC, 0x13, 0x54, 0x7E}};
constexpr Packed kTanThreeEighthsPi{{0x9A, 0x79, 0x82, 0x1A, 0x81}};

// Reduction constants: 48-bit mantissa (bit 47 set) and exponent byte.
struct Wide {
  uint64_t mantissa;
  uint8_t exponent;
};
constexpr Wide kWideQuarterPi{0xC90FDAA22169ull, 0x7F};
constexpr Wide kWideLn2{0xB17217F7D1CFull, 0x7F};

// Series tables: the last entry is the first after c0 with exponent byte &80 or more.
constexpr Packed kSinSeries[] = {{{0xB7, 0xA8, 0x11, 0x36, 0x6D}}, {{0x26, 0xDE, 0x05, 0xD0, 0x73}},
                                 {{0xC0, 0x80, 0x88, 0x08, 0x79}}, {{0x9D, 0xAA, 0xAA, 0xAA, 0x7D}},
                                 {{0x00, 0x00, 0x00, 0x00, 0x80}}};
constexpr Packed kCosSeries[] = {{{0x71, 0xD5, 0x78, 0x4C, 0x70}}, {{0xAF, 0x94, 0x03, 0xB6, 0x76}},
                                 {{0xC8, 0x9C, 0xAA, 0x2A, 0x7B}}, {{0xDD, 0xFF, 0xFF, 0xFF, 0x7E}},
                                 {{0x00, 0x00, 0x00, 0x00, 0x80}}};
constexpr Packed kExpSeries[] = {{{0x72, 0x40, 0x2E, 0x94, 0x73}}, {{0x65, 0x6F, 0x4F, 0x2E, 0x76}},
                                 {{0x37, 0x6D, 0x02, 0x88, 0x79}}, {{0x12, 0xE5, 0xA0, 0x2A, 0x7B}},
                                 {{0x14, 0x4F, 0xAA, 0xAA, 0x7D}}, {{0x56, 0xFD, 0xFF, 0x7F, 0x7E}},
                                 {{0xFE, 0xFF, 0xFF, 0xFF, 0x7F}}, {{0x00, 0x00, 0x00, 0x00, 0x80}}};
constexpr Packed kLnSeries[] = {{{0x48, 0xCC, 0xFB, 0x74, 0x7D}}, {{0xAF, 0xAE, 0xFF, 0x11, 0x7E}},
                                {{0x8C, 0xD9, 0xCD, 0x4C, 0x7E}}, {{0xE3, 0xA9, 0xAA, 0x2A, 0x7F}},
                                {{0x00, 0x00, 0x00, 0x00, 0x81}}};
constexpr Packed kAtnSeries[] = {{{0x35, 0xF3, 0xD8, 0x37, 0x7B}}, {{0x91, 0x6B, 0xB9, 0xAA, 0x7C}},
                                 {{0xDE, 0x41, 0x97, 0x61, 0x7C}}, {{0x7B, 0x9D, 0x37, 0x92, 0x7D}},
                                 {{0x5A, 0x2A, 0xCC, 0x4C, 0x7D}}, {{0x5C, 0xA9, 0xAA, 0xAA, 0x7E}},
                                 {{0x00, 0x00, 0x00, 0x00, 0x80}}};

// (((c0*t + c1)*t + c2)*t + ...)*t + cn, each step a rounded real operation.
Value evaluate_series(const Packed* table, const Value& t) {
  Value result = num_multiply(table[0].value(), t);
  for (const Packed* c = table + 1;; ++c) {
    result = num_add(result, c->value());
    // The exponent is the only end mark: a table without such an entry would be read past its end,
    // and an earlier coefficient this large would cut the series short.
    if (c->real.exponent >= 0x80) return result;
    result = num_multiply(result, t);
  }
}

struct Reduction {
  uint8_t quotient;  // low 7 bits exact; bit 7 set once the quotient reaches 128
  Value remainder;
};

// Exact x = q*C + r for a positive real (or 0) x and a 48-bit constant C.
Reduction reduce_by_constant(const Value& x, const Wide& c) {
  // An exponent below the constant's means x < C, so the quotient is 0 and x itself the remainder.
  if (x.is_int() || x.real.exponent < c.exponent) return {0, x};
  // Long division of x's mantissa (16 zero bits appended) by C, producing
  // Ex - Ec + 1 quotient bits; after the first, 16 at a time (r < C < 2^48).
  uint64_t r = uint64_t(x.real.mantissa) << 16;
  // Both mantissas have bit 47 set, so x's is less than twice C's and this first bit is 0 or 1.
  uint32_t q = r >= c.mantissa ? 1 : 0;
  if (q) r -= c.mantissa;
  bool large = false;
  for (int remaining = x.real.exponent - c.exponent; remaining > 0;) {
    int chunk = remaining < 16 ? remaining : 16;
    remaining -= chunk;
    uint64_t wide = r << chunk;
    uint64_t bits = (uint64_t(q) << chunk) | (wide / c.mantissa);
    r = wide % c.mantissa;
    // Only seven bits are carried on, so passing 127 has to be remembered: a quotient of 256 comes
    // back as 128, its low bits still right for the octant and its top bit showing that it is
    // large.
    if (bits >= 128) large = true;
    q = uint32_t(bits & 0x7F);
  }
  uint8_t quotient = uint8_t(q | (large ? 0x80 : 0));
  if (r == 0) return {quotient, Value::of_int(0)};
  // r is below 2^48, so at least 16 leading zeros are certain and the shift is not negative.
  int shift = __builtin_clzll(r) - 16;  // bring bit 47 up
  int exponent = c.exponent - shift;
  // A remainder too small for the exponent byte becomes 0.
  if (exponent <= 0) return {quotient, Value::of_int(0)};
  r <<= shift;
  return {quotient, Value::of_real(Real{uint32_t(r >> 16), uint8_t(exponent), false})};
}

Value absolute(const Value& real_or_zero) {
  if (real_or_zero.is_int()) return real_or_zero;
  Value v = real_or_zero;
  v.real.negative = false;
  return v;
}

bool is_negative(const Value& v) { return v.is_int() ? v.integer < 0 : v.real.negative; }

Value sin_or_cos(const Value& x, bool cosine) {
  Value v = to_real(x);
  // Exponent &97 means a magnitude of 2^23 = 8388608 or more.
  if (v.is_real() && v.real.exponent >= 0x97) raise_error(kAccuracyLost);
  // q counts eighths of a turn. For SIN 2, q is 2 and r about 0.4292; octant 2 takes the cosine
  // series, and cos 0.4292 = 0.9093 is sin 2.
  Reduction red = reduce_by_constant(absolute(v), kWideQuarterPi);
  uint8_t q = red.quotient;
  if (cosine) {
    // cos x = sin(x + pi/2), two octants further on; the sign of x does not matter to a cosine.
    q = uint8_t(q + 2);
  } else if (is_negative(v)) {
    // Half a turn is four octants and negates a sine, just as a negative argument does.
    q ^= 4;
  }
  Value r = red.remainder;
  // Odd octants are measured back from their far end, which keeps the series argument between 0
  // and pi/4.
  if (q & 1) r = num_add(num_negate(r), kQuarterPi.value());
  Value t = num_multiply(r, r);
  Value result = ((q & 3) == 1 || (q & 3) == 2) ? evaluate_series(kCosSeries, t)
                                                 : num_multiply(r, evaluate_series(kSinSeries, t));
  if ((q & 4) && !(result.is_int() && result.integer == 0)) result = num_negate(result);
  return result;
}

}  // namespace

Value fn_sqr(const Value& x) { return value_of(sqr_of(word_of(x))); }

Value fn_ln(const Value& x) {
  Value v = to_real(x);
  if (v.is_int() || v.real.negative) raise_error(kLogRange);
  int n = v.real.exponent - 0x80;
  Real reduced = v.real;
  // x is split into m * 2^n with m between about 0.707 and 1.414, so z stays small. For 3 = 1.5 *
  // 2 the mantissa is above the limit, so m = 0.75 and n = 2: 2 * 0.6931 - 0.2877 = 1.0986.
  if (reduced.mantissa < kSqrt2Mantissa) {
    reduced.exponent = 0x80;
  } else {
    reduced.exponent = 0x7F;
    ++n;
  }
  Value xr = Value::of_real(reduced);
  Value z = num_divide(num_add(xr, kMinusOne.value()), num_add(xr, kOne.value()));
  Value u = num_multiply(z, evaluate_series(kLnSeries, num_multiply(z, z)));
  if (n == 0) return u;
  Value scaled = num_multiply(to_real(n < 0 ? -n : n), kLn2.value());
  if (n < 0) scaled = num_negate(scaled);
  return num_add(scaled, u);
}

Value fn_log(const Value& x) { return num_multiply(fn_ln(x), kInverseLn10.value()); }

// With |x| = q * ln 2 + r the series gives p = e^-r, so a negative x needs p and a positive one
// 1/p. For 1, q is 1, r about 0.3069 and p 0.7358; 1/p = 1.3591 doubled is 2.7183.
Value fn_exp(const Value& x) {
  Value v = to_real(x);
  bool negative = is_negative(v);
  Reduction red = reduce_by_constant(absolute(v), kWideLn2);
  if (red.quotient >= 128) {
    if (negative) return Value::of_int(0);
    raise_error(kExpRange);
  }
  Value p = evaluate_series(kExpSeries, red.remainder);
  Value result = negative ? p : num_divide(kOne.value(), p);
  if (result.is_int()) return result;
  // Multiplying by a power of two changes the exponent alone, but the sum must fit 1 to &FF: above
  // that is an error, below it the result is 0.
  int exponent = result.real.exponent + (negative ? -int(red.quotient) : int(red.quotient));
  if (exponent > 0xFF) raise_error(kTooBig);
  if (exponent <= 0) return Value::of_int(0);
  result.real.exponent = uint8_t(exponent);
  return result;
}

Value fn_sin(const Value& x) { return sin_or_cos(x, false); }
Value fn_cos(const Value& x) { return sin_or_cos(x, true); }

Value fn_tan(const Value& x) {
  Value c = fn_cos(x);
  Value s = fn_sin(x);
  return num_divide(s, c);
}

Value fn_atn(const Value& x) {
  Value v = to_real(x);
  bool negative = is_negative(v);
  Value a = absolute(v);
  Value w;
  int adjustment;  // 0, 1 (pi/4) or 2 (pi/2)
  // Each range maps a to a w no larger in size than tan(pi/8), about 0.414. For a = 2 the middle
  // range gives w = 1/3, and 0.3217 + pi/4 = 1.1071.
  if (num_compare(a, kTanEighthPi.value()) < 0) {
    w = a;
    adjustment = 0;
  } else if (num_compare(a, kTanThreeEighthsPi.value()) < 0) {
    w = num_divide(num_add(a, kMinusOne.value()), num_add(a, kOne.value()));
    adjustment = 1;
  } else {
    w = num_divide(kOne.value(), a);
    adjustment = 2;
  }
  Value u = num_multiply(w, evaluate_series(kAtnSeries, num_multiply(w, w)));
  if (adjustment == 1) u = num_add(u, kQuarterPi.value());
  if (adjustment == 2) u = num_add(num_negate(u), kHalfPi.value());
  return negative ? num_negate(u) : u;
}

Value fn_asn(const Value& x) {
  Value v = to_real(x);
  Value s = fn_sqr(num_add(kOne.value(), num_negate(num_multiply(v, v))));
  // A zero root means that v is 1 or -1, where the division below would have a zero divisor.
  if (s.is_int()) return is_negative(v) ? num_negate(kHalfPi.value()) : kHalfPi.value();
  return fn_atn(num_divide(v, s));
}

Value fn_acs(const Value& x) { return num_add(num_negate(fn_asn(x)), kHalfPi.value()); }

Value fn_rad(const Value& x) { return num_divide(to_real(x), kDegreesPerRadian.value()); }
Value fn_deg(const Value& x) { return num_multiply(to_real(x), kDegreesPerRadian.value()); }

Value fn_int(const Value& x) {
  if (x.is_int()) return x;
  // Exponent &9F means 2^31 or more in magnitude.
  if (x.real.exponent >= 0x9F) raise_error(kTooBig);
  bool lost;
  uint32_t m = truncated_magnitude(x.real, lost);
  // Truncation goes towards zero, so a negative number with a lost fraction needs one more: -2.5
  // gives m = 2, then 3, and the result is -3.
  if (x.real.negative && lost) ++m;
  return Value::of_int(int32_t(x.real.negative ? 0u - m : m));
}

Value fn_abs(const Value& x) {
  if (x.is_int()) return Value::of_int(x.integer < 0 ? int32_t(0u - uint32_t(x.integer)) : x.integer);
  return absolute(x);
}

Value fn_sgn(const Value& x) {
  if (x.is_int()) return Value::of_int(x.integer < 0 ? -1 : (x.integer > 0 ? 1 : 0));
  // A real is not zero, so its sign decides alone.
  return Value::of_int(x.real.negative ? -1 : 1);
}

Value fn_pi() { return kPi.value(); }

namespace {

uint32_t seed_word(const uint8_t seed[5]) {
  return uint32_t(seed[0]) | uint32_t(seed[1]) << 8 | uint32_t(seed[2]) << 16 | uint32_t(seed[3]) << 24;
}

void set_seed_word(uint8_t seed[5], uint32_t w) {
  for (int i = 0; i < 4; ++i) seed[i] = uint8_t(w >> (8 * i));
}

// One step of the 33-bit shift register (W in bytes 0-3, B in bit 0 of byte 4).
uint32_t rnd_step(uint8_t seed[5]) {
  uint32_t w = seed_word(seed);
  uint32_t c = seed[4] & 1;
  // Thirty-two shifts replace every bit of W in one step. A state with W and B both 0 would stay
  // 0.
  for (int i = 0; i < 32; ++i) {
    uint32_t out = w >> 31;
    w = (w << 1) | c;
    c = out ^ ((w >> 19) & 1);
  }
  set_seed_word(seed, w);
  // The other seven bits of byte 4 are kept as they were.
  seed[4] = uint8_t((seed[4] & 0xFE) | c);
  return w;
}

// The fraction of the state: W with its halves swapped, over 2^32.
Value rnd_fraction(const uint8_t seed[5]) {
  uint32_t w = seed_word(seed);
  // Exponent &9F would make the word a whole number; 32 less divides it by 2^32, giving a fraction
  // from 0 to below 1.
  return normalised_real((w << 16) | (w >> 16), 0x9F - 32, false);
}

}  // namespace

Value rnd_plain(uint8_t seed[5]) { return Value::of_int(int32_t(rnd_step(seed))); }

Value rnd_argument(uint8_t seed[5], int32_t n) {
  // A negative n reseeds the register and is returned itself.
  if (n < 0) {
    set_seed_word(seed, uint32_t(n));
    seed[4] = 1;
    return Value::of_int(n);
  }
  // No step is taken for 0, so the last fraction is repeated.
  if (n == 0) return rnd_fraction(seed);
  rnd_step(seed);
  Value f = rnd_fraction(seed);
  if (n == 1) return f;
  // F <= 1 - 2^-32 keeps n * F below n after rounding, so this is at most n.
  return Value::of_int(to_integer(num_multiply(to_real(n), f)) + 1);
}

}  // namespace zrk
