// The expression evaluator: recursive descent over the tokenized text at
// in.ptr, pending operands on the control stack, no allocation.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

struct Interp;

Value eval_expression(Interp& in);
Value eval_numeric(Interp& in);
int32_t eval_integer(Interp& in);
Value eval_string(Interp& in);
Value eval_factor(Interp& in);
Value eval_factor_numeric(Interp& in);
int32_t eval_factor_integer(Interp& in);
Value eval_factor_string(Interp& in);
Value apply_operator(Interp& in, int code, const Value& a, const Value& b);

// A string operand waiting on the control stack: its bytes under a
// two-byte header (length, operator code) at the new stack pointer.
void push_pending_string(Interp& in, const Value& s, uint8_t code = 0);
// Copies the string on top of the stack into the string accumulator and pops it.
Value pop_pending_string(Interp& in);

}  // namespace zrk
