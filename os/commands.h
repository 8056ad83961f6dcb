// Command lines: OSCLI, "*" lines and machine code reach cli_vector.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Runs the command line at workspace offset addr (CR-ended) through cli_vector.
void command_line(Interp& in, uint16_t addr);

}  // namespace zrk
