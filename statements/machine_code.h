// Machine code from BASIC: CALL, USR and the interpreter's entry points at
// &FF00-&FFFF (the entry registers and the routine vectors are core/vectors.h).
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Runs the code at a workspace address with machine_code_registers (SI =
// the address), or the interpreter's own routine for &FF00-&FFFF, and
// gives DX * 65536 + AX as the code leaves them.
int32_t run_machine_code(Interp& in, uint16_t address);

}  // namespace zrk
