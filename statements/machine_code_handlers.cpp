#include "core/install.h"

namespace zrk {

void install_machine_code_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
