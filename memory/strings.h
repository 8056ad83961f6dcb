// String storage: the string accumulator, CR-ended strings at an address
// ($) and string variables (4-byte descriptor, text in the heap).
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/value.h"
#include "memory/variables.h"

namespace zrk {

constexpr uint16_t kAccumulator = cell::string_accumulator;

// A copy that wraps at the end of the segment, byte by byte.
void copy_wrapping(Interp& in, uint16_t to, uint16_t from, uint16_t n);

// Copies n bytes inside the workspace as memmove does, addresses wrapping:
// one block store when neither range wraps.
[[gnu::always_inline]] inline void copy_bytes(Interp& in, uint16_t to, uint16_t from, uint16_t n) {
  if (n == 0 || to == from) return;
  if (uint32_t(to) + n <= 0x10000 && uint32_t(from) + n <= 0x10000) [[likely]]
    in.ws.write(to, in.ws.data() + from, n);
  else
    copy_wrapping(in, to, from, n);
}

// n bytes from the host (a decoded literal) as the string in the accumulator.
inline Value bytes_to_accumulator(Interp& in, const uint8_t* bytes, uint8_t n) {
  if (n != 0) in.ws.write(kAccumulator, bytes, n);
  return Value::of_string(kAccumulator, n);
}

// A string variable's value: its text where it lies in the heap.
inline Value load_string_var(const Interp& in, uint16_t descriptor) {
  return Value::of_string(in.word(uint16_t(descriptor + string_desc::text)),
                          in.ws[descriptor + string_desc::length]);
}

// A string variable's text too short for n bytes moves or grows at the top of the heap.
void store_growing(Interp& in, uint16_t descriptor, const Value& s);

// Assignment to a string variable: within its capacity, the length and one copy.
[[gnu::always_inline]] inline void store_string_var(Interp& in, uint16_t descriptor, const Value& s) {
  const uint8_t capacity = in.ws[descriptor + string_desc::capacity];
  if (s.str_len > capacity) return store_growing(in, descriptor, s);
  in.ws[descriptor + string_desc::length] = s.str_len;
  copy_bytes(in, in.word(uint16_t(descriptor + string_desc::text)), s.str_addr, s.str_len);
}

// Assignment to a string reference (&80 or &81).
void store_string(Interp& in, VarRef ref, const Value& s);
void store_string_from_accumulator(Interp& in, VarRef ref, uint8_t length);

// The bytes at addr up to a CR (at most 255), copied into the accumulator.
Value read_cr_string(Interp& in, uint16_t addr);
// The string copied to the accumulator with a CR after it.
Value copy_to_accumulator(Interp& in, const Value& s);

}  // namespace zrk
