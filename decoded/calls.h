// Decoded PROC and FN calls, LOCAL, ENDPROC and "=": the same stores in the
// same order as the handlers make them from the text.
#pragma once
#include "core/value.h"

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

struct Node;
struct Run;
struct Statement;

// A FN call node: with its definition the call is made here, else through
// the function handler from the text.
Value fn_call(Run& r, const Node& n);

// The statements; each returns how the statement loop goes on (StatementEnd).
int run_proc(Run& r, const Statement& s);
int run_fn_return(Run& r, const Statement& s);
int run_local(Interp& in, const Statement& s);
int run_endproc(Interp& in, const Statement& s);

}  // namespace zrk::decoded
