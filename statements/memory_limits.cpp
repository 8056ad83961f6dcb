/*
 * Evaluates each new setting before storing it in its workspace cell, so that the expression after
 * LOMEM= can still read the variables which that assignment then clears.
 */
#include "statements/memory_limits.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/workspace_map.h"
#include "expr/eval.h"
#include "memory/variables.h"

namespace zrk {

namespace {

// "=" expression, as a 32-bit integer.
int32_t assigned_integer(Interp& in) {
  if (peek_char(in) != '=') raise_error(kMistake);
  ++in.ptr;
  return eval_integer(in);
}

}  // namespace

Next statement_width(Interp& in) {
  in.ws[cell::width] = uint8_t(eval_integer(in));
  return Next::Statement;
}

Next statement_page(Interp& in) {
  in.set_word(cell::page, uint16_t(assigned_integer(in)));
  return Next::Statement;
}

Next statement_lomem(Interp& in) {
  uint16_t v = uint16_t(assigned_integer(in));
  clear_variables(in);
  in.set_word(cell::lomem, v);
  in.set_word(cell::free_ptr, v);
  return Next::Statement;
}

Next statement_himem(Interp& in) {
  int32_t v = assigned_integer(in);
  uint32_t free = in.word(cell::free_ptr);
  // HIMEM must lie at least 512 bytes above the heap: with free at 0x3000 the lowest value taken
  // is 0x3200. 0x10000 is accepted too and is stored as 0.
  bool accepted = free < 0xFE00 && (uint16_t(v) >= free + 512 || v == 0x10000);
  if (!accepted) raise_error(kNoRoom);
  // Tested before the cell changes. A stack that holds frames stays where it is.
  bool stack_was_empty = in.sp == in.word(cell::himem);
  in.set_word(cell::himem, uint16_t(v));
  if (stack_was_empty) in.sp = uint16_t(v);
  return Next::Statement;
}

}  // namespace zrk
