// FOR ... NEXT and REPEAT ... UNTIL.
#pragma once
#include <cstdint>
#include <cstring>
#include "core/interp.h"
#include "memory/variables.h"
#include "platform/fast_paths.h"
#include "statements/control_stack.h"

namespace zrk {

Next statement_for(Interp& in);
Next statement_next(Interp& in);
Next statement_repeat(Interp& in);
Next statement_until(Interp& in);

// The steps of FOR, NEXT and UNTIL after their text has been read.
// FOR after the start value is stored: TO, STEP and the frame.
void for_limits(Interp& in, VarRef var);
// FOR: the frame, with in.ptr at the end of the statement; the limit and
// step in their memory form (packed_real).
void push_packed_for_frame(Interp& in, VarRef var, uint64_t limit, uint64_t step);
// The same from their values.
inline void push_for_frame(Interp& in, VarRef var, const Value& limit, const Value& step) {
  push_packed_for_frame(in, var, packed_real(limit), packed_real(step));
}
// NEXT: the frame on top must be a ForFrame ("No FOR").
void next_frame(Interp& in);
// NEXT with a name (named) or not: steps the loop; true when it continues
// (in.ptr set to its start), false when it has ended and its frame is dropped.
bool next_step(Interp& in, bool named, bool known, uint16_t addr);
// UNTIL: the frame on top must be a RepeatFrame.
void until_frame(Interp& in);
void until_branch(Interp& in, bool done);

// The step of the ForFrame at f (f <= &10000 - kForFrameSize) whose control
// variable is at var, when that holds an integer (an integer variable, or a
// real one in its integer form) and the step and limit are integers whose sum
// with it fits: the variable is stored and the result says whether the loop
// has ended. -1 otherwise, nothing stored (also for a variable that would
// wrap at &FFFF).
inline int integer_step_at(Interp& in, uint16_t f, uint16_t var) {
  if (var > 0xFFFB) return -1;
  const uint8_t* frame = in.ws.data() + f;
  const uint8_t* value = in.ws.data() + var;
  int32_t v, by, end;
  uint16_t step_tail;  // the step's exponent and the variable's type
  std::memcpy(&by, frame + frame::for_step, 4);
  std::memcpy(&step_tail, frame + frame::for_step + 4, 2);
  std::memcpy(&end, frame + frame::for_limit, 4);
  if (step_tail != kTypeInteger << 8 && (step_tail != kTypeReal << 8 || value[4] != 0)) return -1;
  if (frame[frame::for_limit + 4] != 0) return -1;
  std::memcpy(&v, value, 4);
  if (__builtin_add_overflow(v, by, &v)) return -1;
  in.ws.store32(var, uint32_t(v));  // a real variable keeps its integer form
  return by < 0 ? v < end : end < v;
}

// integer_step_at for the ForFrame at any f.
inline int integer_for_step(Interp& in, uint16_t f) {
  if (!kFastPaths || f > 0x10000 - kForFrameSize) return -1;
  return integer_step_at(in, f, in.word(uint16_t(f + frame::for_var)));
}

// The first four bytes of the ForFrame a NEXT steps (the kind word and the
// control variable's address) as far as for_frame_mask says: all of them
// for a NEXT that names the variable at addr, the kind word otherwise.
constexpr uint32_t for_frame_head(bool named, uint16_t addr) {
  return kFrameFor | (named ? uint32_t(addr) << 16 : 0);
}
constexpr uint32_t for_frame_mask(bool named) { return named ? 0xFFFFFFFF : 0xFFFF; }

// NEXT of the loop whose ForFrame is on top (its first four bytes matching
// head under mask) when integer_step_at can step it: 1 when the loop goes
// on (in.ptr at its start), 0 when it has ended (its frame dropped). -1
// leaves it to next_frame and next_step, with nothing changed.
[[gnu::always_inline]] inline int next_integer(Interp& in, uint32_t head, uint32_t mask) {
  const uint16_t f = in.sp;
  if (!kFastPaths || f > 0x10000 - kForFrameSize || f == in.word(cell::himem)) return -1;
  uint32_t bytes;
  std::memcpy(&bytes, in.ws.data() + f, 4);
  if ((bytes & mask) != head) return -1;
  const int ended = integer_step_at(in, f, uint16_t(bytes >> 16));
  if (ended < 0) return -1;
  if (ended) {
    drop_frame(in, kForFrameSize);
    return 0;
  }
  uint16_t loop;
  std::memcpy(&loop, in.ws.data() + f + frame::for_loop, 2);
  in.ptr = loop;
  return 1;
}

}  // namespace zrk
