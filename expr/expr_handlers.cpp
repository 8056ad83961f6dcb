/*
 * Binds the one-byte codes of the built-in functions, from 0x90 to 0xC4, to their handlers in the
 * given interpreter. Handlers come in two kinds: functions named directly, and instances of the
 * numeric_function template, each built around one function from mathfn.h that takes a Value and
 * returns a Value. The table has gaps, and codes such as 0x91 and 0x96 get no handler here.
 */
#include "core/install.h"
#include "expr/builtin_functions.h"
#include "expr/mathfn.h"
#include "expr/string_functions.h"

namespace zrk {

// Each code appears once, in ascending order, so no line overrides another; keep new entries
// unique.
void install_expr_handlers(Interp& in) {
  set_function(in, 0x90, page_function);
  set_function(in, 0x92, lomem_function);
  set_function(in, 0x93, himem_function);
  set_function(in, 0x94, numeric_function<fn_abs>);
  set_function(in, 0x95, numeric_function<fn_acs>);
  set_function(in, 0x97, asc_function);
  set_function(in, 0x98, numeric_function<fn_asn>);
  set_function(in, 0x99, numeric_function<fn_atn>);
  set_function(in, 0x9B, numeric_function<fn_cos>);
  set_function(in, 0x9C, count_function);
  set_function(in, 0x9D, numeric_function<fn_deg>);
  set_function(in, 0x9E, erl_function);
  set_function(in, 0x9F, err_function);
  set_function(in, 0xA0, eval_function);
  set_function(in, 0xA1, numeric_function<fn_exp>);
  set_function(in, 0xA3, false_function);
  set_function(in, 0xA4, fn_function);
  set_function(in, 0xA7, instr_function);
  set_function(in, 0xA8, numeric_function<fn_int>);
  set_function(in, 0xA9, len_function);
  set_function(in, 0xAA, numeric_function<fn_ln>);
  set_function(in, 0xAB, numeric_function<fn_log>);
  set_function(in, 0xAC, not_function);
  // fn_pi takes no argument, so it doesn't fit the numeric_function pattern used for the
  // one-argument functions.
  set_function(in, 0xAF, pi_function);
  set_function(in, 0xB2, numeric_function<fn_rad>);
  set_function(in, 0xB3, rnd_function);
  set_function(in, 0xB4, numeric_function<fn_sgn>);
  set_function(in, 0xB5, numeric_function<fn_sin>);
  set_function(in, 0xB6, numeric_function<fn_sqr>);
  set_function(in, 0xB7, numeric_function<fn_tan>);
  set_function(in, 0xB8, top_function);
  set_function(in, 0xB9, true_function);
  set_function(in, 0xBB, val_function);
  set_function(in, 0xBD, chr_function);
  set_function(in, 0xC0, left_function);
  set_function(in, 0xC1, mid_function);
  set_function(in, 0xC2, right_function);
  set_function(in, 0xC3, str_function);
  set_function(in, 0xC4, string_function);
}

}  // namespace zrk
