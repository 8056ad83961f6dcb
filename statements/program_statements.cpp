/*
 * Ends, restarts, replaces or traces the running program, and passes command strings to the
 * system. CHAIN and OSCLI first put their operand in the string accumulator, ended by CR, and work
 * from there. END, STOP, RUN and CHAIN do not return to the statement loop in the normal way.
 */
#include "statements/program_statements.h"

#include "core/errors.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/program.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "memory/variables.h"
#include "os/channels.h"
#include "os/commands.h"
#include "statements/run.h"

namespace zrk {

namespace {

constexpr uint16_t kLoadMargin = 256;  // CHAIN leaves this much below HIMEM

}  // namespace

void string_to_accumulator(Interp& in) {
  const Value v = eval_expression(in);
  if (!v.is_string()) raise_error(kTypeMismatch);
  uint8_t text[256];
  // Goes through a local buffer because the string may overlap the accumulator it is copied to.
  for (uint16_t i = 0; i < v.str_len; ++i) text[i] = in.ws[v.str_addr + i];
  for (uint16_t i = 0; i < v.str_len; ++i) in.ws[cell::string_accumulator + i] = text[i];
  in.ws[cell::string_accumulator + v.str_len] = kCR;
}

Next statement_end(Interp& in) { end_of_run(in); }

Next statement_stop(Interp& in) {
  const char stop[] = {'\r', '\n', char(tok::kStop), 0};
  print_inline(in, stop);
  print_at_line(in, line_number_at(in, in.word(cell::stmt_ptr)));
  newline(in);
  end_of_run(in);
}

Next statement_run(Interp& in) {
  // run_program leaves by throwing, so CHAIN is reached only when an operand follows.
  if (at_statement_end(peek_char(in))) run_program(in);
  return statement_chain(in);
}

Next statement_chain(Interp& in) {
  string_to_accumulator(in);
  in.sp = in.word(cell::himem);
  const uint16_t page = in.word(cell::page);
  // Signed, so a HIMEM less than 256 bytes above PAGE gives a negative room, which becomes 0, not
  // a huge limit.
  const int64_t room = int64_t(in.himem()) - page - kLoadMargin;
  const uint32_t max = room > 0 ? uint32_t(room) : 0;
  // Looked up before the load overwrites the program that stmt_ptr points into.
  const uint16_t line = line_number_at(in, in.word(cell::stmt_ptr));
  const uint32_t loaded = load_file(in, cell::string_accumulator, page, max);
  // A file that exactly fills the limit is refused too.
  if (loaded >= max) {
    // The program that held the CHAIN is overwritten: an empty store
    // stands in, and the error names the CHAIN's line.
    in.ws[page] = 0;
    in.set_word(uint16_t(page + 1), 0xFFFF);
    throw BasicError(kNoRoom, error_message(kNoRoom), line);
  }
  check_program(in);
  clear_variables(in);
  run_program(in);
}

Next statement_trace(Interp& in) {
  const uint8_t c = in.ws[in.ptr];
  if (c == tok::kOn || c == tok::kOff) {
    ++in.ptr;
    in.set_word(cell::trace_limit, c == tok::kOn ? 0xFFFF : 0);
    return Next::Statement;
  }
  // TRACE 100 stores 99; TRACE 0 wraps to 0xFFFF, the same as ON.
  in.set_word(cell::trace_limit, uint16_t(eval_integer(in) - 1));
  return Next::Statement;
}

Next statement_oscli(Interp& in) {
  string_to_accumulator(in);
  command_line(in, cell::string_accumulator);
  return Next::Statement;
}

Next statement_skip_line(Interp& in) {
  skip_rest_of_line(in);
  return Next::Line;
}

Next statement_immediate_only(Interp&) { raise_error(kSyntaxError); }

}  // namespace zrk
