#include "core/install.h"

namespace zrk {

void install_core_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
