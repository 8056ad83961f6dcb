// PRINT and PRINT#: item lists, number fields, tabulation.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

Next statement_print(Interp& in);

// The PRINT items INPUT shares: in.ptr just after the ', TAB( or SPC
// token c; prints what the item asks for.
void print_layout_item(Interp& in, uint8_t c);
// Items ', TAB( and SPC start with these bytes.
bool is_layout_item(uint8_t c);

}  // namespace zrk
