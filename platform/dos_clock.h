// DOS date and time functions 2Ah-2Dh over the PC clock.
#pragma once

namespace zrk {

class PC;

void install_dos_clock(PC& pc);

}  // namespace zrk
