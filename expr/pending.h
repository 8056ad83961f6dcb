// Numbers waiting on the control stack while the right operand of a binary
// operator is read: six bytes (integer or mantissa, exponent byte with 0
// for an integer, sign) under the stack pointer.
#pragma once
#include <cstdint>
#include <cstring>
#include "core/interp.h"
#include "core/value.h"

namespace zrk {

constexpr uint16_t kPendingNumberSize = 6;

inline void push_number(Interp& in, const Value& v) {
  in.sp = uint16_t(in.sp - kPendingNumberSize);
  const uint64_t bytes = v.is_int() ? uint64_t(uint32_t(v.integer))
                                    : v.real.mantissa | uint64_t(v.real.exponent) << 32 |
                                          uint64_t(v.real.negative ? 1 : 0) << 40;
  in.ws.store_small(in.sp, reinterpret_cast<const uint8_t*>(&bytes), kPendingNumberSize);
}

// Pops into v, field by field (v is the evaluator's running operand).
inline void pop_number(Interp& in, Value& v) {
  uint16_t p = in.sp;
  in.sp = uint16_t(in.sp + kPendingNumberSize);
  uint32_t bits = in.dword(p);
  uint8_t exponent = in.ws[p + 4];
  if (exponent == 0) {
    v.kind = Value::Integer;
    v.integer = int32_t(bits);
  } else {
    v.kind = Value::RealNumber;
    v.real.mantissa = bits;
    v.real.exponent = exponent;
    v.real.negative = in.ws[p + 5] != 0;
  }
}

}  // namespace zrk
