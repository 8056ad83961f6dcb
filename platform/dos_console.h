// DOS console functions: 05h printer output, 06h direct console I/O.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

void install_dos_console(PC& pc);
// 06h with DL = FFh: a character without waiting (false: none ready).
bool dos_direct_console_input(PC& pc, uint8_t& ch);

}  // namespace zrk
