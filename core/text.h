// Reading tokenized text at the program pointer.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/tokens.h"

namespace zrk {

constexpr uint8_t kCR = 0x0D;

inline bool is_name_char(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '_' || c == 0x60;
}
inline void skip_spaces(Interp& in) {
  while (in.ws[in.ptr] == ' ') ++in.ptr;
}
// Skips spaces and returns the character there (not consumed).
inline uint8_t peek_char(Interp& in) {
  skip_spaces(in);
  return in.ws[in.ptr];
}
// ":", CR or ELSE: the statement has ended.
inline bool at_statement_end(uint8_t c) { return c == ':' || c == kCR || c == tok::kElse; }

// Requires the statement to end here (after spaces); "Syntax error" otherwise.
void expect_statement_end(Interp& in);
// Requires "," or ")" next (after spaces) and passes it; "Missing ," or
// "Missing )" otherwise.
void expect_comma(Interp& in);
void expect_close_bracket(Interp& in);
// Moves ptr to the byte after the next CR.
void skip_rest_of_line(Interp& in);

}  // namespace zrk
