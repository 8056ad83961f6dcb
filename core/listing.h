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
};

// Tokenizes every line with the statement-start flag set. Rejects lines out
// of order, duplicate numbers, numbers above 65535, lines longer than a
// program line can hold and text without a line number.
ListingResult tokenize_listing(std::string_view text);

// The listing of a program store (bytes from PAGE; lines until the zero
// length byte): tokens as words, line-number tokens as numbers.
std::string list_program(const uint8_t* program, size_t size);

}  // namespace zrk
