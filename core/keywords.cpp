/*
 * Translates between keyword text and one-byte tokens, and expands the fragment codes used in
 * error messages. The readable lists are packed at compile time into one byte table, where each
 * entry is a code followed by its letters. match_keyword walks that table entry by entry to turn
 * program text into a token, and word_of searches it by code to get the letters back. Both depend
 * on codes and letters never sharing values, and on the order of the entries.
 */
#include "core/keywords.h"

#include <array>

#include "core/text.h"

namespace zrk {

namespace {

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
    {0x80, "AND", U}, {0x94, "ABS", U}, {0x95, "ACS", U}, {0x96, "ADVAL", U},
    {0x97, "ASC", U}, {0x98, "ASN", U}, {0x99, "ATN", U}, {0xC6, "AUTO", U},
    {0x9A, "BGET", C}, {0xD5, "BPUT", C},
    {0xFB, "COLOUR", U}, {0xFB, "COLOR", U}, {0xD6, "CALL", U}, {0xD7, "CHAIN", U},
    {0xBD, "CHR$", U}, {0xD8, "CLEAR", C}, {0xD9, "CLOSE", C}, {0xDA, "CLG", C},
    {0xDB, "CLS", C}, {0x9B, "COS", U}, {0x9C, "COUNT", C},
    {0xDC, "DATA", U}, {0x9D, "DEG", U}, {0xDD, "DEF", U}, {0xC7, "DELETE", U},
    {0x81, "DIV", U}, {0xDE, "DIM", U}, {0xDF, "DRAW", U},
    {0xE1, "ENDPROC", C}, {0xE0, "END", C}, {0xE2, "ENVELOPE", U}, {0x8B, "ELSE", U},
    {0xA0, "EVAL", U}, {0x9E, "ERL", C}, {0x85, "ERROR", U}, {0xC5, "EOF", C},
    {0x82, "EOR", U}, {0x9F, "ERR", C}, {0xA1, "EXP", U}, {0xA2, "EXT", C},
    {0xE3, "FOR", U}, {0xA3, "FALSE", C}, {0xA4, "FN", U},
    {0xE5, "GOTO", U}, {0xBE, "GET$", U}, {0xA5, "GET", U}, {0xE4, "GOSUB", U},
    {0xE6, "GCOL", U},
    {0x93, "HIMEM", C},
    {0xE8, "INPUT", U}, {0xE7, "IF", U}, {0xBF, "INKEY$", U}, {0xA6, "INKEY", U},
    {0xA8, "INT", U}, {0xA7, "INSTR(", U},
    {0xC9, "LIST", U}, {0x86, "LINE", U}, {0xC8, "LOAD", U}, {0x92, "LOMEM", C},
    {0xEA, "LOCAL", U}, {0xC0, "LEFT$(", U}, {0xA9, "LEN", U}, {0xE9, "LET", U},
    {0xAB, "LOG", U}, {0xAA, "LN", U},
    {0xC1, "MID$(", U}, {0xEB, "MODE", U}, {0x83, "MOD", U}, {0xEC, "MOVE", U},
    {0xED, "NEXT", U}, {0xCA, "NEW", C}, {0xAC, "NOT", U},
    {0xCB, "OLD", C}, {0xEE, "ON", U}, {0x87, "OFF", U}, {0x84, "OR", U},
    {0x8E, "OPENIN", U}, {0xAE, "OPENOUT", U}, {0xAD, "OPENUP", U}, {0xFF, "OSCLI", U},
    {0xF1, "PRINT", U}, {0x90, "PAGE", C}, {0x8F, "PTR", C}, {0xAF, "PI", C},
    {0xF0, "PLOT", U}, {0xB0, "POINT(", U}, {0xF2, "PROC", U}, {0xB1, "POS", C},
    {0xCE, "PUT", U},
    {0xF8, "RETURN", C}, {0xF5, "REPEAT", U}, {0xF6, "REPORT", C}, {0xF3, "READ", U},
    {0xF4, "REM", U}, {0xF9, "RUN", C}, {0xB2, "RAD", U}, {0xF7, "RESTORE", U},
    {0xC2, "RIGHT$(", U}, {0xB3, "RND", C}, {0xCC, "RENUMBER", U},
    {0x88, "STEP", U}, {0xCD, "SAVE", U}, {0xB4, "SGN", U}, {0xB5, "SIN", U},
    {0xB6, "SQR", U}, {0x89, "SPC", U}, {0xC3, "STR$", U}, {0xC4, "STRING$(", U},
    {0xD4, "SOUND", U}, {0xFA, "STOP", C},
    {0xB7, "TAN", U}, {0x8C, "THEN", U}, {0xB8, "TO", U}, {0x8A, "TAB(", U},
    {0xFC, "TRACE", U}, {0x91, "TIME", C}, {0xB9, "TRUE", C},
    {0xFD, "UNTIL", U}, {0xBA, "USR", U},
    {0xEF, "VDU", U}, {0xBB, "VAL", U}, {0xBC, "VPOS", C},
    {0xFE, "WIDTH", U},
    // Statement forms of the pseudo-variables: never matched, only printed.
    {0xD3, "HIMEM", U}, {0xD2, "LOMEM", U}, {0xD0, "PAGE", U}, {0xCF, "PTR", U},
    {0xD1, "TIME", U},
};

// Message fragments, codes 1-8.
constexpr const char* kFragments[] = {
    "Missing ", "No such ", "Bad ", " range", "variable", "Out of", "No ", " space",
};

constexpr size_t text_length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// This count must agree with what build_table writes: a code byte and the letters, a 0 for a
// conditional entry, and two end bytes. "PI" takes 1 + 2 + 1 = 4 bytes.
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
  // Fragment codes follow from position: "Missing " is 1 and " space" is 8. The error messages
  // contain these codes, so reordering the fragments would change their wording.
  uint8_t code = 1;
  for (const char* f : kFragments) {
    t[p++] = code++;
    for (size_t i = 0; f[i]; ++i) t[p++] = uint8_t(f[i]);
  }
  // The first &FF ends the last run of letters; the second is what match_keyword reads as a first
  // letter, higher than any character of a name.
  t[p++] = 0xFF;
  t[p++] = 0xFF;
  return t;
}

