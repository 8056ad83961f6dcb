// Pseudo-variables, constants and the numeric built-ins of the function
// table: each is entered with in.ptr just after its token.
#pragma once
#include "core/value.h"
#include "expr/eval.h"

namespace zrk {

struct Interp;

Value page_function(Interp& in);
Value top_function(Interp& in);     // the TO token directly followed by P
Value lomem_function(Interp& in);
Value himem_function(Interp& in);
Value err_function(Interp& in);
Value erl_function(Interp& in);
Value count_function(Interp& in);
Value true_function(Interp& in);
Value false_function(Interp& in);
Value not_function(Interp& in);
Value pi_function(Interp& in);
Value rnd_function(Interp& in);     // RND and RND(n)

// A numeric function of one factor: SIN, SQR, ABS, ...
template <Value (*F)(const Value&)>
Value numeric_function(Interp& in) {
  return F(eval_factor_numeric(in));
}

}  // namespace zrk
