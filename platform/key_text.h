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
// as Alt-letter, and a lone ESC as Escape once no more bytes follow; and
// xterm mouse reports in SGR form (ESC [ < button ; column ; row M or m).
class TerminalKeyDecoder {
 public:
  struct Key {
    uint8_t ch, scan;
  };
  // The pointer over a cell (from 0, 0 at the top left) and the buttons
  // then held, as INT 33h reports them (bit 0 left, 1 right, 2 middle).
  struct MouseReport {
    int column, row;
    uint16_t buttons;
  };
  void feed(const uint8_t* bytes, size_t n) { pending_.insert(pending_.end(), bytes, bytes + n); }
  // Decodes what is complete; with stale set, a started sequence that is
  // still incomplete is decoded as it stands. Keys are appended to out,
  // mouse reports to mouse (dropped when it is null).
  void decode(bool stale, std::vector<Key>& out, std::vector<MouseReport>* mouse = nullptr);
  bool has_pending() const { return !pending_.empty(); }

 private:
  // The SGR report at pending_[i] (its ESC): bytes used, 0 when it is
  // still incomplete, -1 when it is not one.
  int mouse_report(size_t i, std::vector<MouseReport>* mouse);

  std::vector<uint8_t> pending_;
  uint16_t buttons_ = 0;
};

}  // namespace zrk
