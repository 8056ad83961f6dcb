// Command lines: OSCLI, "*" lines and machine code reach cli_vector; the
// built-in command interpreter and the command processor behind it.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Runs the command line at workspace offset addr (CR-ended) through cli_vector.
void command_line(Interp& in, uint16_t addr);

// The built-in command-line routine: star commands from the command table,
// everything else through the command processor.
void interpret_command(Interp& in, uint16_t addr);

// The command processor: the CR-ended text at addr runs as a host command
// in the current directory; its output goes to the screen, then CR LF.
void run_os_command(Interp& in, uint16_t addr);

}  // namespace zrk
