/*
 * Converts host text to PC characters: decode_utf8 takes one Unicode character off a byte buffer,
 * and cp437_of searches for its code page 437 byte.
 */
#include "platform/host/host_keys.h"

#include "platform/transcript.h"

namespace zrk {

int cp437_of(char32_t u) {
  if (u >= 32 && u < 127) return int(u);
  if (u == 0) return 0;
  for (int c = 1; c < 256; ++c) {
    if ((c < 32 || c > 126) && char32_t(kCp437[c]) == u) return c;
  }
  return -1;
}

int decode_utf8(const uint8_t* s, int n, char32_t* u) {
  if (n <= 0) return 0;
  uint8_t b = s[0];
  int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  if (n < len) return 0;
  if (len == 1) {
    *u = b;
    return 1;
  }
  char32_t v = b & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      *u = 0xFFFD;
      // The bad byte itself is not used up, so the next call can start with it.
      return i;
    }
    v = v << 6 | (s[i] & 0x3F);
  }
  *u = v;
  return len;
}

}  // namespace zrk
