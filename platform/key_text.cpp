/*
 * Turns raw terminal bytes into PC key pairs and mouse reports. Bytes gather in pending_ through
 * feed, and decode works from the front: an ESC is tried as a mouse report, then against the
 * sequence table, then as Alt-letter, and at last as plain Escape; other bytes become control keys
 * or UTF-8 text mapped to code page 437. Input that may still grow stays in pending_ for the next
 * call, unless the caller passes stale.
 */
#include "platform/key_text.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/scan_codes.h"
#include "platform/transcript.h"

namespace zrk {

// Printable ASCII maps to itself without a search; for the rest, the lowest matching byte outside
// 32 to 126 wins.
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
  // The mask strips the length marker from the lead byte: for C3 A9, len is 2, C3 & 1F gives 3,
  // and 3 << 6 | 29 gives U+00E9.
  char32_t v = b & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    // A broken character uses up just the bytes before the offender: C3 41 gives U+FFFD for one
    // byte, and the 41 is then decoded as A.
    if ((s[i] & 0xC0) != 0x80) {
      *u = 0xFFFD;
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

// No entry is the start of another, so the order of the table does not change the result.
constexpr Sequence kSequences[] = {
    {"[A", scan::up}, {"[B", scan::down}, {"[C", scan::right}, {"[D", scan::left},
    {"OA", scan::up}, {"OB", scan::down}, {"OC", scan::right}, {"OD", scan::left},
    {"[H", scan::home}, {"[F", scan::end}, {"OH", scan::home}, {"OF", scan::end},
    {"[1~", scan::home}, {"[2~", scan::insert}, {"[3~", scan::del}, {"[4~", scan::end},
    {"[5~", scan::page_up}, {"[6~", scan::page_down}, {"[7~", scan::home}, {"[8~", scan::end},
    {"OP", scan::f1}, {"OQ", scan::f1 + 1}, {"OR", scan::f1 + 2}, {"OS", scan::f1 + 3},
    {"[11~", scan::f1}, {"[12~", scan::f1 + 1}, {"[13~", scan::f1 + 2}, {"[14~", scan::f1 + 3},
    {"[15~", scan::f1 + 4}, {"[17~", scan::f1 + 5}, {"[18~", scan::f1 + 6}, {"[19~", scan::f1 + 7},
    {"[20~", scan::f1 + 8}, {"[21~", scan::f1 + 9}, {"[Z", scan::tab},
    {"[1;5C", scan::ctrl_right}, {"[1;5D", scan::ctrl_left},
    {"[1;5H", scan::ctrl_home}, {"[1;5F", scan::ctrl_end},
    {"[5;5~", scan::ctrl_page_up}, {"[6;5~", scan::ctrl_page_down},
    {"[1;2P", scan::shift_f1}, {"[1;2Q", scan::shift_f1 + 1},
    {"[1;2R", scan::shift_f1 + 2}, {"[1;2S", scan::shift_f1 + 3},
};

}  // namespace

// buttons_ changes only once the final M or m has been read, so a report cut short can be parsed
// again from its ESC. ESC [ < 0 ; 5 ; 3 M sets bit 0, reports column 4, row 2 and returns 9.
int TerminalKeyDecoder::mouse_report(size_t i, std::vector<MouseReport>* mouse) {
  size_t j = i + 1;
  const size_t n = pending_.size();
  for (const char c : {'[', '<'}) {
    if (j == n) return 0;
    if (pending_[j++] != uint8_t(c)) return -1;
  }
  int fields[3] = {0, 0, 0};
  for (int f = 0; f < 3; ++f) {
    // A value stops growing once it reaches 100000, so a long run of digits is consumed without
    // overflowing the int.
    size_t digits = 0;
    for (; j < n && pending_[j] >= '0' && pending_[j] <= '9'; ++j, ++digits)
      if (fields[f] < 100000) fields[f] = fields[f] * 10 + (pending_[j] - '0');
    if (j == n) return 0;
    const uint8_t end = pending_[j++];
    if (digits == 0) return -1;
    if (f < 2 ? end != ';' : end != 'M' && end != 'm') return -1;
    if (f == 2) {
      const int b = fields[0];
      // Buttons 0, 1, 2: left, middle, right; 32 marks motion, 64 the wheel.
      static constexpr uint16_t kBit[3] = {1, 4, 2};
      if ((b & 64) == 0 && (b & 3) != 3) {
        const uint16_t bit = kBit[b & 3];
        if (end == 'M') buttons_ |= bit;
        else buttons_ &= uint16_t(~bit);
      }
      if (mouse && fields[1] >= 1 && fields[2] >= 1)
        mouse->push_back(MouseReport{fields[1] - 1, fields[2] - 1, buttons_});
    }
  }
  return int(j - i);
}

void TerminalKeyDecoder::decode(bool stale, std::vector<Key>& out, std::vector<MouseReport>* mouse) {
  size_t i = 0;
  auto key = [&](uint8_t ch, uint8_t scan) { out.push_back(Key{ch, scan}); };
  while (i < pending_.size()) {
    const uint8_t b = pending_[i];
    const size_t rest = pending_.size() - i - 1;
    if (b == 0x1B) {
      if (rest == 0) {
        // A lone ESC may be the first byte of a sequence, so it waits until the caller says
        // nothing follows.
        if (!stale) break;
        key(27, scan::escape);
        ++i;
        continue;
      }
      const int report = mouse_report(i, mouse);
      if (report > 0) {
        i += size_t(report);
        continue;
      }
      if (report == 0 && !stale) break;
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
      key(27, scan::escape);
      ++i;
      continue;
    }
    if (b == 0x7F || b == 0x08) {
      key(8, scan::backspace);
      ++i;
      continue;
    }
    if (b == '\r' || b == '\n') {
      key(13, scan::enter);
      ++i;
      continue;
    }
    if (b < 0x20) {  // Ctrl-letter and the like; Ctrl-2 gives NUL
      if (b == 0) key(0, scan::ctrl_2);
      else key(b, scan_code_of(b));
      ++i;
      continue;
    }
    char32_t u;
    int used = decode_utf8(&pending_[i], int(pending_.size() - i), &u);
    if (used == 0) {
      if (!stale) break;
      used = 1;
      u = 0xFFFD;
    }
    int c = cp437_of(u);
    if (c > 0) key(uint8_t(c), scan_code_of(uint8_t(c)));
    i += size_t(used);
  }
  // i stops at the first unfinished sequence, so its bytes stay at the front for the next feed to
  // complete.
  pending_.erase(pending_.begin(), pending_.begin() + long(i));
}

}  // namespace zrk
