// Host text and terminal input as PC keys: code page 437 bytes of Unicode
// characters, and the byte sequences terminals send for keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zrk {

// The CP437 byte of a Unicode character, or -1 when it has none.
int cp437_of(char32_t u);
// Decodes one UTF-8 character from s (n bytes available); returns the
// bytes used (0: incomplete, and *u untouched).
int decode_utf8(const uint8_t* s, int n, char32_t* u);

// Turns terminal input into (character, scan code) keys: UTF-8 text, CR or
// LF as Return, DEL as Backspace, control characters, ESC sequences of
// cursor, editing and function keys (xterm and VT styles), ESC + letter
// as Alt-letter, and a lone ESC as Escape once no more bytes follow.
class TerminalKeyDecoder {
 public:
  struct Key {
    uint8_t ch, scan;
  };
  void feed(const uint8_t* bytes, size_t n) { pending_.insert(pending_.end(), bytes, bytes + n); }
  // Decodes what is complete; with stale set, a started sequence that is
  // still incomplete is decoded as it stands. Keys are appended to out.
  void decode(bool stale, std::vector<Key>& out);
  bool has_pending() const { return !pending_.empty(); }

 private:
  std::vector<uint8_t> pending_;
};

}  // namespace zrk
