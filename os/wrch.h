// The built-in write-character routine: *OPT routing or the VDU driver,
// then the *SPOOL copy.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void builtin_write_char(Interp& in, uint8_t c);

}  // namespace zrk
