/*
 * Turns raw text into fields and fields into variable values. read_field cuts out one field and
 * moves pos past it; assign_field then stores it as text or converts it through field_number, as
 * the variable's type demands.
 */
#include "statements/fields.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/arith.h"
#include "expr/number_text.h"

namespace zrk {

Value read_field(Interp& in, uint16_t& pos) {
  while (in.ws[pos] == ' ') ++pos;
  Value field;
  if (in.ws[pos] == '"') {
    ++pos;
    uint16_t length = 0;
    for (;;) {
      uint8_t c = in.ws[pos];
      if (c == kCR) raise_error(kMissingQuote);
      ++pos;
      if (c == '"') {
        if (in.ws[pos] != '"') break;
        ++pos;
      }
      // The length must fit the one byte a string value has for it.
      if (length == 255) raise_error(kStringTooLong);
      in.ws[cell::string_accumulator + length++] = c;
    }
    field = Value::of_string(cell::string_accumulator, uint8_t(length));
  } else {
    uint16_t start = pos;
    while (in.ws[pos] != ',' && in.ws[pos] != kCR && pos - start < 255) ++pos;
    // The value points into the source text, so those bytes must stay unchanged until it has been
    // stored.
    field = Value::of_string(start, uint8_t(pos - start));
  }
  while (in.ws[pos] == ' ') ++pos;
  return field;
}

Value field_number(Interp& in, const Value& text) {
  uint16_t p = text.str_addr;
  uint16_t end = uint16_t(text.str_addr + text.str_len);
  while (p != end && in.ws[p] == ' ') ++p;
  bool negative = false;
  // The sign is taken off here and applied after the digits are read: -12abc gives -12.
  if (p != end && (in.ws[p] == '+' || in.ws[p] == '-')) negative = in.ws[p++] == '-';
  size_t pos = 0;
  Value v;
  if (!read_number(in.ws.data() + p, uint16_t(end - p), pos, v)) return Value::of_int(0);
  return negative ? num_negate(v) : v;
}

void assign_field(Interp& in, VarRef ref, const Value& text) {
  if (is_string_type(ref.type)) store_value(in, ref, text);
  else store_number(in, ref, field_number(in, text));
}

}  // namespace zrk
