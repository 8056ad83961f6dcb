// Error trapping: ON ERROR, ON ERROR LOCAL and ON ERROR OFF.
#pragma once
#include "core/interp.h"

namespace zrk {

// ON ERROR ...: in.ptr just after the ERROR token (the ON statement has
// consumed ON and ERROR).
Next on_error_statement(Interp& in);

}  // namespace zrk