constexpr auto kTable = build_table();

}  // namespace

const uint8_t* keyword_table() { return kTable.data(); }
size_t keyword_table_size() { return kTable.size(); }

// Returns the token and the number of characters used, or 0 and 0 if nothing fits. The first
// fitting entry wins, so "P." means PRINT, and "END." means ENDPROC because that entry stands
// before END.
KeywordMatch match_keyword(const uint8_t* text) {
  const uint8_t c = text[0];
  size_t e = 0;  // table position of the current entry's token byte
  while (e < kTable.size()) {
    const uint8_t first = kTable[e + 1];
    // "J" stops at LIST, the first entry beyond it. The same test keeps the statement forms at the
    // end of the list from matching: "H" already stops at INPUT.
    if (c < first) break;  // first letters are sorted; &FF &FF ends the walk
    size_t next = e + 1;
    while (next < kTable.size() && kTable[next] < 0x80) ++next;
    if (c == first) {
      // Compare the following name characters (a conditional entry's &00
      // counts as one that only a non-name character satisfies).
      size_t t = 0;
      // n walks the entry and t the text. For "END " the ENDPROC entry fails at P against the
      // space; the END entry then reaches its 0, finds no name character and returns length 3.
      for (size_t n = e + 2;; ++n) {
        // An unconditional keyword matches even inside a longer word: "TOTAL" gives TO with length
        // 2.
        if (n == next) return {kTable[e], t + 1};  // complete, not conditional
        const uint8_t want = kTable[n];
        const uint8_t got = text[++t];
        // The dot is tested before the letters and is counted in the length, so "P." uses 2
        // characters.
        if (got == '.') return {kTable[e], t + 1};
        if (want != 0 && got == want) continue;
        // A further name character rules out a conditional keyword: "ENDX" does not match END.
        if (is_name_char(got)) break;
        if (want == 0) return {kTable[e], t};  // conditional: position stays on the last letter
        break;
      }
    }
    e = next;
  }
  return {0, 0};
}

// The first entry with the code decides the spelling, so &FB gives COLOUR, not COLOR. The code
// must be a token or a fragment code, as 0 or a letter would hit bytes inside an entry. The text
// points into the table and has no terminator, so the length must be used.
Word word_of(uint8_t code) {
  for (size_t i = 0; i < kTable.size(); ++i) {
    if (kTable[i] != code) continue;
    // The run of letters ends at any byte below &0A, which leaves out a conditional entry's 0 and
    // the code of the next fragment.
    size_t n = i + 1;
    while (n < kTable.size() && kTable[n] >= 0x0A && kTable[n] < 0x80) ++n;
    return {kTable.data() + i + 1, n - i - 1};
  }
  // Codes that have no entry, such as &8D, give a null pointer with length 0.
  return {nullptr, 0};
}

}  // namespace zrk
