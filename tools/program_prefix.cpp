/*
 * Builds the 256-byte block that a DOS program finds in front of itself, from the command tail and
 * the end of its memory. build_program_prefix clears the block first, so fields it does not fill
 * stay zero, then hands the first two words of the tail to parse_fcb_name one at a time.
 */
#include "tools/program_prefix.h"

#include <cstring>

namespace zrk {

namespace {

constexpr size_t kFirstFcb = 0x5C, kSecondFcb = 0x6C, kTail = 0x80;
constexpr size_t kNameLength = 8, kExtensionLength = 3;

// strchr also matches the terminating zero of its list, hence the extra test for a zero character.
bool is_separator(char c) { return std::strchr(":.;,=+ \t", c) != nullptr && c != 0; }

bool is_terminator(char c) {
  // The cast keeps characters above 127 from turning negative and ending the name.
  return uint8_t(c) <= ' ' || std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr;
}

char capital(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Copies up to length characters of a name part into field, "*" filling
// the rest with "?"; characters beyond the field are skipped.
void parse_part(const std::string& text, size_t& i, uint8_t* field, size_t length) {
  size_t n = 0;
  while (i < text.size() && !is_terminator(text[i])) {
    if (text[i] == '*') {
      while (n < length) field[n++] = '?';
    } else if (n < length) {
      field[n++] = uint8_t(capital(text[i]));
    }
    ++i;
  }
}

}  // namespace

void parse_fcb_name(const std::string& text, size_t& i, uint8_t fcb[12]) {
  fcb[0] = 0;
  std::memset(fcb + 1, ' ', kNameLength + kExtensionLength);
  while (i < text.size() && is_separator(text[i])) ++i;
  // "b:game.bas" gives drive 2, "GAME" and "BAS"; without a letter and colon the drive byte stays
  // 0.
  if (i + 1 < text.size() && text[i + 1] == ':') {
    const char letter = capital(text[i]);
    if (letter >= 'A' && letter <= 'Z') {
      fcb[0] = uint8_t(letter - 'A' + 1);
      i += 2;
    }
  }
  parse_part(text, i, fcb + 1, kNameLength);
  if (i < text.size() && text[i] == '.') {
    ++i;
    parse_part(text, i, fcb + 1 + kNameLength, kExtensionLength);
  }
}

void build_program_prefix(uint8_t* psp, uint16_t memory_end, const std::string& tail) {
  std::memset(psp, 0, 0x100);
  psp[0] = 0xCD;  // INT 20h
  psp[1] = 0x20;
  psp[2] = uint8_t(memory_end);
  psp[3] = uint8_t(memory_end >> 8);
  // The first two words of the tail, each parsed from its own start.
  size_t i = 0;
  for (const size_t fcb : {kFirstFcb, kSecondFcb}) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    size_t end = i;
    while (end < tail.size() && tail[end] != ' ' && tail[end] != '\t') ++end;
    size_t at = 0;
    // Passing one word alone keeps the name parse from running into the next; a missing word
    // leaves blank names.
    parse_fcb_name(tail.substr(i, end - i), at, psp + fcb);
    i = end;
  }
  psp[kTail] = uint8_t(tail.size());
  std::memcpy(psp + kTail + 1, tail.data(), tail.size());
  // A tail of 126 characters puts this CR at offset 255, the last byte of the block; a longer one
  // would write past it.
  psp[kTail + 1 + tail.size()] = 0x0D;
}

}  // namespace zrk
