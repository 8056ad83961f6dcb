// The tokenizer: plain text to tokenized text (keywords as tokens, line
// numbers after GOTO-like keywords as line-number tokens; names, numbers,
// strings, comments and "*" lines as written).
#pragma once
#include <cstddef>
#include <cstdint>

namespace zrk {

struct Interp;

// Longest tokenized text before its CR.
constexpr size_t kMaxTokenizedText = 251;

// Tokenizes the CR-ended text at source into out (room for
// kMaxTokenizedText + 4 bytes) and returns the length written (the CR is
// not written). statement_start: the text begins a statement. Raises "LINE
// space" (error 0) when the output would exceed kMaxTokenizedText bytes,
// "Too big" for a line number above 65535.
size_t tokenize_text(const uint8_t* source, uint8_t* out, bool statement_start);

// EVAL's tokenizer: the CR-ended text at workspace offset start is
// replaced by its tokenized form, ended by CR.
void tokenize(Interp& in, uint16_t start);

}  // namespace zrk
