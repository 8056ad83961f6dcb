// Number text: reading numeric literals and VAL, formatting under @%, hex.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/value.h"

namespace zrk {

// Reads a decimal literal (digits, ".", "E" exponent) starting at text[pos];
// pos is left on the first byte not used; bytes from `length` on count as
// the end. Returns false (pos unchanged) if no number starts there. A value
// beyond the real range raises error 20 "Too big"; one below it is 0.
bool read_number(const uint8_t* text, size_t length, size_t& pos, Value& out);

// Longest text format_number writes.
constexpr int kNumberTextMax = 255;

// Formats a number under a print format word laid out as @%: byte 1 the
// digit count, byte 2 the format (0 G, 1 E, 2 F); bytes 0 and 3 (field width,
// STR$ flag) are the caller's. Writes at most kNumberTextMax bytes to out (no
// terminator) and returns the count.
int format_number(const Value& number, uint32_t at_percent, char* out);
// Up to eight upper-case hex digits, leading zeros dropped (two's complement
// for negatives); writes at most 8 bytes.
int format_hex(int32_t value, char* out);

}  // namespace zrk
