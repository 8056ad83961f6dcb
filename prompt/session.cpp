#include "prompt/session.h"

#include <cstring>

#include "core/error_trap.h"
#include "core/errors.h"
#include "core/hooks.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/program.h"
#include "core/stack_space.h"
#include "core/text.h"
#include "core/tokenizer.h"
#include "core/workspace_map.h"
#include "input/line_editor.h"
#include "memory/variables.h"
#include "prompt/immediate_commands.h"
#include "prompt/listing.h"
#include "prompt/store_edit.h"
#include "statements/run.h"
#include "system/startup.h"

namespace zrk {

namespace {

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// A typed line that starts with a number: the program line it gives
// replaces or joins the program; the number alone removes that line.
void edit_program_line(Interp& in, uint16_t p) {
  uint32_t number = 0;
  while (is_digit(in.ws[p])) {
    number = number * 10 + uint32_t(in.ws[p++] - '0');
    if (number > 0xFFFF) raise_error(kTooBig);
  }
  uint16_t text = p;
  if (in.ws[text] == ' ') ++text;  // one space after the number is not part of the text
  while (in.ws[p] == ' ') ++p;
  if (in.ws[p] == kCR) {
    delete_program_lines(in, uint16_t(number), uint16_t(number));
    return;
  }
  uint8_t line[kMaxProgramLine];
  encode_program_line(uint16_t(number), in.ws.data() + text, line);
  put_program_line(in, line);
}

// Any other typed line: tokenized as a program line would be, placed on
// the control stack with an end marker after it, and run.
[[noreturn]] void run_typed_statements(Interp& in, uint16_t text) {
  uint8_t tokens[kMaxTokenizedText + 4];
  const size_t length = tokenize_text(in.ws.data() + text, tokens, TokenizeFor::ProgramLine);
  // Only the heap must stay clear of it; what the line pushes or allocates
  // is checked for room as it goes.
  const int64_t at = int64_t(stack_top(in)) - int64_t(length + 4);
  if (at < int64_t(in.word(cell::free_ptr))) raise_error(kNoRoom);
  in.ws.write(at, tokens, length);
  in.ws[at + length] = kCR;
  in.ws[at + length + 1] = 0;  // the end marker: reaching it ends the run
  in.ws[at + length + 2] = 0xFF;
  in.ws[at + length + 3] = 0xFF;
  in.sp = uint16_t(at);
  run_immediate_line(in, uint16_t(at));
}

// An error raised outside the statement loop, told as the loop tells an
// untrapped one.
void report_error(Interp& in, const BasicError& e) {
  take_error(in, e);
  try {
    untrapped_error(in);
  } catch (const RunEnded&) {
  }
}

void print_banner(Interp& in, const std::string& banner) {
  for (const char c : banner) print_char(in, uint8_t(c));
  newline(in);
}

}  // namespace

void read_typed_line(Interp& in) {
  read_input_line(in);
  in.ws[cell::count] = 0;
}

void obey_typed_line(Interp& in, uint16_t text) {
  uint16_t p = text;
  while (in.ws[p] == ' ') ++p;
  if (in.ws[p] == kCR) return;
  if (is_digit(in.ws[p])) {
    edit_program_line(in, p);
    return;
  }
  if (in.ws[p] == '*') {
    // A command line takes the whole line and needs no room on the stack,
    // so *BYE works whatever the program has done to memory.
    in.set_word(cell::stmt_ptr, p);
    in.hooks.command_line(in, uint16_t(p + 1));
    return;
  }
  run_typed_statements(in, text);
}

void run_prompt_session(Interp& in, const std::string& banner) {
  PromptSession session;
  in.prompt_session = &session;
  in.report_untrapped = nullptr;  // every message stays on the session's screen
  install_immediate_commands(in);
  start_up(in);
  check_program(in);
  clear_variables(in);
  print_banner(in, banner);
  for (;;) {
    // Each typed line starts with an empty control stack and no ON ERROR
    // handler: the previous line's text is gone.
    in.sp = in.word(cell::himem);
    in.set_word(cell::error_handler_ptr, 0);
    in.set_word(cell::error_stack_mark, 0);
    try {
      if (in.ws[cell::count] != 0) newline(in);
      print_char(in, '>');
      read_typed_line(in);
      obey_typed_line(in, cell::input_buffer);
    } catch (const RunEnded&) {
    } catch (const BasicError& e) {
      report_error(in, e);
    }
  }
}

}  // namespace zrk
