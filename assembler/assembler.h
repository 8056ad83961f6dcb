// The inline 8086 assembler: "[" at a statement start.
#pragma once

namespace zrk {

struct Interp;

// Entered with in.ptr just after "["; assembles statements (passing line
// headers itself) until "]" and returns with in.ptr after it.
void assemble(Interp& in);

}  // namespace zrk
