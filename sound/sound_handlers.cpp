#include "core/install.h"

namespace zrk {

void install_sound_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
