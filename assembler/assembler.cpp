/*
 * Walks the program text at in.ptr, consuming separators and line ends in the outer loop and
 * handing everything else to a statement pass. That pass defines an optional label, emits
 * prefixes, matches the mnemonic, reads two operands and has them encoded. Emitting moves P%, so
 * the label and the listing's start addresses are taken first and the listing is printed last.
 */
#include "assembler/assembler.h"

#include "assembler/encoder.h"
#include "assembler/keyword_match.h"
#include "assembler/listing.h"
#include "assembler/location.h"
#include "assembler/mnemonics.h"
#include "assembler/operands.h"
#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/poll.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "memory/variables.h"

namespace zrk {

namespace {

// ".name": the variable is found or created and takes P%'s low word.
void define_label(Interp& in) {
  const VarRef ref = find_or_create(in);
  if (is_string_type(ref.type)) raise_error(kTypeMismatch);
  // With the errors bit clear the variable must still be integer zero, which catches a label
  // already given an address. With it set, a second pass may store the labels again.
  if (!(opt_value(in) & opt::errors)) {
    const Value old = load_value(in, ref);
    if (!old.is_int() || old.integer != 0) raise_error(kMultipleLabel);
  }
  store_number(in, ref, Value::of_int(location(in)));
}

// One statement from in.ptr (not at ":", "]" or CR); in.ptr is left on
// the ":" or CR that ends it.
void assemble_statement(Interp& in) {
  in.set_word(cell::stmt_ptr, in.ptr);
  ListedStatement listed{};
  listed.address = location(in);
  listed.store = store_address(in);
  listed.label_start = listed.label_end = in.ptr;
  if (in.ws[in.ptr] == '.') {
    ++in.ptr;
    define_label(in);
    listed.label_end = in.ptr;
  }
  skip_spaces(in);
  listed.text_start = in.ptr;
  skip_operand_separators(in);

  if (!is_statement_text_end(in.ws[in.ptr])) {
    int m;
    // A prefix is emitted at once and another mnemonic is then required, so a prefix alone is a
    // syntax error.
    for (;;) {
      m = match_mnemonic(in);
      if (m < 0) raise_error(kSyntaxError);
      const int prefix = prefix_byte(uint8_t(m));
      if (prefix < 0) break;
      emit_byte(in, uint8_t(prefix));
    }
    // A segment override in either operand is emitted while it is read, which puts it ahead of the
    // opcode.
    const Operand op1 = read_operand(in);
    const Operand op2 = read_operand(in);
    encode(in, uint8_t(m), op1, op2);
  }

  skip_operand_separators(in);
  uint8_t c = in.ws[in.ptr];
  // A colon ends a comment too, so what follows it is assembled as the next statement.
  if (c == ';' || c == '\\') {
    while (c != ':' && c != kCR) c = in.ws[++in.ptr];
  } else if (c != ':' && c != kCR) {
    raise_error(kSyntaxError);
  }
  if (opt_value(in) & opt::listing) {
    listed.byte_count = uint16_t(location(in) - listed.address);
    listed.text_end = in.ptr;
    list_statement(in, listed);
  }
}

}  // namespace

void assemble(Interp& in) {
  for (;;) {
    skip_spaces(in);
    const uint8_t c = in.ws[in.ptr];
    if (c == ':') {
      ++in.ptr;
    } else if (c == ']') {
      ++in.ptr;
      set_opt_value(in, opt::after_block);
      return;
    } else if (c == kCR) {
      ++in.ptr;
      line_header(in);
      in.set_word(cell::stmt_ptr, in.ptr);
      escape_lookahead(in);
      check_critical_and_escape(in);
    } else {
      assemble_statement(in);
    }
  }
}

}  // namespace zrk
