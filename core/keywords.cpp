/*
 * Builds the keyword table at compile time and searches it in both directions. kEntries and
 * kFragments are flattened into one byte array, kTable, in which a byte of &80 or more starts each
 * keyword entry. match_keyword walks those entries to turn text into a token, and word_of scans
 * the same bytes to turn a token or fragment code back into its word. The order of the entries is
 * therefore part of the behaviour, for abbreviations as well as for printing.
 */
#include "core/keywords.h"

#include <array>

#include "core/text.h"
#include "core/tokens.h"

namespace zrk {

namespace {

using namespace tok;

// One keyword before packing. A token may have several entries: COLOUR and COLOR share one, and
// the first is the one printed.
struct Entry {
  uint8_t token;
  const char* name;
  bool conditional;
};

constexpr bool C = true;   // conditional: needs a non-name character after it
constexpr bool U = false;

// Grouped by first letter; within a letter, the stored order decides which
// keyword an abbreviation means.
constexpr Entry kEntries[] = {
    {kAnd, "AND", U}, {kAbs, "ABS", U}, {kAcs, "ACS", U}, {kAdval, "ADVAL", U},
    {kAsc, "ASC", U}, {kAsn, "ASN", U}, {kAtn, "ATN", U}, {kAuto, "AUTO", U},
    {kBget, "BGET", C}, {kBput, "BPUT", C},
    {kColour, "COLOUR", U}, {kColour, "COLOR", U}, {kCall, "CALL", U}, {kChain, "CHAIN", U},
    {kChrStr, "CHR$", U}, {kClear, "CLEAR", C}, {kClose, "CLOSE", C}, {kClg, "CLG", C},
    {kCls, "CLS", C}, {kCos, "COS", U}, {kCount, "COUNT", C},
    {kData, "DATA", U}, {kDeg, "DEG", U}, {kDef, "DEF", U}, {kDelete, "DELETE", U},
    {kDiv, "DIV", U}, {kDim, "DIM", U}, {kDraw, "DRAW", U},
    {kEndProc, "ENDPROC", C}, {kEnd, "END", C}, {kEnvelope, "ENVELOPE", U}, {kElse, "ELSE", U},
    {kEval, "EVAL", U}, {kErl, "ERL", C}, {kError, "ERROR", U}, {kEof, "EOF", C},
    {kEor, "EOR", U}, {kErr, "ERR", C}, {kExp, "EXP", U}, {kExt, "EXT", C},
    {kFor, "FOR", U}, {kFalse, "FALSE", C}, {kFn, "FN", U},
    {kGoto, "GOTO", U}, {kGetStr, "GET$", U}, {kGet, "GET", U}, {kGosub, "GOSUB", U},
    {kGcol, "GCOL", U},
    {kHimem, "HIMEM", C},
    {kInput, "INPUT", U}, {kIf, "IF", U}, {kInkeyStr, "INKEY$", U}, {kInkey, "INKEY", U},
    {kInt, "INT", U}, {kInstr, "INSTR(", U},
    {kList, "LIST", U}, {kLine, "LINE", U}, {kLoad, "LOAD", U}, {kLomem, "LOMEM", C},
    {kLocal, "LOCAL", U}, {kLeftStr, "LEFT$(", U}, {kLen, "LEN", U}, {kLet, "LET", U},
    {kLog, "LOG", U}, {kLn, "LN", U},
    {kMidStr, "MID$(", U}, {kMode, "MODE", U}, {kMod, "MOD", U}, {kMove, "MOVE", U},
    {kNext, "NEXT", U}, {kNew, "NEW", C}, {kNot, "NOT", U},
    {kOld, "OLD", C}, {kOn, "ON", U}, {kOff, "OFF", U}, {kOr, "OR", U},
    {kOpenIn, "OPENIN", U}, {kOpenOut, "OPENOUT", U}, {kOpenUp, "OPENUP", U}, {kOscli, "OSCLI", U},
    {kPrint, "PRINT", U}, {kPage, "PAGE", C}, {kPtr, "PTR", C}, {kPi, "PI", C},
    {kPlot, "PLOT", U}, {kPoint, "POINT(", U}, {kProc, "PROC", U}, {kPos, "POS", C},
    {kPut, "PUT", U},
    {kReturn, "RETURN", C}, {kRepeat, "REPEAT", U}, {kReport, "REPORT", C}, {kRead, "READ", U},
    {kRem, "REM", U}, {kRun, "RUN", C}, {kRad, "RAD", U}, {kRestore, "RESTORE", U},
    {kRightStr, "RIGHT$(", U}, {kRnd, "RND", C}, {kRenumber, "RENUMBER", U},
    {kStep, "STEP", U}, {kSave, "SAVE", U}, {kSgn, "SGN", U}, {kSin, "SIN", U},
    {kSqr, "SQR", U}, {kSpc, "SPC", U}, {kStrStr, "STR$", U}, {kStringStr, "STRING$(", U},
    {kSound, "SOUND", U}, {kStop, "STOP", C},
    {kTan, "TAN", U}, {kThen, "THEN", U}, {kTo, "TO", U}, {kTab, "TAB(", U},
    {kTrace, "TRACE", U}, {kTime, "TIME", C}, {kTrue, "TRUE", C},
    {kUntil, "UNTIL", U}, {kUsr, "USR", U},
    {kVdu, "VDU", U}, {kVal, "VAL", U}, {kVpos, "VPOS", C},
    {kWidth, "WIDTH", U},
    // Statement forms of the pseudo-variables: never matched, only printed.
    {kHimemStatement, "HIMEM", U}, {kLomemStatement, "LOMEM", U}, {kPageStatement, "PAGE", U},
    {kPtrStatement, "PTR", U}, {kTimeStatement, "TIME", U},
};

// Every token byte has a word, apart from the stored line number's.
constexpr bool every_token_named() {
  for (int t = 0x80; t <= 0xFF; ++t) {
    // The line-number token is exempt because it has no word of its own.
    bool named = t == kLineNumber;
    for (const Entry& e : kEntries) named = named || e.token == t;
    if (!named) return false;
  }
  return true;
}
static_assert(every_token_named());

// Message fragments, codes 1-8.
constexpr const char* kFragments[] = {
    "Missing ", "No such ", "Bad ", " range", "variable", "Out of", "No ", " space",
};

constexpr size_t text_length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Counts what build_table writes: a token byte, the name without its ending zero, and a zero if
// conditional, then the fragments and two end bytes. The two must change together; a size too
// small fails to compile, as build_table would index past the array.
constexpr size_t stored_size() {
  size_t n = 0;
  for (const Entry& e : kEntries) n += 1 + text_length(e.name) + (e.conditional ? 1 : 0);
  for (const char* f : kFragments) n += 1 + text_length(f);
  return n + 2;
}

constexpr std::array<uint8_t, stored_size()> build_table() {
  std::array<uint8_t, stored_size()> t{};
  size_t p = 0;
  for (const Entry& e : kEntries) {
    t[p++] = e.token;
    for (size_t i = 0; e.name[i]; ++i) t[p++] = uint8_t(e.name[i]);
    if (e.conditional) t[p++] = 0;
  }
  // Codes come from position, so reordering kFragments would change the words in every message
  // that uses them.
  uint8_t code = 1;
  for (const char* f : kFragments) {
    t[p++] = code++;
    for (size_t i = 0; f[i]; ++i) t[p++] = uint8_t(f[i]);
  }
  t[p++] = 0xFF;
  t[p++] = 0xFF;
  return t;
}

constexpr auto kTable = build_table();

}  // namespace

const uint8_t* keyword_table() { return kTable.data(); }
size_t keyword_table_size() { return kTable.size(); }

KeywordMatch match_keyword(const uint8_t* text) {
  const uint8_t c = text[0];
  size_t e = 0;  // table position of the current entry's token byte
  while (e < kTable.size()) {
    const uint8_t first = kTable[e + 1];
    // The statement forms stored after WIDTH break the sorted order, but their letters never match
    // there: text starting with H, L, P or T has already stopped at a later letter.
    if (c < first) break;  // first letters are sorted; &FF &FF ends the walk
    size_t next = e + 1;
    while (next < kTable.size() && kTable[next] < 0x80) ++next;
    if (c == first) {
      // Compare the following name characters (a conditional entry's &00
      // counts as one that only a non-name character satisfies).
      size_t t = 0;
      for (size_t n = e + 2;; ++n) {
        // t is the index of the last matched character, so the length is t + 1: PRINT ends with t
        // = 4 and gives 5.
        if (n == next) return {kTable[e], t + 1};  // complete, not conditional
        const uint8_t want = kTable[n];
        const uint8_t got = text[++t];
        // Tested before the stored byte, so a dot is also consumed after a conditional keyword
        // written in full.
        if (got == '.') return {kTable[e], t + 1};
        if (want != 0 && got == want) continue;
        if (is_name_char(got)) break;
        // Here t is already on the character after the keyword, so t alone is the length and that
        // character is left unread.
        if (want == 0) return {kTable[e], t};  // conditional: position stays on the last letter
        break;
      }
    }
    e = next;
  }
  return {0, 0};
}

// Returns a pointer into kTable with a length; the word has no ending zero. Names hold only bytes
// from &0A to &7F, so they cannot be mistaken for a code. For code 4 the scan stops at the
// following code 5, giving " range" with length 6.
Word word_of(uint8_t code) {
  for (size_t i = 0; i < kTable.size(); ++i) {
    if (kTable[i] != code) continue;
    size_t n = i + 1;
    while (n < kTable.size() && kTable[n] >= 0x0A && kTable[n] < 0x80) ++n;
    return {kTable.data() + i + 1, n - i - 1};
  }
  return {nullptr, 0};
}

}  // namespace zrk
