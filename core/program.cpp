/*
 * Walks the chain of program lines from PAGE and converts line numbers to and from their stored
 * form. A line is a length byte, a two-byte number, text and a CR, so adding the length reaches
 * the next line. check_program comes first: it validates the chain and writes the marker bytes
 * that stop find_line.
 */
#include "core/program.h"

#include "core/interp.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/text.h"
#include "core/tokens.h"

namespace zrk {

namespace {

// "Bad program": fragment 3 and "program".
const uint8_t kBadProgram[] = {3, 'p', 'r', 'o', 'g', 'r', 'a', 'm', 0};

}  // namespace

uint16_t program_end(Workspace ws, uint16_t page) {
  uint32_t p = page;
  for (;;) {
    if (p + 3 > 0x10000) return 0;  // no end marker inside the workspace
    const uint8_t length = ws[p];
    if (length == 0) return uint16_t(p + 3);
    p += length;
    if (p > 0x10000 || ws[p - 1] != kCR) return 0;
  }
}

uint16_t check_program(Interp& in) {
  const uint16_t top = program_end(in.ws, in.word(cell::page));
  if (top == 0) {
    print_text(in, kBadProgram);
    newline(in);
    if (in.report_untrapped) in.report_untrapped(in.report_context, "Bad program");
    end_run_with_status(in, kUntrappedStatus);
  }
  // Read as a line number these bytes are 65535, so find_line stops here for every n.
  in.ws[top - 2] = 0xFF;
  in.ws[top - 1] = 0xFF;
  in.set_word(cell::top, top);
  return top;
}

LineSearch find_line(Interp& in, uint16_t n) {
  uint16_t p = in.word(cell::page);
  if (in.ws[p] == 0) return {p, false};
  // The end marker's &FF &FF stops the walk; the count bounds a store whose
  // marker has been overwritten.
  for (uint32_t steps = 0; steps < 0x10000; ++steps) {
    const uint16_t number = in.word(uint16_t(p + 1));
    if (number >= n || in.ws[p] == 0) return {p, number == n};
    p = uint16_t(p + in.ws[p]);
  }
  return {p, false};
}

uint16_t line_number_at(Interp& in, uint16_t p) {
  uint32_t line = in.word(cell::page);
  if (p <= line) return 0;
  while (line < 0x10000) {
    const uint8_t length = in.ws[line];
    if (length == 0) return 0;
    // The address just past the CR still counts as this line: at &1000 with length 10, &1001 to
    // &100A give its number.
    if (line + length >= p) return in.word(uint16_t(line + 1));
    line += length;
  }
  return 0;
}

void encode_line_number(uint16_t n, uint8_t out[4]) {
  const uint8_t lo = uint8_t(n), hi = uint8_t(n >> 8);
  out[0] = tok::kLineNumber;
  // Collects the top two bits of both bytes, leaving three bytes in &40-&7F that cannot look like
  // a CR or a token. 1000 (&03E8) gives &64 &68 &43.
  out[1] = uint8_t((((lo & 0xC0) >> 2) | ((hi & 0xC0) >> 4)) ^ 0x54);
  out[2] = uint8_t((lo & 0x3F) | 0x40);
  out[3] = uint8_t((hi & 0x3F) | 0x40);
}

uint16_t decode_line_number(const uint8_t bytes[3]) {
  // The XOR also cancels the &40 added to each byte: &64 and &68 give &80 ^ &68 = &E8.
  const uint8_t lo = uint8_t(((bytes[0] << 2) & 0xC0) ^ bytes[1]);
  const uint8_t hi = uint8_t(((bytes[0] << 4) & 0xC0) ^ bytes[2]);
  return uint16_t(lo | hi << 8);
}

}  // namespace zrk
