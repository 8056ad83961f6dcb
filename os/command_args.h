// Reading star-command arguments from a CR-ended command line in the
// workspace.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

uint16_t skip_blanks(Interp& in, uint16_t p);   // past spaces
bool at_line_end(Interp& in, uint16_t p);       // only spaces before CR
void expect_line_end(Interp& in, uint16_t p);   // "Bad command" otherwise

// A decimal number after spaces; p is left after it and the spaces behind.
uint32_t read_decimal(Interp& in, uint16_t& p);

// The ON/OFF argument of *ESC and *EGA: an optional "O", then a
// hexadecimal number ("ON" reads 0, "OFF" reads FF).
uint32_t read_on_off(Interp& in, uint16_t p);

// A *LOAD or *SAVE address in hexadecimal after spaces: up to four digits
// are a workspace offset, five or more a segment (upper 16 bits) and offset.
struct CommandAddress {
  uint16_t segment;
  uint16_t offset;
  uint32_t value;  // the number as read
  bool given;      // there was at least one digit
  uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
};
CommandAddress read_address(Interp& in, uint16_t& p);

}  // namespace zrk
