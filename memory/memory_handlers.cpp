/*
 * Binds the assignment and DIM handlers to statement codes E9h and DEh.
 */
#include "core/install.h"
#include "memory/arrays.h"
#include "memory/variables.h"

namespace zrk {

void install_memory_handlers(Interp& in) {
  set_statement(in, 0xE9, let_statement);
  set_statement(in, 0xDE, dim_statement);
}

}  // namespace zrk
