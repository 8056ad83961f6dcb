// Host text to PC keys: code page 437 bytes of Unicode characters.
#pragma once
#include <cstdint>

namespace zrk {

// The CP437 byte of a Unicode character, or -1 when it has none.
int cp437_of(char32_t u);
// Decodes one UTF-8 character from s (n bytes available); returns the
// bytes used (0: incomplete, and *u untouched).
int decode_utf8(const uint8_t* s, int n, char32_t* u);

}  // namespace zrk
