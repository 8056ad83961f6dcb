// Machine code from BASIC: CALL, USR and the interpreter's entry points at
// &FF00-&FFFF (the entry registers and the routine vectors are core/vectors.h).
#pragma once
#include <cstdint>

#include "core/interp.h"
#include "core/value.h"

namespace zrk {

// CALL address {, variable}: the parameter block at &200 holds the count,
// then type code and address (word) of each variable.
Next statement_call(Interp& in);
Value function_usr(Interp& in);  // USR address: DX * 65536 + AX

// Runs the code at a workspace address with machine_code_registers (SI =
// the address), or the interpreter's own routine for &FF00-&FFFF, and
// gives DX * 65536 + AX as the code leaves them.
int32_t run_machine_code(Interp& in, uint16_t address);

}  // namespace zrk
