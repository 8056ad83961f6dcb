// The dispatch tables and hooks filled by every folder: install_handlers
// calls each folder's own install function.
#pragma once

namespace zrk {

struct Interp;

void install_handlers(Interp& in);

}  // namespace zrk
