#include "core/install.h"

namespace zrk {

void install_os_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
