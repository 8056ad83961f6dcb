// Machine code that runs away: after a second of running, an Escape typed
// meanwhile stops it with "Escape" (*ESC OFF disables it).
#pragma once
#include "core/interp.h"

namespace zrk {

// Puts the check into the CPU's poll hook, after the platform's own hook.
// Installing again (a new Interp on the same PC) re-targets the check.
void install_runaway_check(Interp& in);

}  // namespace zrk
