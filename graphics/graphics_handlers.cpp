#include "core/install.h"

namespace zrk {

void install_graphics_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
