// PROC and FN calls, parameters and LOCAL.
#pragma once
#include "expr/value.h"

namespace zrk {

struct Interp;

// FN call: in.ptr just after the FN token; returns the function's result.
Value call_function(Interp& in);

}  // namespace zrk
