#include "core/install.h"

namespace zrk {

void install_statement_handlers(Interp& in) {
  (void)in;
}

}  // namespace zrk
