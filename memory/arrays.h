// Arrays and DIM: array headers, subscripts and reserved blocks.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

// in.ptr on the "(" of a found array name whose value is at v: reads the
// subscripts and the ")" and returns the element's address.
uint16_t element_address(Interp& in, uint16_t v, uint8_t type);

Next dim_statement(Interp& in);

}  // namespace zrk
