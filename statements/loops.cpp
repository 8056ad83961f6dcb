/*
 * Runs FOR and REPEAT loops with frames on the control stack. FOR stores the start value and
 * pushes a frame with the variable's address, the loop position, step and limit; NEXT steps the
 * variable and either returns to that position or drops the frame. REPEAT keeps just a position,
 * which UNTIL goes back to or discards. Neither loop tests anything on entry, so a body runs at
 * least once.
 */
#include "statements/loops.h"

#include <cstring>

#include "core/errors.h"
#include "core/text.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "memory/variables.h"
#include "platform/fast_paths.h"
#include "statements/control_stack.h"
#include "core/tokens.h"

namespace zrk {

namespace {

// A ForFrame value: the five bytes of the number's memory form, then the
// control variable's type.
void put_frame_value(Interp& in, uint16_t at, uint64_t packed, uint8_t type) {
  in.set_dword(at, uint32_t(packed));
  in.ws[uint16_t(at + 4)] = uint8_t(packed >> 32);
  in.ws[uint16_t(at + 5)] = type;
}

Value frame_value(const Interp& in, uint16_t at) { return load_real(in, at); }

// Adds the step to the control variable; true when the loop has ended.
bool step_control_variable(Interp& in, uint16_t f) {
  // The integer shortcut answers 0 or 1 when it has done the step; -1 means nothing was stored and
  // the general arithmetic below must do it.
  const int ended = integer_for_step(in, f);
  if (ended >= 0) return ended;
  VarRef var{in.word(uint16_t(f + frame::for_var)), in.ws[f + frame::for_step + 5]};
  uint16_t step = uint16_t(f + frame::for_step);
  uint16_t limit = uint16_t(f + frame::for_limit);
  // The top bit of the fourth byte is the sign in the integer and the real form alike.
  bool negative_step = in.ws[step + 3] & 0x80;
  Value sum = num_add(load_value(in, var), frame_value(in, step));
  store_number(in, var, sum);
  // Loaded again so that the test uses what the variable really holds after the store, not the
  // sum.
  Value value = load_value(in, var);
  Value end = frame_value(in, limit);
  return negative_step ? num_compare(value, end) < 0 : num_compare(end, value) < 0;
}

// Discards ForFrames above the one whose control variable is at addr.
void match_for_frame(Interp& in, bool known, uint16_t addr) {
  while (!known || in.word(uint16_t(in.sp + frame::for_var)) != addr) {
    drop_frame(in, kForFrameSize);
    unwind_error_local_frames(in);
    if (top_frame_kind(in) != kFrameFor) raise_error(kCantMatchFor);
  }
}

}  // namespace

Next statement_for(Interp& in) {
  VarRef var;
  uint16_t start = in.ptr;
  RefResult r = variable_ref(in, var);
  if (r == RefResult::NotVariable) raise_error(kForVariable);
  if (r == RefResult::NotFound) {
    // The failed lookup may have moved in.ptr, so the name is read again from its start.
    in.ptr = start;
    var = find_or_create(in);
  }
  if (peek_char(in) != '=') raise_error(kMistake);
  if (is_string_type(var.type)) raise_error(kForVariable);
  ++in.ptr;
  // Stored before the limit is evaluated, so FOR I=5 TO I+2 runs from 5 to 7.
  store_number(in, var, eval_numeric(in));
  for_limits(in, var);
  return Next::Statement;
}

void for_limits(Interp& in, VarRef var) {
  if (peek_char(in) != tok::kTo) raise_error(kNoTo);
  ++in.ptr;
  Value limit = eval_numeric(in);
  Value step = Value::of_int(1);
  if (peek_char(in) == tok::kStep) {
    ++in.ptr;
    step = eval_numeric(in);
  }
  push_for_frame(in, var, limit, step);
}

void push_packed_for_frame(Interp& in, VarRef var, uint64_t limit, uint64_t step) {
  uint16_t f = push_frame(in, kForFrameSize, kFrameFor);
  // The single write needs a frame that does not run past &FFFF; the word-by-word code below wraps
  // each address instead.
  if (kFastPaths && f <= 0x10000 - kForFrameSize) {
    // The frame after its kind word in one write, in address order.
    uint8_t bytes[kForFrameSize - frame::for_var];
    const uint64_t packed[2] = {step, limit};
    std::memcpy(bytes, &var.addr, 2);
    std::memcpy(bytes + 2, &in.ptr, 2);
    for (int i = 0; i < 2; ++i) {
      uint8_t* value = bytes + (i ? frame::for_limit : frame::for_step) - frame::for_var;
      std::memcpy(value, &packed[i], 5);
      value[5] = var.type;
    }
    in.ws.store_small(uint16_t(f + frame::for_var), bytes, sizeof bytes);
    return;
  }
  in.set_word(uint16_t(f + frame::for_var), var.addr);
  in.set_word(uint16_t(f + frame::for_loop), in.ptr);
  put_frame_value(in, uint16_t(f + frame::for_step), step, var.type);
  put_frame_value(in, uint16_t(f + frame::for_limit), limit, var.type);
}

void next_frame(Interp& in) {
  unwind_error_local_frames(in);
  if (top_frame_kind(in) != kFrameFor) raise_error(kNoFor);
}

bool next_step(Interp& in, bool named, bool known, uint16_t addr) {
  if (named) match_for_frame(in, known, addr);
  if (!step_control_variable(in, in.sp)) {
    in.ptr = in.word(uint16_t(in.sp + frame::for_loop));
    return true;
  }
  drop_frame(in, kForFrameSize);
  return false;
}

Next statement_next(Interp& in) {
  for (;;) {
    next_frame(in);
    uint8_t c = peek_char(in);
    bool named = !at_statement_end(c) && c != ',';
    VarRef var{};
    bool known = named && variable_ref(in, var) == RefResult::Found;
    if (next_step(in, named, known, var.addr)) return Next::Statement;
    if (peek_char(in) != ',') return Next::Statement;
    ++in.ptr;
  }
}

Next statement_repeat(Interp& in) {
  stack_space_check(in);
  place_return_frame(in, kFrameRepeat, in.ptr);
  return Next::Statement;
}

Next statement_until(Interp& in) {
  // Checked before the condition is evaluated, so a missing REPEAT is reported first.
  until_frame(in);
  until_branch(in, eval_integer(in) != 0);
  return Next::Statement;
}

void until_frame(Interp& in) {
  unwind_error_local_frames(in);
  if (top_frame_kind(in) != kFrameRepeat) raise_error(kNoRepeat);
}

void until_branch(Interp& in, bool done) {
  if (!done) {
    // The frame stays on the stack for the next round.
    in.ptr = in.word(uint16_t(in.sp + frame::position));
  } else {
    drop_frame(in, kReturnFrameSize);
  }
}

}  // namespace zrk
