// Each folder puts its statement and function handlers into the dispatch
// tables with these, and fills in its own hooks (core/hooks.h), in an
// install function that system/install.cpp calls.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

inline void set_statement(Interp& in, uint8_t token, StatementHandler h) {
  in.statements[token - tok::kFirstStatement] = h;
}
inline void set_function(Interp& in, uint8_t token, FunctionHandler h) {
  in.functions[token - tok::kFirstFunction] = h;
}

// Each folder's own, in its *_handlers.cpp.
void install_core_handlers(Interp& in);
void install_memory_handlers(Interp& in);
void install_expr_handlers(Interp& in);
void install_statement_handlers(Interp& in);
void install_screen_handlers(Interp& in);
void install_graphics_handlers(Interp& in);
void install_input_handlers(Interp& in);
void install_os_handlers(Interp& in);
void install_sound_handlers(Interp& in);
void install_machine_code_handlers(Interp& in);
void install_assembler_handlers(Interp& in);
void install_decoded(Interp& in);  // decoded statements

}  // namespace zrk
