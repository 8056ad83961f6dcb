#include "core/loop.h"

#include <utility>

#include "assembler/assembler.h"
#include "core/error_trap.h"
#include "core/errors.h"
#include "core/interp.h"
#include "core/output.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "input/keys.h"
#include "memory/variables.h"
#include "os/channels.h"
#include "os/clock.h"
#include "os/commands.h"
#include "os/dos_errors.h"
#include "platform/pc.h"
#include "sound/sound.h"
#include "statements/procedures.h"

namespace zrk {

namespace {

constexpr uint8_t kEscapePollInterval = 20;

// Thrown by run_program: unwinds every nested loop to the outermost one,
// which continues with the line at in.ptr.
struct RestartRun : Unwind {};

// The DATA token of the first line that begins with DATA, else the last
// byte before the end marker.
uint16_t first_data_position(Interp& in) {
  uint32_t p = in.word(cell::page);
  while (p + 3 < 0x10000 && in.ws[p] != 0) {
    if (in.ws[p + 3] == tok::kData) return uint16_t(p + 3);
    p += in.ws[p];
  }
  return uint16_t(p - 1);
}

// Statements from in.ptr; at_line: in.ptr is on a length byte. Returns
// when "=" has ended a function body.
void run_statements(Interp& in, bool at_line) {
  if (at_line) line_header(in);
  for (;;) {
    in.set_word(cell::stmt_ptr, in.ptr);
    uint8_t& polls = in.ws[cell::escape_poll_count];
    if (--polls == 0) {
      polls = kEscapePollInterval;
      escape_lookahead(in);
    }
    check_critical_and_escape(in);
    if (--in.statements_left == 0) [[unlikely]] exit_to_dos(in);

    uint8_t c;
    do {
      skip_spaces(in);
      c = in.ws[in.ptr++];
    } while (c == ':');

    Next next = Next::Statement;
    if (c >= tok::kFirstStatement) {
      skip_spaces(in);
      const StatementHandler handler = in.statements[c - tok::kFirstStatement];
      if (handler == nullptr) raise_error(kSyntaxError);
      next = handler(in);
    } else if (c == kCR) {
      next = Next::Line;
    } else if (c == tok::kElse) {
      skip_rest_of_line(in);
      next = Next::Line;
    } else if (c == '*') {
      command_line(in, in.ptr);
      skip_rest_of_line(in);
      next = Next::Line;
    } else if (c == '=') {
      return_from_function(in);
      return;
    } else if (c == '[') {
      assemble(in);
      in.ws[cell::opt_flags] = uint8_t((in.ws[cell::opt_flags] & 0x0F) | 0x30);
    } else {
      --in.ptr;
      next = let_statement(in);
    }
    if (next == Next::Line) line_header(in);
  }
}

}  // namespace

void line_header(Interp& in) {
  if (in.ws[in.ptr] == 0) exit_to_dos(in);
  const uint16_t number = in.word(uint16_t(in.ptr + 1));
  in.ptr = uint16_t(in.ptr + 3);
  const uint16_t limit = in.word(cell::trace_limit);
  if (limit != 0 && number <= limit) {
    print_char(in, '[');
    print_line_number(in, number);
    print_char(in, ']');
    print_char(in, ' ');
  }
}

void statement_loop(Interp& in) { run_statements(in, false); }

void run_program(Interp& in) {
  in.sp = in.word(cell::himem);
  uint32_t t = uint32_t(read_time(in));
  while ((t & 0xFFFF) == 0) {
    in.pc.clock.sleep_ms(10);  // a clock that stands still (tests) moves on
    t = uint32_t(read_time(in));
  }
  in.set_word(cell::rnd_seed, uint16_t(t));
  in.ws[cell::rnd_seed + 4] = uint8_t(t);
  clear_variables(in);
  in.set_word(cell::error_handler_ptr, 0);
  in.set_word(cell::error_stack_mark, 0);
  in.set_word(cell::data_ptr, first_data_position(in));
  in.ptr = in.word(cell::page);
  throw RestartRun{};
}

void run_main_loop(Interp& in) {
  enum class Entry { Run, Line, Statement, Untrapped } entry = Entry::Run;
  for (;;) {
    try {
      switch (entry) {
        case Entry::Run: run_program(in);
        case Entry::Untrapped: untrapped_error(in);
        case Entry::Line: run_statements(in, true); break;
        case Entry::Statement: run_statements(in, false); break;
      }
      // Only a function return reaches here, and outside a function that
      // has already raised "No FN".
      raise_error(kNoFn);
    } catch (const RestartRun&) {
      entry = Entry::Line;
    } catch (const BasicError& e) {
      entry = take_error(in, e) ? Entry::Statement : Entry::Untrapped;
    }
  }
}

void flush_keyboard(Interp& in) {
  flush_key_input(in);
  stop_sound(in);
}

void end_run_with_status(Interp& in, int status) {
  in.exit_status = status;
  exit_to_dos(in);
}

void exit_to_dos(Interp& in) {
  if (in.exiting) throw ExitProgram{};
  in.exiting = true;
  try {
    close_all_channels(in, true);
  } catch (const BasicError&) {
    in.exiting = false;  // "Disk full" is raised like any error; the exit runs again
    throw;
  }
  flush_keyboard(in);
  for (const auto& [vector, saved] : {std::pair{0x1Fu, cell::saved_int1f},
                                      std::pair{0x1Cu, cell::saved_int1c}}) {
    const uint32_t entry = vector * 4;
    in.pc.mem[entry] = in.ws[saved];
    in.pc.mem[entry + 1] = in.ws[saved + 1];
    in.pc.mem[entry + 2] = in.ws[saved + 2];
    in.pc.mem[entry + 3] = in.ws[saved + 3];
  }
  throw ExitProgram{};
}

}  // namespace zrk
