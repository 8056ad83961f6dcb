/*
 * Hands the items of DATA lines to READ one by one. data_ptr rests on the byte before the next
 * item: the DATA token, a comma, or a CR when the line is used up. READ passes that byte first, so
 * RESTORE and CLEAR need only place the pointer.
 */
#include "statements/data.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "memory/variables.h"
#include "statements/fields.h"
#include "statements/input.h"
#include "core/tokens.h"

namespace zrk {

namespace {

bool is_data_line(const Interp& in, uint16_t line) {
  return in.ws[line + 3] == tok::kData;
}

// The first DATA line at or after line; 0 when the end marker comes first.
// The end position is left in *end_marker.
uint16_t next_data_line(const Interp& in, uint16_t line, uint16_t* end_marker) {
  uint32_t p = line;
  // A line starts with its length, so adding it gives the next line, and a zero length is the end
  // marker. The bound keeps the look at p + 3 inside the 64K workspace.
  while (p < 0xFFFC && in.ws[p] != 0) {
    if (is_data_line(in, uint16_t(p))) return uint16_t(p);
    p += in.ws[p];
  }
  if (end_marker) *end_marker = uint16_t(p);
  return 0;
}

}  // namespace

void restore_data(Interp& in, uint16_t from) {
  uint16_t end = 0;
  uint16_t line = next_data_line(in, from, &end);
  in.set_word(cell::data_ptr, line ? uint16_t(line + 3) : uint16_t(end - 1));
}

Next statement_read(Interp& in) {
  if (in.ws[in.ptr] == '#') return input_from_channel(in);
  for (;;) {
    uint16_t pos = in.word(cell::data_ptr);
    uint8_t passed = in.ws[pos++];
    if (passed == kCR) {
      uint16_t line = next_data_line(in, pos, nullptr);
      if (line == 0) raise_error(kOutOfData);
      // Skips the length byte, the line number and the DATA token.
      pos = uint16_t(line + 4);
    }
    VarRef ref = find_or_create(in);
    if (is_string_type(ref.type)) {
      assign_field(in, ref, read_field(in, pos));
    } else {
      // A numeric item is evaluated as an expression, so in.ptr is lent to the DATA text and then
      // put back on the statement.
      uint16_t statement = in.ptr;
      in.ptr = pos;
      Value v = eval_numeric(in);
      pos = in.ptr;
      in.ptr = statement;
      store_number(in, ref, v);
    }
    in.set_word(cell::data_ptr, pos);
    if (peek_char(in) != ',') return Next::Statement;
    ++in.ptr;
  }
}

Next statement_restore(Interp& in) {
  uint16_t from = in.word(cell::page);
  if (!at_statement_end(peek_char(in))) {
    LineSearch s = find_line(in, uint16_t(eval_factor_integer(in)));
    if (!s.found) raise_error(kNoSuchLine);
    from = s.line;
  }
  restore_data(in, from);
  return Next::Statement;
}

Next statement_clear(Interp& in) {
  clear_variables(in);
  restore_data(in, in.word(cell::page));
  return Next::Statement;
}

}  // namespace zrk
