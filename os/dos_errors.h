// DOS error mapping and the critical-error status.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Before each statement: a pending critical DOS error or Escape becomes an error.
void check_critical_and_escape(Interp& in);

}  // namespace zrk
