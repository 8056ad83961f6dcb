/*
 * Finds the target first, then evaluates the right side and stores it.
 */
#include "statements/assignment.h"

#include "core/errors.h"
#include "core/text.h"
#include "expr/eval.h"
#include "memory/variables.h"

namespace zrk {

Next let_statement(Interp& in) {
  VarRef ref{};
  uint16_t link = 0;
  bool array = false;
  RefResult r = variable_ref(in, ref, &link, &array);
  if (r == RefResult::NotVariable) raise_error(kSyntaxError);
  if (r == RefResult::NotFound) {
    if (array) raise_error(kArray);
    // The variable exists before the right side is evaluated, so the expression can already refer
    // to it.
    ref.addr = create_variable(in, link);
  }
  if (peek_char(in) != '=') raise_error(kMistake);
  ++in.ptr;
  Value v = eval_expression(in);
  store_value(in, ref, v);
  return Next::Statement;
}

}  // namespace zrk
