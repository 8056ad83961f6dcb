// INPUT, INPUT LINE and INPUT# (also reached as READ#).
#pragma once
#include "core/interp.h"

namespace zrk {

Next statement_input(Interp& in);
// INPUT#channel {, variable}: in.ptr on the "#".
Next input_from_channel(Interp& in);

}  // namespace zrk
