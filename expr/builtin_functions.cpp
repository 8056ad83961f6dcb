/*
 * Most of these read one workspace cell and return it as an integer. NOT, and RND with a bracket,
 * also evaluate a factor from in.ptr, while TOP first steps over its own P.
 */
#include "expr/builtin_functions.h"

#include "core/errors.h"
#include "core/interp.h"
#include "expr/eval.h"
#include "expr/mathfn.h"

namespace zrk {

namespace {
// A 16-bit cell cannot hold 65536, so a stored 0 stands for it.
Value word_or_65536(uint16_t w) { return Value::of_int(w == 0 ? 0x10000 : w); }
}  // namespace

Value page_function(Interp& in) { return Value::of_int(in.word(cell::page)); }

Value top_function(Interp& in) {
  if (in.ws[in.ptr] != 'P') raise_error(kSyntaxError);
  ++in.ptr;
  return word_or_65536(in.word(cell::top));
}

Value lomem_function(Interp& in) { return Value::of_int(in.word(cell::lomem)); }
Value himem_function(Interp& in) { return word_or_65536(in.word(cell::himem)); }
Value err_function(Interp& in) { return Value::of_int(in.ws[cell::err]); }
Value erl_function(Interp& in) { return Value::of_int(in.word(cell::erl)); }
Value count_function(Interp& in) { return Value::of_int(in.ws[cell::count]); }
Value true_function(Interp&) { return Value::of_int(-1); }
Value false_function(Interp&) { return Value::of_int(0); }
// Bitwise, so NOT -1 is 0 but NOT 1 is -2, which still counts as nonzero.
Value not_function(Interp& in) { return Value::of_int(~eval_factor_integer(in)); }
Value pi_function(Interp&) { return fn_pi(); }

Value rnd_function(Interp& in) {
  uint8_t* seed = in.ws.overwrite(cell::rnd_seed, 5);
  // The bracket is looked at but not stepped over, since eval_factor_integer starts from it.
  if (in.ws[in.ptr] != '(') return rnd_plain(seed);
  return rnd_argument(seed, eval_factor_integer(in));
}


}  // namespace zrk
