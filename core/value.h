// Value: the result of every evaluation.
#pragma once
#include <cassert>
#include <cstdint>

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

  static Value of_int(int32_t i) { Value v{}; v.kind = Integer; v.integer = i; return v; }
  static Value of_real(Real r) {
    assert(r.exponent != 0 && (r.mantissa & 0x80000000u));  // a real is never zero
    Value v{}; v.kind = RealNumber; v.real = r; return v;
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

// Memory format: 5 bytes, mantissa LSB first, sign in bit 7 of byte 3,
// exponent in byte 4; exponent byte 0 holds an integer in bytes 0-3.
void pack_real(const Value& number, uint8_t out[5]);
Value unpack_real(const uint8_t in[5]);

Value to_real(int32_t i);             // exact; 0 stays the integer 0
// The real magnitude * 2^(exponent - &9F), normalised exactly (exponent is
// that of a mantissa with bit 31 set); a magnitude of 0 gives the integer 0.
Value normalised_real(uint32_t magnitude, int exponent, bool negative);
Value to_real(const Value& number);   // Integer -> real, real unchanged
int32_t to_integer(const Value& number);  // truncates; error 20 "Too big"
// |r| shifted right to exponent &9F (bits below the point dropped, `lost`
// set when any was 1); exponents above &9F are the caller's to reject.
uint32_t truncated_magnitude(const Real& r, bool& lost);

}  // namespace zrk
