// GOTO, GOSUB, RETURN, ON ... GOTO/GOSUB/PROC and IF ... THEN ... ELSE.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

// Continues at the start of line n; "No such line" unless it exists.
Next goto_line(Interp& in, uint16_t n);

Next statement_goto(Interp& in);
Next statement_gosub(Interp& in);
Next statement_return(Interp& in);
Next statement_on(Interp& in);
Next statement_if(Interp& in);
// IF after its condition, with in.ptr after it.
Next if_branch(Interp& in, bool taken);

}  // namespace zrk
