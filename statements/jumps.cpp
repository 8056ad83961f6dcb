/*
 * Moves execution to another place in the program. A jump to a line sets in.ptr to the line's
 * start and returns Next::Line; carrying on inside a line returns Next::Statement. GOSUB leaves a
 * frame with the return position on the control stack, and RETURN takes it off. IF and ON share
 * the search for ELSE.
 */
#include "statements/jumps.h"
#include "core/error_trap.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/text.h"
#include "core/tokens.h"
#include "expr/eval.h"
#include "statements/control_stack.h"
#include "statements/on_error.h"
#include "statements/procedures.h"

namespace zrk {

namespace {

// After THEN or ELSE: a line-number constant is a GOTO, anything else runs.
Next continue_after_keyword(Interp& in) {
  skip_spaces(in);
  if (in.ws[in.ptr] == tok::kLineNumber) {
    uint8_t bytes[3] = {in.ws[in.ptr + 1], in.ws[in.ptr + 2],
                        in.ws[in.ptr + 3]};
    return goto_line(in, decode_line_number(bytes));
  }
  return Next::Statement;
}

// Scans the rest of the line for ELSE (no regard for strings): continues
// after it, or returns false at the CR with in.ptr on it.
bool find_else(Interp& in) {
  for (;;) {
    uint8_t c = in.ws[in.ptr];
    if (c == kCR) return false;
    ++in.ptr;
    if (c == tok::kElse) return true;
  }
}

uint16_t eval_target(Interp& in) { return uint16_t(eval_factor_integer(in)); }

}  // namespace

Next goto_line(Interp& in, uint16_t n) {
  LineSearch s = find_line(in, n);
  if (!s.found) raise_error(kNoSuchLine);
  in.ptr = s.line;
  return Next::Line;
}

Next statement_goto(Interp& in) {
  uint16_t n = eval_target(in);
  expect_statement_end(in);
  return goto_line(in, n);
}

Next statement_gosub(Interp& in) {
  uint16_t n = eval_target(in);
  stack_space_check(in);
  // Saved after the target has been read, so RETURN resumes behind the line number and not at it.
  place_return_frame(in, kFrameGosub, in.ptr);
  expect_statement_end(in);
  return goto_line(in, n);
}

Next statement_return(Interp& in) {
  // Error-local frames lying above the GOSUB frame would hide it from the check below.
  unwind_error_local_frames(in);
  if (top_frame_kind(in) != kFrameGosub) raise_error(kNoGosub);
  in.ptr = in.word(uint16_t(in.sp + frame::position));
  drop_frame(in, kReturnFrameSize);
  return Next::Statement;
}

Next statement_on(Interp& in) {
  if (in.ws[in.ptr] == tok::kError) {
    ++in.ptr;
    return on_error_statement(in);
  }
  int32_t k = eval_integer(in);
  uint8_t kind = peek_char(in);
  if (kind != tok::kGoto && kind != tok::kGosub && kind != tok::kProc) raise_error(kOnSyntax);
  ++in.ptr;
  // Procedure arguments may contain commas, so entries of a PROC list are counted by their PROC
  // tokens.
  uint8_t separator = kind == tok::kProc ? uint8_t(tok::kProc) : uint8_t(',');
  bool in_range = k >= 1 && k <= 255;
  // Leaves in.ptr on the chosen entry: for ON 3 GOTO 10,20,30 two commas are passed and it stands
  // at 30. If the list ends first, in.ptr stays at that end, where the search for ELSE begins.
  for (int32_t passed = 1; in_range && passed < k;) {
    uint8_t c = in.ws[in.ptr];
    if (at_statement_end(c)) {
      in_range = false;
      break;
    }
    ++in.ptr;
    if (c == separator) ++passed;
  }
  if (!in_range) {
    if (!find_else(in)) raise_error(kOnRange);
    return continue_after_keyword(in);
  }
  if (kind == tok::kProc) return statement_proc_in_list(in);
  uint16_t n = eval_target(in);
  if (kind == tok::kGosub) {
    while (!at_statement_end(in.ws[in.ptr])) ++in.ptr;
    uint16_t f = push_frame(in, kReturnFrameSize, kFrameGosub);
    in.set_word(uint16_t(f + frame::position), in.ptr);
  }
  return goto_line(in, n);
}

Next statement_if(Interp& in) { return if_branch(in, eval_integer(in) != 0); }

Next if_branch(Interp& in, bool taken) {
  if (taken) {
    // THEN is optional: without it the statement after the condition simply runs, and a line
    // number there is not taken as a GOTO.
    if (peek_char(in) != tok::kThen) return Next::Statement;
    ++in.ptr;
    return continue_after_keyword(in);
  }
  if (!find_else(in)) {
    ++in.ptr;  // onto the next line's length byte
    return Next::Line;
  }
  return continue_after_keyword(in);
}

}  // namespace zrk
