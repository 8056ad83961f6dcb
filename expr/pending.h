// Operands waiting on the control stack while the right operand of a binary
// operator (or a function's next argument) is read. A number: six bytes
// (integer or mantissa, exponent byte with 0 for an integer, sign) under
// the stack pointer. A string: its bytes under a two-byte header (length,
// operator code) at the stack pointer.
#pragma once
#include <cstdint>
#include <cstring>
#include "core/errors.h"
#include "core/interp.h"
#include "core/value.h"
#include "memory/strings.h"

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

inline void push_pending_string(Interp& in, const Value& s, uint8_t code = 0) {
  const uint16_t top = uint16_t(in.sp - 2 - s.str_len);
  copy_bytes(in, uint16_t(top + 2), s.str_addr, s.str_len);
  in.ws[top] = s.str_len;
  in.ws[uint16_t(top + 1)] = code;
  in.sp = top;
}

inline uint8_t pending_length(const Interp& in) { return in.ws[in.sp]; }

// Pops the pending string; its bytes [from, from + n) become the string in
// the accumulator.
inline Value pop_pending_slice(Interp& in, uint8_t from, uint8_t n) {
  const uint16_t bytes = uint16_t(in.sp + 2);
  copy_bytes(in, kAccumulator, uint16_t(bytes + from), n);
  in.sp = uint16_t(bytes + pending_length(in));
  return Value::of_string(kAccumulator, n);
}

inline Value pop_pending_string(Interp& in) { return pop_pending_slice(in, 0, pending_length(in)); }

// The left string pushed with code kOpAdd, then the right operand read: the
// right string moves up in the accumulator and the left one goes in front.
inline Value finish_concatenation(Interp& in, const Value& right) {
  if (!right.is_string()) raise_error(kTypeMismatch);
  const uint8_t left = pending_length(in);
  if (left + right.str_len > 255) raise_error(kStringTooLong);
  copy_bytes(in, uint16_t(kAccumulator + left), right.str_addr, right.str_len);
  copy_bytes(in, kAccumulator, uint16_t(in.sp + 2), left);
  in.sp = uint16_t(in.sp + 2 + left);
  return Value::of_string(kAccumulator, uint8_t(left + right.str_len));
}

}  // namespace zrk
