// Matching assembler keywords (mnemonics, registers, BYTE PTR) against
// tokenized text: letters are folded to upper case, a keyword token in the
// text stands for its name, and spaces, commas and "]" inside the text are
// passed over while the name still has characters.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// The characters that end a keyword: space , ] + - \ ; : CR.
bool is_keyword_delimiter(uint8_t c);

// The characters an assembler statement's text ends at: ":", ";", "\\"
// (a comment) and CR.
bool is_statement_text_end(uint8_t c);

// Skips spaces, commas and "]" at in.ptr.
void skip_operand_separators(Interp& in);

// Whether name (upper case, spaces left out) matches the text at in.ptr and
// is followed by a delimiter; on a match in.ptr moves past it.
bool match_keyword_name(Interp& in, const char* name);

}  // namespace zrk
