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
#include "expr/number_word.h"
#include "memory/strings.h"

namespace zrk {

constexpr uint16_t kPendingNumberSize = 6;

// Six bytes at the top of the segment, or wrapping.
void put_pending_wrapping(Interp& in, uint16_t at, uint64_t bytes);

// A pending number's six bytes at `at`, without moving sp: the integer or
// mantissa, the exponent (0 for an integer), the sign; the number word's
// low six bytes.
[[gnu::always_inline]] inline void put_pending_word(Interp& in, uint16_t at, NumberWord w) {
  if (uint16_t(at - 2) <= 0xFFF8) [[likely]] return in.ws.store48(at, w.bits);
  put_pending_wrapping(in, at, w.bits);
}
[[gnu::always_inline]] inline void put_pending_int(Interp& in, uint16_t at, int32_t v) {
  put_pending_word(in, at, word_of_int(v));
}
[[gnu::always_inline]] inline void put_pending_number(Interp& in, uint16_t at, const Value& v) {
  put_pending_word(in, at, word_of(v));
}
// The number put_pending_word left at `at`, read back whole (pop_number
// reads the same from those bytes: bits 41-47 of a word are clear).
[[gnu::always_inline]] inline NumberWord pending_word(const Interp& in, uint16_t at) {
  if (at <= 0xFFF8) [[likely]] {
    uint64_t bytes;
    std::memcpy(&bytes, in.ws.data() + at, 8);
    return {bytes & 0xFFFFFFFFFFFFull};
  }
  return {in.dword(at) | uint64_t(in.word(uint16_t(at + 4))) << 32};
}

inline void push_number(Interp& in, const Value& v) {
  in.sp = uint16_t(in.sp - kPendingNumberSize);
  put_pending_number(in, in.sp, v);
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

[[gnu::always_inline]] inline void push_pending_string(Interp& in, const Value& s, uint8_t code = 0) {
  const uint16_t top = uint16_t(in.sp - 2 - s.str_len);
  copy_bytes(in, uint16_t(top + 2), s.str_addr, s.str_len);
  // The header: length, then code.
  if (top != 0xFFFF) [[likely]] {
    in.ws.store16(top, uint16_t(s.str_len | code << 8));
  } else {
    in.ws[top] = s.str_len;
    in.ws[uint16_t(top + 1)] = code;
  }
  in.sp = top;
}

// Pops the pending string. Its value is its bytes where they lie, just
// under the stack pointer, to be copied before anything is pushed again.
inline Value pop_pending(Interp& in) {
  const Value s = Value::of_string(uint16_t(in.sp + 2), in.ws[in.sp]);
  in.sp = uint16_t(in.sp + 2 + s.str_len);
  return s;
}

// Bytes [from, from + n) of s as the string in the accumulator.
[[gnu::always_inline]] inline Value slice_to_accumulator(Interp& in, const Value& s, uint8_t from, uint8_t n) {
  copy_bytes(in, kAccumulator, uint16_t(s.str_addr + from), n);
  return Value::of_string(kAccumulator, n);
}

// A string that was held where it lies, or else (held not a string) the one popped.
inline Value held_or_popped(Interp& in, const Value& held) {
  return held.is_string() ? held : pop_pending(in);
}

inline Value pop_pending_string(Interp& in) {
  const Value s = pop_pending(in);
  return slice_to_accumulator(in, s, 0, s.str_len);
}

// A string need not wait on the stack while the text from p is evaluated
// when it lies in the variable heap (above the fixed cells), and that text,
// to the end of its statement, calls no FN, USR or EVAL: nothing else in
// an expression writes there. The decoded forms ask once, with `read` set
// to the bytes the answer depends on.
bool runs_no_program(const Workspace& ws, uint16_t p, uint16_t* read = nullptr);
inline bool lies_in_heap(const Interp& in, const Value& s) {
  const uint32_t lomem = in.word(cell::lomem);
  return s.str_addr >= cell::fkey_area && s.str_addr >= lomem &&
         uint32_t(s.str_addr) + s.str_len <= in.word(cell::free_ptr);
}
inline bool holds_in_place(Interp& in, const Value& s, uint16_t p) {
  return lies_in_heap(in, s) && runs_no_program(in.ws, p);
}

// left + right in the accumulator: the right string moves up to follow
// where the left one goes, then the left one is copied in front.
[[gnu::always_inline]] inline Value join(Interp& in, const Value& left, const Value& right) {
  if (!right.is_string()) raise_error(kTypeMismatch);
  if (left.str_len + right.str_len > 255) raise_error(kStringTooLong);
  copy_bytes(in, uint16_t(kAccumulator + left.str_len), right.str_addr, right.str_len);
  copy_bytes(in, kAccumulator, left.str_addr, left.str_len);
  return Value::of_string(kAccumulator, uint8_t(left.str_len + right.str_len));
}

// The left string pushed with code kOpAdd, then the right operand read.
inline Value finish_concatenation(Interp& in, const Value& right) {
  return join(in, pop_pending(in), right);
}

}  // namespace zrk
