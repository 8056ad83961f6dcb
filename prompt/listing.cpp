/*
 * Converts between listing text and the stored form, in which a line is a length byte, a line
 * number with its low byte first, tokenized text and a CR, and 00 FF FF ends the program.
 * tokenize_listing checks the line numbers, turns UTF-8 into CP437 and has encode_program_line
 * build each line. list_program goes the other way through list_line, which uses TextScan to tell
 * tokens from equal byte values in literal text.
 */
#include "prompt/listing.h"

#include <cstring>

#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/text.h"
#include "core/tokenizer.h"
#include "core/tokens.h"
#include "platform/transcript.h"

namespace zrk {

namespace {

constexpr size_t kLineOverhead = 4;  // length byte, line number, CR

// Tokens after which the tokenizer is at a statement start again.
bool starts_statement(uint8_t token) {
  return token == tok::kThen || token == tok::kElse || token == tok::kRepeat ||
         token == tok::kError;
}

// The CP437 byte of the UTF-8 character at text[i] (i moves past it), or -1.
int cp437_byte(std::string_view text, size_t& i) {
  const uint8_t lead = uint8_t(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return -1;
  // The mask keeps the lead byte's payload: 1Fh, 0Fh or 07h for one, two or three further bytes.
  // C3 A9 gives 3 << 6 | 29h = E9h, found in the table at 82h.
  char32_t u = lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return -1;
    u = u << 6 | (uint8_t(text[i++]) & 0x3F);
  }
  for (int b = 0x80; b < 0x100; ++b)
    if (kCp437[b] == u) return b;
  return -1;
}

std::string at_line(size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// The failed result for listing line line.
ListingResult failure(ListingResult& r, size_t line, const std::string& what) {
  // The program built so far stays in r without an end marker, so callers must test error before
  // using it.
  r.error = at_line(line, what);
  r.error_line = line;
  return r;
}

}  // namespace

ListingResult tokenize_listing(std::string_view text) {
  ListingResult r;
  long previous = -1;
  size_t line_no = 0;
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a UTF-8 byte order mark
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank lines are counted before being skipped, so errors and listing_lines refer to lines of
    // the text as given.
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

    size_t i = line.find_first_not_of(' ');
    if (line[i] < '0' || line[i] > '9') {
      return failure(r, line_no, "text without a line number");
    }
    unsigned long number = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
      number = number * 10 + unsigned(line[i++] - '0');
      if (number > 0xFFFF) {
        return failure(r, line_no, "line number above 65535");
      }
    }
    if (long(number) == previous) {
      return failure(r, line_no, "duplicate line number " + std::to_string(number));
    }
    if (long(number) < previous) {
      return failure(r, line_no, "line " + std::to_string(number) + " is out of order (after " +
                                     std::to_string(previous) + ")");
    }
    previous = long(number);
    // Drops only the one space that list_line puts after the number; further spaces belong to the
    // text.
    if (i < line.size() && line[i] == ' ') ++i;

    std::vector<uint8_t> source;
    while (i < line.size()) {
      const int b = cp437_byte(line, i);
      if (b < 0) {
        return failure(r, line_no, "character not in the PC character set");
      }
      source.push_back(uint8_t(b));
    }
    source.push_back(kCR);

    uint8_t out[kMaxProgramLine];
    size_t length;
    try {
      length = encode_program_line(uint16_t(number), source.data(), out);
    } catch (const BasicError& e) {
      return failure(r, line_no, e.number == kTooBig
                                     ? "a line number in the text is above 65535"
                                     : "line too long (more than 251 bytes once tokenized)");
    }
    r.program.insert(r.program.end(), out, out + length);
    r.listing_lines.push_back(line_no);
  }
  r.program.insert(r.program.end(), {0x00, 0xFF, 0xFF});
  return r;
}

size_t encode_program_line(uint16_t number, const uint8_t* text, uint8_t* line) {
  // A separate buffer leaves line untouched if the tokenizer throws. The length excludes the CR,
  // which is added below, so two bytes of tokenized text make a line of 6.
  uint8_t out[kMaxTokenizedText + 4];
  const size_t length = tokenize_text(text, out, TokenizeFor::ProgramLine);
  std::memcpy(line + 3, out, length);
  line[0] = uint8_t(length + kLineOverhead);
  line[1] = uint8_t(number);
  line[2] = uint8_t(number >> 8);
  line[3 + length] = kCR;
  return length + kLineOverhead;
}

bool TextScan::code(uint8_t b) {
  // Spaces, commas and line number tokens leave statement_start_ alone, so a star after THEN and a
  // space still makes the rest of the line literal.
  if (!quoted_ && !literal_ && b != ' ' && b != ',' && b != tok::kLineNumber) {
    if (b == '*' && statement_start_) literal_ = true;
    statement_start_ = b == ':' || starts_statement(b);
  }
  // Comparing the state before and after the byte makes both the opening and the closing quote
  // count as text. A REM or DATA token is itself code, but what follows is literal until the scan
  // ends, so each line needs a new TextScan.
  const bool was_quoted = quoted_;
  if (b == '"' && !literal_) quoted_ = !quoted_;
  const bool is_code = !literal_ && !was_quoted && !quoted_;
  if (is_code && (b == tok::kRem || b == tok::kData)) literal_ = true;
  return is_code;
}

std::string list_line(const uint8_t* line) {
  std::string out = std::to_string(line[1] | line[2] << 8);
  // A line with no text has length 4, so end is 3 and the loop below does not run.
  const size_t end = line[0] - 1u;  // the CR
  if (3 < end) out += ' ';  // an empty line lists as its number alone
  TextScan scan;
  for (size_t i = 3; i < end; ++i) {
    const uint8_t b = line[i];
    if (!scan.code(b) || !tok::is_token(b)) {
      out += char(b);
      continue;
    }
    // The three bytes after this token encode the number. They bypass the scan, where one could be
    // mistaken for a quote or a token.
    if (b == tok::kLineNumber && i + 3 < end) {
      out += std::to_string(decode_line_number(line + i + 1));
      i += 3;
      continue;
    }
    const Word w = word_of(b);
    if (w.length == 0) out += char(b);
    else out.append(reinterpret_cast<const char*>(w.text), w.length);
  }
  return out;
}

std::string list_program(const uint8_t* program, size_t size) {
  std::string out;
  size_t p = 0;
  // The end marker's zero length stops the loop, as does a line that would run past size. The
  // minimum of 4 also ensures that p advances.
  while (p < size && program[p] >= kLineOverhead && p + program[p] <= size) {
    // list_line returns raw character bytes, so those in the token range are converted here by
    // append_cp437.
    for (const char c : list_line(program + p)) {
      if (!tok::is_token(uint8_t(c))) out += c;
      else append_cp437(out, uint8_t(c));
    }
    out += '\n';
    p += program[p];
  }
  return out;
}

}  // namespace zrk
