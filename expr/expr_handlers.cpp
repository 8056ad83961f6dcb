#include "core/install.h"

namespace zrk {

void install_expr_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
