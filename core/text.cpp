#include "core/text.h"

#include "core/errors.h"

namespace zrk {

void expect_statement_end(Interp& in) {
  if (!at_statement_end(peek_char(in))) raise_error(kSyntaxError);
}

void skip_rest_of_line(Interp& in) {
  // Bounded: a line without its CR (text poked by the program) wraps at most once.
  for (uint32_t n = 0; n < 0x10000 && in.ws[in.ptr] != kCR; ++n) ++in.ptr;
  ++in.ptr;
}

void expect_comma(Interp& in) {
  if (peek_char(in) != ',') raise_error(kMissingComma);
  ++in.ptr;
}

void expect_close_bracket(Interp& in) {
  if (peek_char(in) != ')') raise_error(kMissingBracket);
  ++in.ptr;
}

}  // namespace zrk
