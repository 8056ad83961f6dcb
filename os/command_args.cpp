/*
 * Reads blanks, numbers and addresses out of a command line for the star commands. The readers
 * that take p by reference move it on, so calls can be chained along one line; a number with no
 * digits reads as 0.
 */
#include "os/command_args.h"

#include "core/interp.h"
#include "core/text.h"
#include "os/dos_errors.h"
#include "platform/pc.h"

namespace zrk {

namespace {

int hex_digit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Folds lower case to upper; digits are tested first because the mask would change them too.
  c &= 0xDF;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

uint16_t skip_blanks(Interp& in, uint16_t p) {
  while (in.ws[p] == ' ') ++p;
  return p;
}

bool at_line_end(Interp& in, uint16_t p) { return in.ws[skip_blanks(in, p)] == kCR; }

void expect_line_end(Interp& in, uint16_t p) {
  if (!at_line_end(in, p)) raise_os_error(os_error::kBadCommand);
}

uint32_t read_decimal(Interp& in, uint16_t& p) {
  p = skip_blanks(in, p);
  uint32_t n = 0;
  while (in.ws[p] >= '0' && in.ws[p] <= '9') n = n * 10 + uint32_t(in.ws[p++] - '0');
  p = skip_blanks(in, p);
  return n;
}

uint32_t read_on_off(Interp& in, uint16_t p) {
  p = skip_blanks(in, p);
  // The O must go first, since it is no hexadecimal digit and would end the number. A missing
  // argument also gives 0, the same as ON.
  if ((in.ws[p] & 0xDF) == 'O') ++p;
  uint32_t n = 0;
  for (int d; (d = hex_digit(in.ws[p])) >= 0; ++p) n = n << 4 | uint32_t(d);
  return n;
}

CommandAddress read_address(Interp& in, uint16_t& p) {
  p = skip_blanks(in, p);
  uint32_t n = 0;
  int digits = 0;
  for (int d; (d = hex_digit(in.ws[p])) >= 0; ++p, ++digits) n = n << 4 | uint32_t(d);
  // The count of digits decides, not the value: 1234 is a workspace offset, but 00001234 is
  // segment 0, offset 1234.
  if (digits <= 4) return CommandAddress{seg::workspace, uint16_t(n), n, digits > 0};
  return CommandAddress{uint16_t(n >> 16), uint16_t(n), n, true};
}

}  // namespace zrk
