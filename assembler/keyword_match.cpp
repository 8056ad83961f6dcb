/*
 * Compares assembler names with program text one character at a time, drawing characters either
 * from the text or from the name of a keyword token found there. Progress is kept in a local
 * pointer, so a failed match leaves in.ptr in place for the next candidate.
 */
#include "assembler/keyword_match.h"

#include "core/interp.h"
#include "core/keywords.h"
#include "core/text.h"
#include "core/tokens.h"

namespace zrk {

bool is_keyword_delimiter(uint8_t c) {
  switch (c) {
    case ' ': case ',': case ']': case '+': case '-': case '\\': case ';': case ':': case kCR:
      return true;
    default:
      return false;
  }
}

bool is_statement_text_end(uint8_t c) { return c == ':' || c == ';' || c == '\\' || c == kCR; }

void skip_operand_separators(Interp& in) {
  while (in.ws[in.ptr] == ' ' || in.ws[in.ptr] == ',' || in.ws[in.ptr] == ']') ++in.ptr;
}

bool match_keyword_name(Interp& in, const char* name) {
  uint16_t p = in.ptr;
  Word token{nullptr, 0};  // the name of a keyword token being compared
  size_t in_token = 0;
  for (const char* n = name; *n != '\0'; ++n) {
    uint8_t c;
    if (in_token < token.length) {
      c = token.text[in_token++];
    } else {
      while (in.ws[p] == ' ' || in.ws[p] == ',' || in.ws[p] == ']') ++p;
      const uint8_t b = in.ws[p++];
      if (tok::is_token(b)) {
        token = word_of(b);
        in_token = 0;
        if (token.length == 0) return false;
        c = token.text[in_token++];
      } else {
        c = (b >= 'a' && b <= 'z') ? uint8_t(b - 32) : b;
      }
    }
    if (c != uint8_t(*n)) return false;
  }
  // The name must not end inside a token, and a delimiter must follow: AL does not match the start
  // of ALPHA.
  if (in_token < token.length || !is_keyword_delimiter(in.ws[p])) return false;
  in.ptr = p;
  return true;
}

}  // namespace zrk
