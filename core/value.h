// Value: the result of every evaluation.
#pragma once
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
  static Value of_real(Real r) { Value v{}; v.kind = RealNumber; v.real = r; return v; }
  static Value of_string(uint16_t addr, uint8_t len) {
    Value v{}; v.kind = String; v.str_addr = addr; v.str_len = len; return v;
  }
  bool is_int() const { return kind == Integer; }
  bool is_real() const { return kind == RealNumber; }
  bool is_string() const { return kind == String; }
  bool is_number() const { return kind != String; }
};

static_assert(sizeof(Value) == 16);

}  // namespace zrk
