#include "core/install.h"

namespace zrk {

void install_screen_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
