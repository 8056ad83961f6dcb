/*
 * Passes one Interp through the installers in a fixed order, core first and decoded last, so each
 * runs after the earlier ones' entries are set.
 */
#include "system/install.h"

#include "core/install.h"

namespace zrk {

void install_handlers(Interp& in) {
  install_core_handlers(in);
  install_memory_handlers(in);
  install_expr_handlers(in);
  install_statement_handlers(in);
  install_screen_handlers(in);
  install_graphics_handlers(in);
  install_input_handlers(in);
  install_os_handlers(in);
  install_sound_handlers(in);
  install_machine_code_handlers(in);
  install_assembler_handlers(in);
  install_decoded(in);
}

}  // namespace zrk
