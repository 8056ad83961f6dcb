#include "expr/pending.h"

#include "core/text.h"
#include "core/tokens.h"

namespace zrk {

namespace {

// Tokens an expression may hold that run no program code: the operators
// and the functions other than FN, USR and EVAL.
bool runs_no_code(uint8_t token) {
  if (token >= tok::kAnd && token <= tok::kOr) return true;
  if (token < tok::kFirstFunction || token >= tok::kFirstStatement) return false;
  return token != tok::kFn && token != tok::kUsr && token != tok::kEval;
}

}  // namespace

void put_pending_wrapping(Interp& in, uint16_t at, uint64_t bytes) {
  in.ws.store_small(at, reinterpret_cast<const uint8_t*>(&bytes), kPendingNumberSize);
}

bool runs_no_program(const Workspace& ws, uint16_t p, uint16_t* read) {
  bool quoted = false;
  for (uint16_t n = 1; n <= 256; ++n, ++p) {
    const uint8_t c = ws[p];
    bool ends = false, other = false;
    if (c == kCR) ends = true;
    else if (c == '"') quoted = !quoted;
    else if (quoted) continue;
    else if (c == ':' || c == tok::kElse || c == tok::kThen) ends = true;
    else if (tok::is_token(c)) other = !runs_no_code(c);
    if (ends || other) {
      if (read) *read = n;
      return ends && !quoted;
    }
  }
  if (read) *read = 256;
  return false;
}

}  // namespace zrk
