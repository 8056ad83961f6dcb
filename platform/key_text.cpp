/*
 * Turns Unicode text and raw terminal bytes into PC keys, each a character with a scan code. The
 * decoder takes bytes from the front of pending_, trying ESC sequences first, then control bytes,
 * then UTF-8 text by way of decode_utf8 and cp437_of. Bytes that could still grow into a longer
 * sequence stay in pending_ until more arrive or the caller passes stale.
 */
#include "platform/key_text.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/transcript.h"

namespace zrk {

int cp437_of(char32_t u) {
  if (u >= 32 && u < 127) return int(u);
  if (u == 0) return 0;
  for (int c = 1; c < 256; ++c) {
    // Printable ASCII was answered above, so only the other table entries are compared.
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
  // The mask keeps the value bits of the lead byte. For E2 82 AC it is 0x7F >> 3 = 0x0F, which
  // leaves 2; six bits from each later byte then give 0x20AC.
  char32_t v = b & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      *u = 0xFFFD;
      // The byte that broke the sequence is not consumed, so it starts the next character: in C3
      // 41 one byte is used and 'A' survives.
      return i;
    }
    v = v << 6 | (s[i] & 0x3F);
  }
  *u = v;
  return len;
}

namespace {

struct Sequence {
  const char* text;  // after ESC
  uint8_t scan;
};

constexpr Sequence kSequences[] = {
    {"[A", 0x48}, {"[B", 0x50}, {"[C", 0x4D}, {"[D", 0x4B},
    {"OA", 0x48}, {"OB", 0x50}, {"OC", 0x4D}, {"OD", 0x4B},
    {"[H", 0x47}, {"[F", 0x4F}, {"OH", 0x47}, {"OF", 0x4F},
    {"[1~", 0x47}, {"[2~", 0x52}, {"[3~", 0x53}, {"[4~", 0x4F},
    {"[5~", 0x49}, {"[6~", 0x51}, {"[7~", 0x47}, {"[8~", 0x4F},
    {"OP", 0x3B}, {"OQ", 0x3C}, {"OR", 0x3D}, {"OS", 0x3E},
    {"[11~", 0x3B}, {"[12~", 0x3C}, {"[13~", 0x3D}, {"[14~", 0x3E},
    {"[15~", 0x3F}, {"[17~", 0x40}, {"[18~", 0x41}, {"[19~", 0x42},
    {"[20~", 0x43}, {"[21~", 0x44}, {"[Z", 0x0F},
    {"[1;5C", 0x74}, {"[1;5D", 0x73}, {"[1;5H", 0x77}, {"[1;5F", 0x75},
    {"[5;5~", 0x84}, {"[6;5~", 0x76},
    {"[1;2P", 0x54}, {"[1;2Q", 0x55}, {"[1;2R", 0x56}, {"[1;2S", 0x57},
};

}  // namespace

void TerminalKeyDecoder::decode(bool stale, std::vector<Key>& out) {
  size_t i = 0;
  auto key = [&](uint8_t ch, uint8_t scan) { out.push_back(Key{ch, scan}); };
  while (i < pending_.size()) {
    const uint8_t b = pending_[i];
    const size_t rest = pending_.size() - i - 1;
    if (b == 0x1B) {
      if (rest == 0) {
        if (!stale) break;
        key(27, 0x01);
        ++i;
        continue;
      }
      const char* tail = reinterpret_cast<const char*>(&pending_[i + 1]);
      bool prefix = false, done = false;
      for (const Sequence& s : kSequences) {
        size_t len = std::strlen(s.text);
        if (rest >= len && std::memcmp(tail, s.text, len) == 0) {
          key(0, s.scan);
          i += 1 + len;
          done = true;
          break;
        }
        // All bytes so far match the start of a longer entry, as "[1" does for "[1~" and "[1;5C".
        if (rest < len && std::memcmp(tail, s.text, rest) == 0) prefix = true;
      }
      if (done) continue;
      if (prefix && !stale) break;
      const uint8_t next = pending_[i + 1];
      if (next >= 'a' && next <= 'z' && !prefix) {  // Alt-letter
        key(0, scan_code_of(next));
        i += 2;
        continue;
      }
      // An unknown sequence gives Escape, and its other bytes are then decoded as ordinary input:
      // ESC [ X becomes three keys.
      key(27, 0x01);
      ++i;
      continue;
    }
    if (b == 0x7F || b == 0x08) {
      key(8, 0x0E);
      ++i;
      continue;
    }
    if (b == '\r' || b == '\n') {
      key(13, 0x1C);
      ++i;
      continue;
    }
    if (b < 0x20) {  // Ctrl-letter and the like; Ctrl-2 gives NUL
      if (b == 0) key(0, 0x03);
      else key(b, scan_code_of(b));
      ++i;
      continue;
    }
    char32_t u;
    int used = decode_utf8(&pending_[i], int(pending_.size() - i), &u);
    if (used == 0) {
      // A cut-off character waits for its remaining bytes. Once stale, its first byte is passed
      // over so that the loop moves on.
      if (!stale) break;
      used = 1;
      u = 0xFFFD;
    }
    int c = cp437_of(u);
    if (c > 0) key(uint8_t(c), scan_code_of(uint8_t(c)));
    i += size_t(used);
  }
  pending_.erase(pending_.begin(), pending_.begin() + long(i));
}

}  // namespace zrk
