// Number text: reading numeric literals and VAL, formatting under @%, hex.
#pragma once
#include <cstddef>
#include <cstdint>
#include "expr/value.h"

namespace zrk {

// Reads a decimal literal (digits, ".", "E" exponent) starting at text[pos];
// pos is left on the first byte not used. Returns false (pos unchanged) if
// no number starts there.
bool read_number(const uint8_t* text, size_t length, size_t& pos, Value& out);

// Formats a number under the four-byte print format @%; writes at most 32
// bytes to out (no terminator) and returns the count. with_field: PRINT's
// field width applies (STR$ uses no field).
int format_number(const Value& number, uint32_t at_percent, bool with_field, char* out);
int format_hex(int32_t value, char* out);

}  // namespace zrk
