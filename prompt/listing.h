// Program listings: text with one program line per text line, "<number>
// <text>" (one space after the number is dropped), to the program-store
// format and back. Characters outside ASCII are CP437 in the program and
// UTF-8 in the listing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

struct ListingResult {
  std::vector<uint8_t> program;  // lines, then &00 &FF &FF
  std::string error;             // empty on success; otherwise names the listing line
  size_t error_line = 0;         // the listing line (from 1) the error names
  std::vector<size_t> listing_lines;  // the listing line each program line came from
};

// Longest program line: length byte, line number, text, CR.
constexpr size_t kMaxProgramLine = 255;

// The program line numbered number whose text (CP437, after the one space
// the listing drops) is CR-ended at text: length byte, number, tokenized
// text, CR written to line (kMaxProgramLine bytes). Returns its length.
// Raises the tokenizer's errors ("LINE space", "Too big").
size_t encode_program_line(uint16_t number, const uint8_t* text, uint8_t* line);

// Tokenizes every line with the statement-start flag set. Rejects lines out
// of order, duplicate numbers, numbers above 65535, lines longer than a
// program line can hold and text without a line number.
ListingResult tokenize_listing(std::string_view text);

// The listing of a program store (bytes from PAGE; lines until the zero
// length byte): tokens as words, line-number tokens as numbers.
std::string list_program(const uint8_t* program, size_t size);

// The tokenizer's view of tokenized text, byte by byte: string literals,
// and the literal rest of a line after REM, DATA or a "*" at a statement
// start. Feed every byte of a line's text except the three after a
// line-number token.
class TextScan {
 public:
  // True when b is code: outside string literals (their quotes are not
  // code) and before the literal rest.
  bool code(uint8_t b);
  // Inside a string literal (one that the line has not closed, at its end).
  bool in_quotes() const { return quoted_; }

 private:
  bool quoted_ = false, literal_ = false, statement_start_ = true;
};

// One program line (at its length byte) as listed, in CP437: the number,
// a space unless the text is empty, the text with tokens as words.
std::string list_line(const uint8_t* line);

}  // namespace zrk
