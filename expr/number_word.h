// A number in one 64-bit word, the form the numeric steps keep in a
// register: a real's fields where they lie in Real (mantissa in bits 0-31,
// exponent 32-39, sign 40), or, with exponent 0, an integer in bits 0-31.
// Zero is the word 0. The low six bytes are a pending number's bytes.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

struct NumberWord {
  uint64_t bits;
};

inline NumberWord word_of_int(int32_t i) { return {uint32_t(i)}; }
inline NumberWord word_of_real(Real r) {
  return {r.mantissa | uint64_t(r.exponent) << 32 | uint64_t(r.negative) << 40};
}
inline uint8_t word_exponent(NumberWord w) { return uint8_t(w.bits >> 32); }
inline bool word_is_int(NumberWord w) { return (w.bits & 0xFF00000000ull) == 0; }
inline int32_t word_int(NumberWord w) { return int32_t(uint32_t(w.bits)); }
inline Real word_real(NumberWord w) {
  return Real{uint32_t(w.bits), word_exponent(w), ((w.bits >> 40) & 1) != 0};
}

inline NumberWord word_of(const Value& v) {
  return v.is_int() ? word_of_int(v.integer) : word_of_real(v.real);
}
inline Value value_of(NumberWord w) {
  return word_is_int(w) ? Value::of_int(word_int(w)) : Value::of_words(Value::RealNumber, w.bits);
}
// A real operation's result: a real, or the integer 0.
inline Value value_of_real_result(NumberWord w) {
  return Value::of_words(w.bits != 0 ? Value::RealNumber : Value::Integer, w.bits);
}

// A real variable's five bytes (the sign in bit 31 of the first four).
inline NumberWord word_of_memory(uint32_t low, uint8_t exponent) {
  if (exponent == 0) return {low};
  return {(low | 0x80000000u) | uint64_t(exponent) << 32 | uint64_t(low >> 31) << 40};
}
inline uint64_t memory_of_word(NumberWord w) {
  if (word_is_int(w)) return uint32_t(w.bits);
  return (w.bits & 0xFF7FFFFFFFull) | ((w.bits >> 40) & 1) << 31;
}

}  // namespace zrk
