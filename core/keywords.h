// The keyword table as stored: token byte, name characters, &00 after a
// conditional keyword; then the message fragments (code 1-8 and text) and
// the end bytes &FF &FF. It serves tokenizing, printing tokens as words and
// composing error messages.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zrk {

// The stored table bytes, from the first entry through the final &FF &FF.
const uint8_t* keyword_table();
size_t keyword_table_size();

struct KeywordMatch {
  uint8_t token;   // 0 when nothing matched
  size_t length;   // characters consumed, including an abbreviation's "."
};

// Matches a keyword at text[0] (a character below &80). The text must be
// ended by a byte that is not a name character (CR). Case-sensitive;
// abbreviations with "."; conditional keywords need a non-name character
// after them.
KeywordMatch match_keyword(const uint8_t* text);

// The characters that a token or fragment code prints as: the bytes
// &0A-&7F after the first table byte equal to code (empty when none).
struct Word {
  const uint8_t* text;
  size_t length;
};
Word word_of(uint8_t code);

}  // namespace zrk
