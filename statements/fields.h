// Splitting text into values, as INPUT splits its lines and READ its DATA
// items.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/value.h"
#include "memory/variables.h"

namespace zrk {

// One field at pos: leading spaces skipped; a quoted field up to its
// closing quote with "" standing for one quote (a CR first raises
// 'Missing "'), built in the string accumulator; otherwise the text up to
// the next comma or CR, trailing spaces kept, left where it lies. Spaces
// after the field are skipped; pos is left on the next character.
Value read_field(Interp& in, uint16_t& pos);

// The number the text starts with, read as VAL reads: spaces, one sign,
// the longest numeric prefix; 0 when there is none.
Value field_number(Interp& in, const Value& text);

// Assigns a field to a variable: the text itself, or its number.
void assign_field(Interp& in, VarRef ref, const Value& text);

}  // namespace zrk
