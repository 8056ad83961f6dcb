// Output primitives: the write-character routine and counted output (COUNT,
// WIDTH), message text with token and fragment expansion, line numbers.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void write_char(Interp& in, uint8_t c);    // through wrch_vector; not counted
void print_char(Interp& in, uint8_t c);    // counted character output
void newline(Interp& in);                  // counted CR, LF
void print_text(Interp& in, const uint8_t* message);  // &00-ended message text
void print_inline(Interp& in, const char* text);      // fixed text of the caller
void print_line_number(Interp& in, uint16_t n);       // 0 prints nothing
bool print_at_line(Interp& in, uint16_t n);           // " at line n" when n != 0

}  // namespace zrk
