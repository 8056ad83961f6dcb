#include "assembler/listing.h"

#include "core/interp.h"
#include "core/keywords.h"
#include "core/output.h"
#include "core/tokens.h"
#include "core/workspace_map.h"

namespace zrk {

namespace {

// Moves to column col as PRINT TAB(col) does.
void tab_to(Interp& in, uint8_t col) {
  const uint8_t count = in.ws[cell::count];
  if (col == count) return;
  if (col < count) newline(in);
  for (uint8_t c = in.ws[cell::count]; c < col; ++c) print_char(in, ' ');
}

void print_hex(Interp& in, uint16_t v, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    print_char(in, uint8_t("0123456789ABCDEF"[(v >> shift) & 0xF]));
}

// Text from the program, keyword tokens printed as their names; inside
// quotes (never tokenized) and for bytes that name no keyword, the byte
// itself.
void print_program_text(Interp& in, uint16_t from, uint16_t to) {
  bool quoted = false;
  for (uint16_t p = from; p != to; ++p) {
    const uint8_t b = in.ws[p];
    if (b == '"') quoted = !quoted;
    const Word w = !tok::is_token(b) || quoted ? Word{nullptr, 0} : word_of(b);
    if (w.length == 0) {
      print_char(in, b);
      continue;
    }
    for (size_t i = 0; i < w.length; ++i) print_char(in, w.text[i]);
  }
}

}  // namespace

void list_statement(Interp& in, const ListedStatement& s) {
  print_hex(in, s.address, 4);
  print_char(in, ' ');
  for (uint16_t i = 0; i < s.byte_count; ++i) {
    if (in.ws[cell::count] >= 23) tab_to(in, 5);
    print_hex(in, in.ws[s.store + i], 2);
    print_char(in, ' ');
  }
  if (s.label_end != s.label_start) {
    tab_to(in, 24);
    print_program_text(in, s.label_start, s.label_end);
    print_char(in, ' ');
  }
  if (s.text_start != s.text_end) {
    tab_to(in, 34);
    print_program_text(in, s.text_start, s.text_end);
  }
  newline(in);
}

}  // namespace zrk
