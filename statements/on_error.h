// ON ERROR: setting and clearing the error handler.
#pragma once
#include "core/interp.h"

namespace zrk {

// ON ERROR ..., ON ERROR LOCAL ..., ON ERROR OFF: in.ptr just after the
// ERROR token. Called by the ON statement.
Next on_error_statement(Interp& in);

}  // namespace zrk
