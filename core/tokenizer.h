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

// Eval: EVAL's text, which does not begin a statement; a line number 0
// after a jump keyword is dropped. ProgramLine: a listing line, which
// begins a statement; a line number 0 stays as its digits (TRACE 0).
enum class TokenizeFor { Eval, ProgramLine };

// Tokenizes the CR-ended text at source into out (room for
// kMaxTokenizedText + 4 bytes) and returns the length written (the CR is
// not written). Raises "LINE space" (error 0) when the output would exceed
// kMaxTokenizedText bytes, "Too big" for a line number above 65535.
size_t tokenize_text(const uint8_t* source, uint8_t* out, TokenizeFor use);

// EVAL's tokenizer: the CR-ended text at workspace offset start is
// replaced by its tokenized form, ended by CR.
void tokenize(Interp& in, uint16_t start);

}  // namespace zrk
