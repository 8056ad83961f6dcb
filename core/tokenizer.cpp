/*
 * Turns plain text into tokenized text in one left-to-right pass, steered by a byte of state
 * flags. Keywords are looked up only when no flag is set or kStatementStart stands alone; other
 * states copy characters as they are. update_flags sets the state for what follows each item.
 * tokenize wraps the pass for EVAL, working from a copy of the text.
 */
#include "core/tokenizer.h"

#include <cstring>

#include "core/errors.h"
#include "core/interp.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/text.h"
#include "core/tokens.h"

namespace zrk {

namespace {

// State flags.
constexpr uint8_t kStatementStart = 0x01;
constexpr uint8_t kHexNumber = 0x08;
constexpr uint8_t kLineNumberMayFollow = 0x10;
constexpr uint8_t kInsideName = 0x20;
constexpr uint8_t kRestLiteral = 0x40;
constexpr uint8_t kInsideQuotes = 0x80;

using namespace tok;

// "LINE space": the LINE token and fragment 8.
const char kLineSpace[] = {char(kLine), 8, 0};

bool starts_name(uint8_t t) {
  return (t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z') || t == '_' || t == 0x60;
}

void update_flags(uint8_t& flags, uint8_t t) {
  // Nothing clears kRestLiteral, so the rest of the text is copied as written.
  if (t == kRem || t == kData) flags |= kRestLiteral;
  // Keeps keywords inside a name from being tokenized: after the X of XPRINT, no lookup is made at
  // P.
  if (t == kFn || t == kProc || starts_name(t)) flags |= kInsideName;
  if (t == '&') flags |= kHexNumber;
  if (t == kGoto || t == kGosub || t == kRestore || t == kTrace || t == kThen || t == kElse)
    flags |= kLineNumberMayFollow;
  if (t == kThen || t == kElse || t == kRepeat || t == kError || t == ':') flags |= kStatementStart;
}

}  // namespace

size_t tokenize_text(const uint8_t* source, uint8_t* out, TokenizeFor use) {
  uint8_t flags = use == TokenizeFor::ProgramLine ? kStatementStart : 0;
  size_t o = 0;
  const uint8_t* s = source;
  for (;;) {
    // Checked before each step, which adds at most 4 bytes, so writes stay within
    // kMaxTokenizedText + 4.
    if (o > kMaxTokenizedText) raise_error_text(kNoRoom, kLineSpace);
    uint8_t c = *s;
    if (c == kCR) return o;
    if (!is_name_char(c)) flags &= uint8_t(~(kInsideName | kHexNumber));
    // Copied before the line-number test, so the flag survives to the next number in GOTO 10, 20.
    if (c == ' ' || c == ',') {
      out[o++] = c;
      ++s;
      continue;
    }
    if (c >= 'G') flags &= uint8_t(~kHexNumber);
    if (c == '"') flags ^= kInsideQuotes;
    if (flags & kLineNumberMayFollow) {
      // After THEN this leaves kStatementStart alone, so a keyword there is still matched as a
      // statement.
      flags &= uint8_t(~kLineNumberMayFollow);
      if (*s >= '0' && *s <= '9') {
        const uint8_t* digits = s;
        uint32_t n = 0;
        while (*s >= '0' && *s <= '9') {
          n = n * 10 + uint32_t(*s++ - '0');
          // Testing at every digit also keeps n from overflowing on a long run of digits.
          if (n > 0xFFFF) raise_error(kTooBig);
        }
        if (n != 0) {
          encode_line_number(uint16_t(n), out + o);
          o += 4;
          flags |= kLineNumberMayFollow;
          continue;
        }
        if (use == TokenizeFor::Eval) continue;  // a number 0 is dropped
        s = digits;  // in a program line it stays as written, from c on
      }
    }
    uint8_t t = c;
    size_t consumed = 1;
    if (flags == kStatementStart || flags == 0) {
      const bool at_start = flags == kStatementStart;
      // One item uses up the statement start; update_flags sets it again after a colon, THEN and
      // the like.
      flags = 0;
      if (at_start && c == '*') {
        flags |= kRestLiteral;
      } else if (!is_token(c)) {
        const KeywordMatch m = match_keyword(s);
        if (m.token != 0) {
          t = m.token;
          consumed = m.length;
        }
      }
      // A pseudo-variable token already in the text gets its statement form too.
      if (at_start && t >= kFirstPseudoVariable && t <= kLastPseudoVariable)
        t = uint8_t(t + kStatementFormOffset);
      update_flags(flags, t);
    }
    out[o++] = t;
    s += consumed;
  }
}

void tokenize(Interp& in, uint16_t start) {
  // The copy is needed because output can outgrow input: the 1 in GOTO 1 becomes four bytes, and
  // the result may pass the old CR.
  uint8_t source[256];
  size_t n = 0;
  while (n < sizeof source - 1 && in.ws[start + n] != kCR) {
    source[n] = in.ws[start + n];
    ++n;
  }
  source[n] = kCR;
  uint8_t out[kMaxTokenizedText + 5];
  const size_t length = tokenize_text(source, out, TokenizeFor::Eval);
  for (size_t i = 0; i < length; ++i) in.ws[start + i] = out[i];
  in.ws[start + length] = kCR;
}

}  // namespace zrk
