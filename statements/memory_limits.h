// WIDTH and the memory-pointer assignments PAGE=, LOMEM= and HIMEM=.
#pragma once
#include "core/interp.h"

namespace zrk {

Next statement_width(Interp& in);
Next statement_page(Interp& in);
Next statement_lomem(Interp& in);
Next statement_himem(Interp& in);

}  // namespace zrk
