/*
 * Reads values for variables from the keyboard or a channel. statement_input walks the statement
 * once, printing prompts and layout as it meets them, and fetches a typed line only when a
 * variable finds the buffer used up. Several variables can therefore share one line.
 */
#include "statements/input.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "input/line_editor.h"
#include "memory/variables.h"
#include "os/channels.h"
#include "statements/fields.h"
#include "statements/print.h"
#include "core/tokens.h"

namespace zrk {

namespace {

// The empty buffer: a lone CR at its last byte, so the next variable reads a line.
constexpr uint16_t kEmptyBuffer = cell::input_buffer + 0xFF;

// Expects in.ptr just after the opening quote and leaves it after the closing one; a doubled quote
// prints as one.
void print_prompt_literal(Interp& in) {
  for (;;) {
    uint8_t c = in.ws[in.ptr];
    if (c == kCR) raise_error(kMissingQuote);
    ++in.ptr;
    if (c == '"') {
      if (in.ws[in.ptr] != '"') return;
      ++in.ptr;
    }
    print_char(in, c);
  }
}

}  // namespace

Next input_from_channel(Interp& in) {
  ++in.ptr;
  uint16_t channel = uint16_t(eval_factor_integer(in));
  while (peek_char(in) == ',') {
    ++in.ptr;
    channel_read_into(in, channel, find_or_create(in));
  }
  return Next::Statement;
}

Next statement_input(Interp& in) {
  if (in.ws[in.ptr] == '#') return input_from_channel(in);
  bool line_mode = false;
  if (in.ws[in.ptr] == tok::kLine) {
    ++in.ptr;
    line_mode = true;
  }
  // True means no "? " is printed before a line is read. A separator flips it, so INPUT "N" A$
  // shows N alone, while INPUT "N",A$ shows N and then the question mark.
  bool prompt_done = false;
  in.ws[kEmptyBuffer] = kCR;
  uint16_t pos = kEmptyBuffer;
  for (;;) {
    uint8_t c = peek_char(in);
    if (at_statement_end(c)) break;
    if (c == ',' || c == ';') {
      ++in.ptr;
      prompt_done = !prompt_done;
    } else if (c == '"') {
      ++in.ptr;
      print_prompt_literal(in);
      prompt_done = true;
      // Drops what is left of the typed line, so a variable after a prompt gets a fresh answer.
      pos = kEmptyBuffer;
    } else if (is_layout_item(c)) {
      ++in.ptr;
      print_layout_item(in, c);
      prompt_done = true;
      pos = kEmptyBuffer;
    } else {
      VarRef ref = find_or_create(in);
      // Passes the byte that ended the last field. With 1,2 typed for INPUT A,B the comma is
      // passed here and B takes 2 without a new line; a CR asks for one.
      uint8_t taken = in.ws[pos++];
      if (taken == kCR) {
        if (!prompt_done) {
          print_char(in, '?');
          print_char(in, ' ');
        }
        read_input_line(in);
        in.ws[cell::count] = 0;
        pos = cell::input_buffer;
      }
      Value text;
      if (line_mode) {
        uint16_t start = pos;
        while (in.ws[pos] != kCR) ++pos;
        text = Value::of_string(start, uint8_t(pos - start));
      } else {
        text = read_field(in, pos);
      }
      assign_field(in, ref, text);
      prompt_done = !prompt_done;
    }
  }
  return Next::Statement;
}

}  // namespace zrk
