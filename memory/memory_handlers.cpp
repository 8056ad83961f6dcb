/*
 * Makes dim_statement the handler that runs for the DIM token.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "memory/arrays.h"

namespace zrk {

void install_memory_handlers(Interp& in) {
  set_statement(in, tok::kDim, dim_statement);
}

}  // namespace zrk
