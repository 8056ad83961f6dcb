/*
 * Makes assemble the interpreter's assembly hook.
 */
#include "assembler/assembler.h"
#include "core/install.h"

namespace zrk {

void install_assembler_handlers(Interp& in) { in.hooks.assembly = assemble; }

}  // namespace zrk
