// FOR ... NEXT and REPEAT ... UNTIL.
#pragma once
#include "core/interp.h"

namespace zrk {

Next statement_for(Interp& in);
Next statement_next(Interp& in);
Next statement_repeat(Interp& in);
Next statement_until(Interp& in);

}  // namespace zrk
