// String functions of the function table: each is entered with in.ptr just
// after its token and builds its result in the string accumulator.
#pragma once
#include <cstdint>
#include "core/value.h"
#include "expr/pending.h"

namespace zrk {

struct Interp;

Value left_function(Interp& in);     // LEFT$(s, n)
Value right_function(Interp& in);    // RIGHT$(s, n)
Value mid_function(Interp& in);      // MID$(s, p [, n])
Value instr_function(Interp& in);    // INSTR(a, b [, p])
Value string_function(Interp& in);   // STRING$(n, s)
Value chr_function(Interp& in);      // CHR$ n
Value asc_function(Interp& in);      // ASC s
Value len_function(Interp& in);      // LEN s
Value str_function(Interp& in);      // STR$ x, STR$~ x
Value val_function(Interp& in);      // VAL s
Value eval_function(Interp& in);     // EVAL s

// Their results from arguments already read. LEFT$, RIGHT$ and MID$ copy
// only the result's bytes of s (held where it lies, or popped from the
// stack: pop_pending) into the accumulator.
[[gnu::always_inline]] inline Value left_of(Interp& in, const Value& s, uint8_t n) {
  return slice_to_accumulator(in, s, 0, n < s.str_len ? n : s.str_len);
}
[[gnu::always_inline]] inline Value right_of(Interp& in, const Value& s, uint8_t n) {
  return n < s.str_len ? slice_to_accumulator(in, s, uint8_t(s.str_len - n), n) : left_of(in, s, n);
}
// MID$(s, p, n); n = 255 for MID$(s, p).
[[gnu::always_inline]] inline Value mid_of(Interp& in, const Value& s, uint8_t p, uint8_t n = 255) {
  const uint8_t from = p == 0 ? 0 : p - 1 >= s.str_len ? s.str_len : uint8_t(p - 1);
  const uint8_t rest = uint8_t(s.str_len - from);
  return slice_to_accumulator(in, s, from, n < rest ? n : rest);
}
// INSTR of the pending string (popped) and b from position start (0-based).
Value instr_of_pending(Interp& in, const Value& b, uint16_t start);
Value string_of(Interp& in, uint8_t m, Value s);    // STRING$(m, s)
Value str_of(Interp& in, const Value& v, bool hex);  // STR$ v, STR$~ v
Value val_of(Interp& in, const Value& s);            // VAL s
inline Value chr_of(Interp& in, int32_t code) {
  in.ws[cell::string_accumulator] = uint8_t(code);
  return Value::of_string(cell::string_accumulator, 1);
}
inline Value asc_of(const Interp& in, const Value& s) {
  return Value::of_int(s.str_len == 0 ? -1 : in.ws[s.str_addr]);
}

}  // namespace zrk
