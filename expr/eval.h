// The expression evaluator: recursive descent over the tokenized text at
// in.ptr, pending operands on the control stack, no allocation.
#pragma once
#include <cstdint>
#include "core/value.h"
#include "core/workspace.h"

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

// The steps of a binary operation, for the decoded expressions that repeat
// the evaluator's stores exactly.
// (Pending operands and concatenation: expr/pending.h.)
// The left string pushed with the comparison's code, then the right operand read.
Value finish_string_compare(Interp& in, const Value& right, uint8_t code);
// The comparison of two strings (the right one not yet checked to be one): -1 or 0.
Value compare_string_values(Interp& in, const Value& left, const Value& right, uint8_t code);
// Continues a level of binary operators (lowest, and at most highest) after
// its left operand: the loop of the evaluator from in.ptr.
Value eval_level_from(Interp& in, uint8_t lowest, uint8_t highest, Value left);
int compare_strings(Workspace ws, uint16_t a, uint8_t alen, uint16_t b, uint8_t blen);

}  // namespace zrk
