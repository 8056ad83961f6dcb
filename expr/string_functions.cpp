#include "expr/string_functions.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/text.h"
#include "core/tokenizer.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "expr/number_text.h"
#include "memory/strings.h"

namespace zrk {

namespace {

Value accumulator_string(uint8_t length) { return Value::of_string(kAccumulator, length); }

// The first two arguments of LEFT$(, RIGHT$( and MID$(: the string, held
// where it lies or left pending, and the count or position modulo 256.
struct StringAndCount {
  Value held;  // not a string when the string is pending
  uint8_t count;
};

StringAndCount string_and_count(Interp& in) {
  StringAndCount a{eval_string(in), 0};
  expect_comma(in);
  if (!holds_in_place(in, a.held, in.ptr)) {
    push_pending_string(in, a.held);
    a.held = Value::of_int(0);
  }
  a.count = uint8_t(eval_integer(in));
  return a;
}

}  // namespace

Value left_function(Interp& in) {
  const StringAndCount a = string_and_count(in);
  const Value s = left_of(in, held_or_popped(in, a.held), a.count);
  expect_close_bracket(in);
  return s;
}

Value right_function(Interp& in) {
  const StringAndCount a = string_and_count(in);
  const Value s = right_of(in, held_or_popped(in, a.held), a.count);
  expect_close_bracket(in);
  return s;
}

// The string stays where it is while the count is read.
Value mid_function(Interp& in) {
  const StringAndCount a = string_and_count(in);
  uint8_t n = 255;
  if (peek_char(in) == ',') {
    ++in.ptr;
    n = uint8_t(eval_integer(in));
  }
  const Value s = mid_of(in, held_or_popped(in, a.held), a.count, n);
  expect_close_bracket(in);
  return s;
}

Value instr_function(Interp& in) {
  Value a = eval_string(in);
  expect_comma(in);
  push_pending_string(in, a);
  Value b = eval_string(in);
  uint16_t start = 0;
  if (peek_char(in) == ',') {
    ++in.ptr;
    push_pending_string(in, b);
    uint16_t p = uint16_t(eval_integer(in));
    b = pop_pending_string(in);
    start = p == 0 ? 0 : uint16_t(p - 1);
  }
  expect_close_bracket(in);
  return instr_of_pending(in, b, start);
}

Value instr_of_pending(Interp& in, const Value& b, uint16_t start) {
  // a waits on the stack; b is in the accumulator or a variable.
  uint8_t alen = in.ws[in.sp];
  uint16_t text = uint16_t(in.sp + 2);
  int32_t found = 0;
  if (start < alen && b.str_len != 0 && b.str_len <= alen) {
    // Both texts are read with wrapping addresses: a descriptor may point
    // its text across the end of the workspace.
    const Workspace ws = in.ws;
    uint8_t first = ws[b.str_addr];
    for (uint16_t i = start; i + b.str_len <= alen; ++i) {
      if (ws[text + i] != first) continue;
      uint16_t j = 1;
      while (j < b.str_len && ws[text + i + j] == ws[b.str_addr + j]) ++j;
      if (j == b.str_len) { found = i + 1; break; }
    }
  }
  in.sp = uint16_t(in.sp + 2 + alen);
  return Value::of_int(found);
}

Value string_function(Interp& in) {
  uint8_t m = uint8_t(eval_integer(in));
  expect_comma(in);
  Value s = eval_string(in);
  expect_close_bracket(in);
  return string_of(in, m, s);
}

Value string_of(Interp& in, uint8_t m, Value s) {
  if (m == 0 || s.str_len == 0) return accumulator_string(0);
  if (m * s.str_len > 255) raise_error(kStringTooLong);
  s = copy_to_accumulator(in, s);
  for (int i = 1; i < m; ++i) copy_bytes(in, uint16_t(kAccumulator + i * s.str_len), kAccumulator, s.str_len);
  return accumulator_string(uint8_t(m * s.str_len));
}

Value chr_function(Interp& in) { return chr_of(in, eval_factor_integer(in)); }

Value asc_function(Interp& in) { return asc_of(in, eval_factor_string(in)); }

Value len_function(Interp& in) {
  return Value::of_int(eval_factor_string(in).str_len);
}

Value str_function(Interp& in) {
  bool hex = peek_char(in) == '~';
  if (hex) ++in.ptr;
  return str_of(in, eval_factor_numeric(in), hex);
}

Value str_of(Interp& in, const Value& v, bool hex) {
  char text[256];
  int n;
  if (hex) {
    n = format_hex(v.is_int() ? v.integer : to_integer(v), text);
  } else {
    uint32_t at = in.dword(cell::at_percent);
    // STR$ uses @%'s digits and format only when its top byte is set.
    uint32_t format = (at >> 24) == 0 ? 0x0900u : (at & 0x00FFFF00u);
    n = format_number(v, format, text);
  }
  if (n > 255) n = 255;
  for (int i = 0; i < n; ++i) in.ws[kAccumulator + i] = uint8_t(text[i]);
  return accumulator_string(uint8_t(n));
}

Value val_function(Interp& in) { return val_of(in, eval_factor_string(in)); }

Value val_of(Interp& in, const Value& string) {
  Value s = copy_to_accumulator(in, string);
  uint16_t p = s.str_addr;
  while (in.ws[p] == ' ') ++p;
  bool negative = false;
  if (in.ws[p] == '+' || in.ws[p] == '-') negative = in.ws[p++] == '-';
  size_t pos = p;
  Value v;
  if (!read_number(in.ws.data(), 0x10000, pos, v)) return Value::of_int(0);
  if (!negative) return v;
  if (v.is_int()) return Value::of_int(int32_t(0u - uint32_t(v.integer)));
  v.real.negative = !v.real.negative;
  return v;
}

Value eval_function(Interp& in) {
  copy_to_accumulator(in, eval_factor_string(in));
  tokenize(in, kAccumulator);
  uint16_t length = 1;
  while (length < 256 && in.ws[kAccumulator + length - 1] != kCR) ++length;
  // The text is evaluated from a copy on the control stack, so that the
  // accumulator is free for the expression's own strings.
  uint16_t text = uint16_t(in.sp - length);
  copy_bytes(in, text, kAccumulator, length);
  in.ws[text + length - 1] = kCR;
  in.sp = text;
  uint16_t resume = in.ptr;
  in.ptr = text;
  Value v = eval_expression(in);
  in.ptr = resume;
  in.sp = uint16_t(text + length);
  return v;
}

}  // namespace zrk
