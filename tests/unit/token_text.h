// Program text for tests, with tokens named rather than spelled as bytes.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/keywords.h"
#include "core/tokens.h"

namespace zrk {

// One token's byte as text.
inline std::string tk(uint8_t token) { return std::string(1, char(token)); }

// source with each "{WORD}" replaced by the token the keyword table prints
// as WORD (the lowest such byte: a pseudo-variable's expression form).
inline std::string with_tokens(std::string_view source) {
  std::string out;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '{') {
      out += source[i];
      continue;
    }
    const size_t end = source.find('}', i);
    const std::string_view word = source.substr(i + 1, end - i - 1);
    int token = tok::kFirstToken;
    for (; token <= 0xFF; ++token) {
      const Word w = word_of(uint8_t(token));
      if (std::string_view(reinterpret_cast<const char*>(w.text), w.length) == word) break;
    }
    if (token > 0xFF) throw std::invalid_argument("no token is written " + std::string(word));
    out += char(token);
    i = end;
  }
  return out;
}

}  // namespace zrk
