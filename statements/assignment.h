// Assignment.
#pragma once
#include "core/interp.h"

namespace zrk {

// LET, explicit (token &E9) and implied (a statement that starts with a
// name or an indirection operator).
Next let_statement(Interp& in);

}  // namespace zrk
