// The program store: tokenized lines from PAGE to TOP.
#pragma once
#include <cstdint>
#include "core/workspace.h"

namespace zrk {

struct Interp;

struct LineSearch {
  uint16_t line;  // length byte of the first line whose number is >= n
  bool found;     // its number equals n
};

// The TOP of the store at page in ws (the address after the end marker's
// zero length byte + 3), or 0 when it is malformed: a line not ended by CR,
// or no zero length byte inside the workspace.
uint16_t program_end(Workspace ws, uint16_t page);
// Sets TOP; a store without its end marker prints "Bad program", tells
// the host (in.report_untrapped) and ends the run with kUntrappedStatus.
uint16_t check_program(Interp& in);
LineSearch find_line(Interp& in, uint16_t n);
uint16_t line_number_at(Interp& in, uint16_t p);
void encode_line_number(uint16_t n, uint8_t out[4]);
uint16_t decode_line_number(const uint8_t bytes[3]);  // the three bytes after &8D

}  // namespace zrk
