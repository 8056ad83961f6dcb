#include "core/install.h"

namespace zrk {

void install_memory_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
