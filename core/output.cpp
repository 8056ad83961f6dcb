/*
 * Sends text through the write-character vector and keeps COUNT in the workspace. Newlines,
 * messages and line numbers go through print_char, which writes a byte first and counts it
 * afterwards. At the width limit print_char and newline call each other; the CR resets the count,
 * which ends the recursion.
 */
#include "core/output.h"

#include "core/interp.h"
#include "core/keywords.h"
#include "core/vectors.h"
#include "core/workspace_map.h"
#include "platform/cpu.h"

namespace zrk {

void write_char(Interp& in, uint8_t c) {
  if (vector_is_builtin(in, cell::wrch_vector)) {
    in.hooks.builtin_write_char(in, c);
    return;
  }
  Registers r;
  r.set_al(c);
  call_vector(in, cell::wrch_vector, r);
}

void print_char(Interp& in, uint8_t c) {
  write_char(in, c);
  // A Byte proxy, not a copy: the changes below are stored in the workspace.
  auto count = in.ws[cell::count];
  if (c == 13) {
    count = 0;
    return;
  }
  if (c < 13) return;
  ++count;
  // A width of 0 gives no breaks, since a count wrapping from 255 to 0 is excluded.
  if (count != 0 && count == in.ws[cell::width]) newline(in);
}

void newline(Interp& in) {
  print_char(in, 13);
  print_char(in, 10);
}

void print_text(Interp& in, const uint8_t* message) {
  for (; *message; ++message) {
    const uint8_t b = *message;
    if (b >= 0x0A && b < 0x80) {
      print_char(in, b);
      continue;
    }
    const Word w = word_of(b);
    for (size_t i = 0; i < w.length; ++i) print_char(in, w.text[i]);
  }
}

void print_inline(Interp& in, const char* text) {
  print_text(in, reinterpret_cast<const uint8_t*>(text));
}

void print_line_number(Interp& in, uint16_t n) {
  bool digits = false;
  for (uint16_t unit = 10000; unit != 0; unit /= 10) {
    const uint8_t d = uint8_t(n / unit % 10);
    if (d != 0) digits = true;
    if (digits) print_char(in, uint8_t('0' + d));
  }
}

bool print_at_line(Interp& in, uint16_t n) {
  if (n == 0) return false;
  print_inline(in, " at line ");
  print_line_number(in, n);
  return true;
}

}  // namespace zrk
