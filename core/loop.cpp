/*
 * Runs a program statement by statement and carries out the end of a run. Each round makes the
 * statement's start, lets run_decoded take it if installed, and otherwise dispatches on its first
 * byte in statement_from_text; the result says whether to go on, begin a line or return from a
 * function. Runs end by exception, through end_of_run or exit_to_dos.
 */
#include "core/loop.h"

#include <utility>

#include "core/errors.h"
#include "core/interp.h"
#include "core/output.h"
#include "core/statement_start.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// Statements from in.ptr; at_line: in.ptr is on a length byte. Returns
// when "=" has ended a function body.
void run_statements(Interp& in, bool at_line) {
  if (at_line) begin_line(in);
  for (;;) {
    begin_statement(in);
    // A negative result hands over a statement whose start is already made, so it is not begun
    // twice.
    int next = in.run_decoded ? in.run_decoded(in) : -1;
    if (next < 0) next = statement_from_text(in);
    if (next == kFunctionReturned) return;
    if (next == kNextLine) begin_line(in);
  }
}

}  // namespace

int statement_from_text(Interp& in) {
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
    // ELSE met as a statement means the branch before it has finished, so the rest is passed over.
    skip_rest_of_line(in);
    next = Next::Line;
  } else if (c == '*') {
    in.hooks.command_line(in, in.ptr);
    skip_rest_of_line(in);
    next = Next::Line;
  } else if (c == '=') {
    in.hooks.function_return(in);
    return kFunctionReturned;
  } else if (c == '[') {
    in.hooks.assembly(in);
    in.ws[cell::opt_flags] = opt::with_value(in.ws[cell::opt_flags], opt::after_block);
  } else {
    // Steps back so that the assignment hook sees the first character of the name.
    --in.ptr;
    next = in.hooks.assignment(in);
  }
  return next == Next::Line ? kNextLine : kNextStatement;
}

void line_header(Interp& in) { begin_line(in); }

void begin_polled_statement(Interp& in) {
  in.ws.store_unmarked(cell::escape_poll_count, kEscapePollInterval);
  escape_lookahead(in);
  check_critical_and_escape(in);
  // The count drops before the test, so a count of 1 exits here without running the statement.
  if (--in.statements_left == 0 || host_stop_signal() != 0) exit_to_dos(in);
}

void trace_line(Interp& in, uint16_t number) {
  const uint16_t limit = in.word(cell::trace_limit);
  if (limit == 0 || number > limit) return;
  print_char(in, '[');
  print_line_number(in, number);
  print_char(in, ']');
  print_char(in, ' ');
}

void statement_loop(Interp& in) { run_statements(in, false); }

void statement_loop_at_line(Interp& in) { run_statements(in, true); }

void statement_loop_from_text(Interp& in) {
  // The first statement's start is already made, so it runs outside the loop, which would make it
  // again.
  const int next = statement_from_text(in);
  if (next == kFunctionReturned) return;
  if (next == kNextLine) begin_line(in);
  run_statements(in, false);
}

void end_of_run(Interp& in, int status) {
  if (in.prompt_session) throw RunEnded{};
  end_run_with_status(in, status);
}

void end_run_with_status(Interp& in, int status) {
  // Stored first, because exit_to_dos does not return.
  in.exit_status = status;
  exit_to_dos(in);
}

void exit_to_dos(Interp& in) {
  // Reached again from inside close_down, the exit must not start a second time.
  if (in.exiting) throw ExitProgram{};
  in.exiting = true;
  try {
    in.hooks.close_down(in);
  } catch (const BasicError&) {
    in.exiting = false;  // "Disk full" is raised like any error; the exit runs again
    throw;
  }
  for (const auto& [vector, saved] : {std::pair{0x1Fu, cell::saved_int1f},
                                      std::pair{0x1Cu, cell::saved_int1c}}) {
    in.pc.set_vector(uint8_t(vector), FarPointer{in.word(saved), in.word(uint16_t(saved + 2))});
  }
  throw ExitProgram{};
}

}  // namespace zrk
