// The four routine vectors at &300-&30F (read character, write character,
// timed read, command line): far pointers through which all such I/O goes.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;
struct Registers;

// The registers machine code is entered with: AX, BX, CX, DX from the low
// 16 bits of A%, B%, C%, D%; flags from F% with TF clear and IF set;
// CS = DS = ES = SS = the workspace segment; BP = &200 (the CALL parameter
// block); SP = the control-stack pointer.
Registers machine_code_registers(Interp& in);

// True while the vector cell (&300, &304, &308, &30C) holds the ROM
// address of its built-in routine, or 0000:0000 (cleared: no routine can
// live on the interrupt table).
bool vector_is_builtin(const Interp& in, uint16_t cell);

// Calls the routine a vector names with r: the native built-in service
// while the vector holds its built-in address, otherwise the 8086 code it
// points at by a far call (DS, ES and SS the workspace segment, SP below
// the control stack). r receives the registers the routine leaves.
void call_vector(Interp& in, uint16_t cell, Registers& r);

}  // namespace zrk
