// The channel functions: OPENIN, OPENOUT and OPENUP of a name, and BGET#,
// EOF#, EXT# and PTR# of a channel.
#pragma once
#include "core/interp.h"
#include "core/value.h"

namespace zrk {

// "#" and the channel factor after it ("Missing #" without the "#").
int32_t channel_argument(Interp& in);

Value function_openin(Interp& in);
Value function_openout(Interp& in);
Value function_openup(Interp& in);
Value function_bget(Interp& in);
Value function_eof(Interp& in);  // TRUE at the end of the file
Value function_ext(Interp& in);
Value function_ptr(Interp& in);

}  // namespace zrk
