/*
 * Prints a list of items on the screen, or writes each value as a record to a channel. The
 * statement looks at the next byte of the list and passes it to the marks, the layout items or the
 * expression evaluator, while PrintState carries the field width, hex choice and newline choice
 * from one item to the next.
 */
#include "statements/print.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "expr/number_text.h"
#include "memory/strings.h"
#include "os/channels.h"
#include "core/tokens.h"

namespace zrk {

namespace {

void print_spaces(Interp& in, int n) {
  for (int i = 0; i < n; ++i) print_char(in, ' ');
}

// TAB(x): move to column x of this line, or of the next if x is behind.
void tab_to_column(Interp& in, uint8_t x) {
  uint8_t count = in.ws[cell::count];
  if (x == count) return;
  if (x < count) newline(in);
  // The count is read again because newline may have changed it. From column 3, TAB(10) prints 7
  // spaces.
  print_spaces(in, x - in.ws[cell::count]);
}

// The value's text is built in the string accumulator and printed from there.
void print_value(Interp& in, const Value& v, uint8_t field_width, bool hex) {
  const char* text = reinterpret_cast<const char*>(in.ws.data() + cell::string_accumulator);
  int length;
  if (v.is_string()) {
    length = copy_to_accumulator(in, v).str_len;
  } else {
    char* out = reinterpret_cast<char*>(in.ws.overwrite(cell::string_accumulator, 0x100));
    length = hex ? format_hex(to_integer(v), out)
                 : format_number(v, in.dword(cell::at_percent), out);
    // Pads on the left, numbers only: 3 characters in a field of 10 get 7 spaces first, and longer
    // text is printed whole.
    if (field_width > length) print_spaces(in, field_width - length);
  }
  for (int i = 0; i < length; ++i) print_char(in, uint8_t(text[i]));
}

// PRINT#channel {, expression}: each value as a channel record.
Next print_to_channel(Interp& in) {
  ++in.ptr;
  uint16_t channel = uint16_t(eval_factor_integer(in));
  while (peek_char(in) == ',') {
    ++in.ptr;
    channel_write_value(in, channel, eval_expression(in));
  }
  return Next::Statement;
}

}  // namespace

bool is_layout_item(uint8_t c) { return c == '\'' || c == tok::kTab || c == tok::kSpc; }

void print_layout_item(Interp& in, uint8_t c) {
  if (c == '\'') {
    newline(in);
  } else if (c == tok::kSpc) {
    print_spaces(in, uint8_t(eval_factor_integer(in)));
  } else {
    int32_t x = eval_integer(in);
    if (peek_char(in) == ',') {
      ++in.ptr;
      int32_t y = eval_integer(in);
      expect_close_bracket(in);
      // VDU 31 takes the column and then the row, each sent as one byte, so 256 becomes 0.
      write_char(in, 31);
      write_char(in, uint8_t(x));
      write_char(in, uint8_t(y));
    } else {
      expect_close_bracket(in);
      tab_to_column(in, uint8_t(x));
    }
  }
}

// The width is only the low byte of @%; format_number gets all four bytes.
PrintState print_start(const Interp& in) { return PrintState{in.ws[cell::at_percent], false, false}; }

void print_mark(Interp& in, PrintState& state, uint8_t c) {
  if (c == '~') {
    state.hex = true;
  } else if (c == ';') {
    state.no_newline = true;
    state.hex = false;
    // Numbers after a semicolon are unpadded until a comma takes the width from @% again.
    state.field_width = 0;
  } else if (c == ',') {
    uint8_t tab = in.ws[cell::at_percent];
    // A zero width would divide by zero in the remainder. With width 10 and count 13, seven spaces
    // lead to column 20.
    if (tab != 0)
      while (in.ws[cell::count] % tab != 0) print_char(in, ' ');
    state.field_width = tab;
    state.hex = false;
  } else {
    newline(in);  // '
  }
}

void print_item_value(Interp& in, PrintState& state, const Value& v) {
  print_value(in, v, state.field_width, state.hex);
}

void print_finish(Interp& in, const PrintState& state) {
  if (!state.no_newline) newline(in);
}

Next statement_print(Interp& in) {
  if (in.ws[in.ptr] == '#') return print_to_channel(in);
  PrintState state = print_start(in);
  for (;;) {
    uint8_t c = peek_char(in);
    if (at_statement_end(c)) break;
    // Each item clears this and only a semicolon sets it again, so the newline is held back just
    // when the list ends with one.
    state.no_newline = false;
    ++in.ptr;
    if (c == '~' || c == ';' || c == ',' || c == '\'') {
      print_mark(in, state, c);
    } else if (is_layout_item(c)) {
      print_layout_item(in, c);
    } else {
      --in.ptr;
      print_item_value(in, state, eval_expression(in));
    }
  }
  print_finish(in, state);
  return Next::Statement;
}

}  // namespace zrk
