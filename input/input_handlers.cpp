#include "core/install.h"

namespace zrk {

void install_input_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
