// Turning a mnemonic and its operands into bytes at the location counter.
#pragma once
#include <cstdint>
#include "assembler/operands.h"

namespace zrk {

struct Interp;

// Looks up the form and emits the instruction (OPT sets the OPT value and
// emits nothing). Errors: "Syntax error" for a form with no row or a shift
// count other than 1, "Size needed", "Out of range" (with OPT bit 1 only),
// "Type mismatch" for a string anywhere but DB.
void encode(Interp& in, uint8_t mnemonic, const Operand& op1, const Operand& op2);

}  // namespace zrk
