// The file-name parser of file commands and OPEN functions, and the bar
// rule it shares with *KEY texts.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// The argument at addr (spaces first; quoted, or up to CR, space or "=")
// with the bar rule, zero-terminated into path_buffer. default_extension
// adds ".ZRK" to a name without one. "Bad string" for a missing closing
// quote, "Bad name" for a name too long.
struct ParsedName {
  uint16_t end;        // workspace offset just after the name
  uint8_t drive;       // 1 = A, 0 when no drive was given
  bool has_extension;  // as typed, before any default was added
};
ParsedName parse_name(Interp& in, uint16_t addr, bool default_extension);

// The parsed name in path_buffer.
const char* parsed_path(Interp& in);

// The bar rule for the character at p (moved on): "|" and "?".."_" gives
// it XOR &40, "|!" and a character (itself by the rule) gives it with bit
// 7 set, "|" and anything else gives that. A bar before CR stands for
// itself.
uint8_t translate_bar(Interp& in, uint16_t& p);

}  // namespace zrk
