// READ, RESTORE and CLEAR: the DATA pointer (data_ptr, &F0).
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

// data_ptr := the DATA token of the first DATA line at or after the line
// at from, or the last byte before the end marker when there is none.
void restore_data(Interp& in, uint16_t from);

Next statement_read(Interp& in);
Next statement_restore(Interp& in);
Next statement_clear(Interp& in);

}  // namespace zrk
