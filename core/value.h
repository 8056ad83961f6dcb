// Value: the result of every evaluation.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zrk {

// An unpacked 40-bit real. Never zero: a zero result is the integer 0.
struct Real {
  uint32_t mantissa;  // bit 31 always set
  uint8_t exponent;   // biased by 0x80; 1..255
  bool negative;
};

struct Value {
  enum Kind : uint8_t { Integer, RealNumber, String };
  // Laid out in 16 bytes, so that a Value is returned in registers.
  Kind kind;
  uint8_t str_len;    // String: 0..255
  uint16_t str_addr;  // String: workspace offset of the bytes
  int32_t integer;    // Integer
  Real real;          // RealNumber

  // Numbers are put together as the two words they are returned in, every
  // padding byte zero.
  static Value of_words(uint64_t low, uint64_t high) {
    const uint64_t words[2] = {low, high};
    Value v;
    std::memcpy(&v, words, sizeof v);
    return v;
  }
  static Value of_int(int32_t i) { return of_words(uint64_t(uint32_t(i)) << 32 | Integer, 0); }
  static Value of_real(Real r) {
    assert(r.exponent != 0 && (r.mantissa & 0x80000000u));  // a real is never zero
    return of_words(RealNumber,
                    r.mantissa | uint64_t(r.exponent) << 32 | uint64_t(r.negative) << 40);
  }
  static Value of_string(uint16_t addr, uint8_t len) {
    Value v{}; v.kind = String; v.str_addr = addr; v.str_len = len; return v;
  }
  bool is_int() const { return kind == Integer; }
  bool is_real() const { return kind == RealNumber; }
  bool is_string() const { return kind == String; }
  bool is_number() const { return kind != String; }
};

static_assert(sizeof(Value) == 16);
static_assert(offsetof(Value, integer) == 4 && offsetof(Value, real) == 8 &&
              offsetof(Real, exponent) == 4 && offsetof(Real, negative) == 5);

// Memory format: 5 bytes, mantissa LSB first, sign in bit 7 of byte 3,
// exponent in byte 4; exponent byte 0 holds an integer in bytes 0-3.
// As two words: `low` is bytes 0-3, `exponent` byte 4.
inline Value unpack_real(uint32_t low, uint8_t exponent) {
  Value v{};
  if (exponent == 0) {
    v.integer = int32_t(low);
  } else {
    v.kind = Value::RealNumber;
    v.real = Real{low | 0x80000000u, exponent, (low >> 31) != 0};
  }
  return v;
}
// Bytes 0-3 of the number's memory form; byte 4 is packed_exponent.
inline uint32_t packed_low(const Value& number) {
  assert(number.is_number());
  if (number.is_int()) return uint32_t(number.integer);
  return (number.real.mantissa & 0x7FFFFFFFu) | uint32_t(number.real.negative) << 31;
}
inline uint8_t packed_exponent(const Value& number) {
  return number.is_int() ? 0 : number.real.exponent;
}
// The five bytes as one little-endian word (bits 40-63 clear).
inline uint64_t packed_real(const Value& number) {
  return packed_low(number) | uint64_t(packed_exponent(number)) << 32;
}
void pack_real(const Value& number, uint8_t out[5]);
Value unpack_real(const uint8_t in[5]);

// The real magnitude * 2^(exponent - &9F), normalised exactly (exponent is
// that of a mantissa with bit 31 set); a magnitude of 0 gives the integer 0.
inline Value normalised_real(uint32_t magnitude, int exponent, bool negative) {
  if (magnitude == 0) return Value::of_int(0);
  int shift = __builtin_clz(magnitude);
  return Value::of_real(Real{magnitude << shift, uint8_t(exponent - shift), negative});
}
// The real of an integer other than 0, exactly.
inline Real nonzero_to_real(int32_t i) {
  assert(i != 0);
  bool negative = i < 0;
  uint32_t magnitude = negative ? 0u - uint32_t(i) : uint32_t(i);
  int shift = __builtin_clz(magnitude);
  return Real{magnitude << shift, uint8_t(0x9F - shift), negative};
}
// Exact; 0 stays the integer 0.
inline Value to_real(int32_t i) {
  return i == 0 ? Value::of_int(0) : Value::of_real(nonzero_to_real(i));
}
// Integer -> real, real unchanged.
inline Value to_real(const Value& number) {
  assert(number.is_number());
  return number.is_int() ? to_real(number.integer) : number;
}
int32_t to_integer(const Value& number);  // truncates; error 20 "Too big"
// |r| shifted right to exponent &9F (bits below the point dropped, `lost`
// set when any was 1); exponents above &9F are the caller's to reject.
inline uint32_t truncated_magnitude(const Real& r, bool& lost) {
  int shift = 0x9F - r.exponent;
  if (shift <= 0) {
    lost = false;
    return r.mantissa;
  }
  if (shift >= 32) {
    lost = r.mantissa != 0;
    return 0;
  }
  lost = (r.mantissa & ((1u << shift) - 1)) != 0;
  return r.mantissa >> shift;
}

}  // namespace zrk
