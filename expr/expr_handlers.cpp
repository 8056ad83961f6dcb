/*
 * Connects the expression code to the interpreter: it fills the function table that eval_factor
 * indexes by token, and sets two hooks to the integer evaluators. It has to run before an
 * expression using these functions is evaluated, as an empty slot there raises a syntax error.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "expr/builtin_functions.h"
#include "expr/eval.h"
#include "expr/mathfn.h"
#include "expr/string_functions.h"

namespace zrk {

void install_expr_handlers(Interp& in) {
  // These pointers let code holding only the Interp evaluate an integer expression or factor.
  in.hooks.eval_integer = eval_integer;
  in.hooks.eval_factor_integer = eval_factor_integer;
  set_function(in, tok::kPage, page_function);
  set_function(in, tok::kLomem, lomem_function);
  set_function(in, tok::kHimem, himem_function);
  // The numeric_function template wraps a plain Value to Value function as a handler taking the
  // Interp, so the mathematics needs no knowledge of the program text.
  set_function(in, tok::kAbs, numeric_function<fn_abs>);
  set_function(in, tok::kAcs, numeric_function<fn_acs>);
  set_function(in, tok::kAsc, asc_function);
  set_function(in, tok::kAsn, numeric_function<fn_asn>);
  set_function(in, tok::kAtn, numeric_function<fn_atn>);
  set_function(in, tok::kCos, numeric_function<fn_cos>);
  set_function(in, tok::kCount, count_function);
  set_function(in, tok::kDeg, numeric_function<fn_deg>);
  set_function(in, tok::kErl, erl_function);
  set_function(in, tok::kErr, err_function);
  set_function(in, tok::kEval, eval_function);
  set_function(in, tok::kExp, numeric_function<fn_exp>);
  set_function(in, tok::kFalse, false_function);
  set_function(in, tok::kInstr, instr_function);
  set_function(in, tok::kInt, numeric_function<fn_int>);
  set_function(in, tok::kLen, len_function);
  set_function(in, tok::kLn, numeric_function<fn_ln>);
  set_function(in, tok::kLog, numeric_function<fn_log>);
  set_function(in, tok::kNot, not_function);
  set_function(in, tok::kPi, pi_function);
  set_function(in, tok::kRad, numeric_function<fn_rad>);
  set_function(in, tok::kRnd, rnd_function);
  set_function(in, tok::kSgn, numeric_function<fn_sgn>);
  set_function(in, tok::kSin, numeric_function<fn_sin>);
  set_function(in, tok::kSqr, numeric_function<fn_sqr>);
  set_function(in, tok::kTan, numeric_function<fn_tan>);
  // A TO token met where an operand is expected leads to top_function.
  set_function(in, tok::kTo, top_function);
  set_function(in, tok::kTrue, true_function);
  set_function(in, tok::kVal, val_function);
  // The handlers from here on belong to the tokens of string functions.
  set_function(in, tok::kChrStr, chr_function);
  set_function(in, tok::kLeftStr, left_function);
  set_function(in, tok::kMidStr, mid_function);
  set_function(in, tok::kRightStr, right_function);
  set_function(in, tok::kStrStr, str_function);
  set_function(in, tok::kStringStr, string_function);
}

}  // namespace zrk
