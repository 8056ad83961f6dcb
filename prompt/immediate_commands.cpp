/*
 * Runs the commands that work on the stored program; install_immediate_commands enters them in the
 * statement dispatch table. Each handler first refuses to run from program text, then reads its
 * arguments and checks that nothing follows them, so a malformed command fails before the store
 * changes. NEW, OLD, LOAD and RENUMBER hand a complete image to set_program_image, while AUTO and
 * DELETE edit by line number. NEW, OLD and LOAD share the removed bytes kept in the prompt
 * session.
 */
#include "prompt/immediate_commands.h"

#include <algorithm>

#include "core/errors.h"
#include "core/interp.h"
#include "core/output.h"
#include "core/poll.h"
#include "core/program.h"
#include "core/stack_space.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "os/channels.h"
#include "platform/pc.h"
#include "prompt/listing.h"
#include "prompt/renumber.h"
#include "prompt/session.h"
#include "prompt/store_edit.h"
#include "statements/program_statements.h"

namespace zrk {

namespace {

constexpr uint16_t kDefaultStart = 10, kDefaultStep = 10;
constexpr uint16_t kLastLine = 0xFFFF;

// The commands run only in a typed line, never in program text.
void refuse_in_program(Interp& in) {
  // The range is half open: a statement at page is refused, one at top is not.
  const uint16_t at = in.word(cell::stmt_ptr);
  if (at >= in.word(cell::page) && at < in.word(cell::top)) raise_error(kSyntaxError);
}

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// A line number written in decimal at ptr (after spaces); false when none.
bool read_line_number(Interp& in, uint16_t& n) {
  // With no digit n keeps its value, which lets callers set defaults beforehand.
  if (!is_digit(peek_char(in))) return false;
  uint32_t v = 0;
  while (is_digit(in.ws[in.ptr])) {
    v = v * 10 + uint32_t(in.ws[in.ptr++] - '0');
    // Tested after each digit, so v never passes 655359 and cannot overflow however many digits
    // are typed.
    if (v > 0xFFFF) raise_error(kTooBig);
  }
  n = uint16_t(v);
  return true;
}

bool read_comma(Interp& in) {
  if (peek_char(in) != ',') return false;
  ++in.ptr;
  return true;
}

// [start[,step]] for AUTO and RENUMBER; a step of 0 is refused.
void read_start_and_step(Interp& in, uint16_t& start, uint16_t& step) {
  // AUTO alone gives 10,10; AUTO 100 gives 100,10; AUTO ,5 gives 10,5. A comma with no number
  // after it is an error.
  start = kDefaultStart;
  step = kDefaultStep;
  read_line_number(in, start);
  if (read_comma(in) && !read_line_number(in, step)) raise_error(kSyntaxError);
  // A step of 0 would make AUTO offer the same line for ever.
  if (step == 0) raise_error(kSyntaxError);
  expect_statement_end(in);
}

void print_bytes(Interp& in, const std::string& text) {
  for (const char c : text) print_char(in, uint8_t(c));
}

PromptSession& session_of(Interp& in) { return *in.prompt_session; }

Next command_list(Interp& in) {
  refuse_in_program(in);
  // With no argument all lines are listed; "100" lists that line alone, "100," lists from it to
  // the end, and ",100" lists up to it.
  uint16_t from = 0, to = kLastLine;
  const bool has_from = read_line_number(in, from);
  if (read_comma(in)) read_line_number(in, to);
  else if (has_from) to = from;
  expect_statement_end(in);
  const std::vector<uint8_t> image = program_image(in);
  // Adding a line's length byte leads to the next line; the zero length in the end marker stops
  // the walk.
  for (size_t p = 0; image[p] != 0; p += image[p]) {
    const uint16_t n = uint16_t(image[p + 1] | image[p + 2] << 8);
    if (n < from || n > to) continue;
    escape_lookahead(in);
    check_critical_and_escape(in);
    print_bytes(in, list_line(&image[p]));
    newline(in);
  }
  return Next::Statement;
}

Next command_new(Interp& in) {
  refuse_in_program(in);
  expect_statement_end(in);
  const uint16_t page = in.word(cell::page);
  // An empty store is just the three-byte end marker, so top is then page + 3. The old program
  // must be copied before the marker is written over its first bytes.
  const uint16_t top = program_end(in.ws, page);
  // NEW of an empty store keeps what the last NEW removed.
  if (top > page + 3) session_of(in).removed.assign(in.ws.data() + page, in.ws.data() + top);
  set_program_image(in, {0x00, 0xFF, 0xFF});
  return Next::Statement;
}

Next command_old(Interp& in) {
  refuse_in_program(in);
  expect_statement_end(in);
  // NEW wrote 00 FF FF over the first three bytes, so the comparison starts after them and the
  // saved copy supplies them. The store must also still be empty, or OLD would replace a newer
  // program.
  const std::vector<uint8_t>& removed = session_of(in).removed;
  const uint16_t page = in.word(cell::page);
  // Everything after the first line header is still as NEW left it.
  const bool intact = removed.size() > 3 && page + removed.size() <= 0x10000 &&
                      std::equal(removed.begin() + 3, removed.end(), in.ws.data() + page + 3) &&
                      program_end(in.ws, page) == page + 3;
  if (!intact) raise_bad_program();
  set_program_image(in, removed);
  return Next::Statement;
}

// A loaded file is a program store when it ends at its end marker (the
// zero length byte alone, or all three bytes).
bool is_program_store(Interp& in, uint16_t page, uint32_t size) {
  const uint16_t top = program_end(in.ws, page);
  if (top == 0) return false;
  // The count includes the three-byte marker, so a file two bytes shorter stops at the zero length
  // byte: an empty program may be 3 bytes or 1. Files of other sizes are read as listings.
  const uint32_t lines_and_marker = uint32_t(top - page);
  if (size == lines_and_marker) return in.ws[top - 2] == 0xFF && in.ws[top - 1] == 0xFF;
  return size == lines_and_marker - 2;
}

Next command_load(Interp& in) {
  refuse_in_program(in);
  string_to_accumulator(in);
  expect_statement_end(in);
  const uint16_t page = in.word(cell::page);
  // Comparing first gives a room of 0 when the stack is within the margin, where the subtraction
  // would go below zero.
  const uint32_t room = stack_top(in) > page + kStackMargin ? stack_top(in) - page - kStackMargin : 0;
  // What the load overwrites comes back if the file is not a program.
  const std::vector<uint8_t> before(in.ws.data() + page, in.ws.data() + page + room);
  const auto restore = [&] { in.ws.write(page, before.data(), uint32_t(before.size())); };
  uint32_t size;
  try {
    size = load_file(in, cell::string_accumulator, page, room);
  } catch (const BasicError&) {
    restore();
    throw;
  }
  // A file that exactly fills the room is refused too.
  if (size >= room) {
    restore();
    raise_error(kNoRoom);
  }
  std::vector<uint8_t> image;
  if (is_program_store(in, page, size)) {
    image.assign(in.ws.data() + page, in.ws.data() + program_end(in.ws, page));
    // A file ending at the zero length byte did not supply these two bytes, so memory there still
    // holds old contents.
    image[image.size() - 2] = image[image.size() - 1] = 0xFF;
  } else {
    // The text is tokenized while it lies in the store, and only then does the old program return;
    // restoring first would overwrite the text.
    ListingResult r = tokenize_listing(
        std::string_view(reinterpret_cast<const char*>(in.ws.data() + page), size));
    restore();
    if (!r.error.empty()) {
      const std::string message = "\x03listing, " + r.error;  // fragment 3 is "Bad "
      raise_error_text(kNoRoom, message.c_str());
    }
    image = std::move(r.program);
  }
  set_program_image(in, image);
  // With nothing kept, OLD raises its error instead of bringing back a program from before the
  // load.
  session_of(in).removed.clear();
  return Next::Statement;
}

Next command_save(Interp& in) {
  refuse_in_program(in);
  string_to_accumulator(in);
  expect_statement_end(in);
  // The image is used only for its length; the bytes saved come from the store at page.
  const std::vector<uint8_t> image = program_image(in);
  save_file(in, cell::string_accumulator, seg::workspace, in.word(cell::page),
            uint32_t(image.size()));
  return Next::Statement;
}

// Offers each line number in turn; the typed text becomes that line.
// Escape (an error) ends it.
Next command_auto(Interp& in) {
  refuse_in_program(in);
  uint16_t start, step;
  read_start_and_step(in, start, step);
  // The 32-bit n can pass 65535 and end the loop: AUTO 65530,10 offers 65530, then n is 65540. In
  // 16 bits it would wrap to 4.
  for (uint32_t n = start; n <= kLastLine; n += step) {
    if (n == 0) print_char(in, '0');  // print_line_number leaves 0 out
    print_line_number(in, uint16_t(n));
    print_char(in, ' ');
    read_typed_line(in);
    uint16_t p = cell::input_buffer;
    while (in.ws[p] == ' ') ++p;
    // An empty line, or one of spaces only, deletes this number from the program and the numbering
    // goes on.
    if (in.ws[p] == kCR) {
      delete_program_lines(in, uint16_t(n), uint16_t(n));
      continue;
    }
    uint8_t line[kMaxProgramLine];
    encode_program_line(uint16_t(n), in.ws.data() + cell::input_buffer, line);
    put_program_line(in, line);
  }
  return Next::Statement;
}

Next command_delete(Interp& in) {
  refuse_in_program(in);
  uint16_t from, to;
  if (!read_line_number(in, from) || !read_comma(in) || !read_line_number(in, to))
    raise_error(kSyntaxError);
  expect_statement_end(in);
  delete_program_lines(in, from, to);
  return Next::Statement;
}

Next command_renumber(Interp& in) {
  refuse_in_program(in);
  uint16_t start, step;
  read_start_and_step(in, start, step);
  std::vector<uint8_t> image = program_image(in);
  std::vector<MissingLine> missing;
  // Renumbering works on a copy, so a failure leaves the stored program as it was.
  if (!renumber_program(image, start, step, missing)) raise_error(kTooBig);
  set_program_image(in, image);
  // References to absent lines do not stop the renumbering; they are reported once the new program
  // is in place.
  for (const MissingLine& m : missing) {
    print_inline(in, "\x02line ");  // fragment 2 is "No such "
    print_line_number(in, m.target);
    print_at_line(in, m.line);
    newline(in);
  }
  return Next::Statement;
}

}  // namespace

void install_immediate_commands(Interp& in) {
  const auto put = [&in](uint8_t token, StatementHandler handler) {
    // The table starts at the first statement token, so a token below kFirstStatement would index
    // before it.
    in.statements[token - tok::kFirstStatement] = handler;
  };
  put(tok::kAuto, command_auto);
  put(tok::kDelete, command_delete);
  put(tok::kLoad, command_load);
  put(tok::kList, command_list);
  put(tok::kNew, command_new);
  put(tok::kOld, command_old);
  put(tok::kRenumber, command_renumber);
  put(tok::kSave, command_save);
}

}  // namespace zrk
