// The commands typed at the prompt: LIST, NEW, OLD, LOAD, SAVE, AUTO,
// DELETE and RENUMBER. They run in a typed line only; in program text
// they stay "Syntax error".
#pragma once

namespace zrk {

struct Interp;

// Puts the commands into the statement dispatch table of in.
void install_immediate_commands(Interp& in);

}  // namespace zrk
