// The control stack: frames of GOSUB, REPEAT, FOR, PROC, FN, LOCAL and
// ON ERROR LOCAL in the workspace from HIMEM downwards. Every frame starts
// at the stack pointer with its 16-bit kind word.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/workspace_map.h"
#include "memory/variables.h"

namespace zrk {

enum FrameKind : uint16_t {
  kFrameErrorLocal = 0x4C45,  // "EL"
  kFrameGosub = 0x5347,       // "GS"
  kFrameRepeat = 0x5052,      // "RP"
  kFrameFor = 0x4F46,         // "FO"
  kFrameProc = 0x5250,        // "PR"
  kFrameFn = 0x4E46,          // "FN"
  kFrameLocal = 0x4C4C,       // "LL"
};

// Frame sizes (a string LocalFrame is 6 + its length).
constexpr uint16_t kErrorLocalFrameSize = 6;
constexpr uint16_t kReturnFrameSize = 4;  // GOSUB, REPEAT, PROC, FN
constexpr uint16_t kForFrameSize = 18;
constexpr uint16_t kNumericLocalFrameSize = 10;

// Field offsets from the stack pointer.
namespace frame {
constexpr uint16_t kind = 0;
constexpr uint16_t position = 2;      // GOSUB/REPEAT/PROC/FN: the return or loop position
constexpr uint16_t for_var = 2;       // ForFrame: control variable address
constexpr uint16_t for_loop = 4;      // ForFrame: end of the FOR statement
constexpr uint16_t for_step = 6;      // ForFrame: step (low, high, exponent, type)
constexpr uint16_t for_limit = 12;    // ForFrame: limit
constexpr uint16_t saved_mark = 2;    // ErrorLocalFrame: previous error_stack_mark
constexpr uint16_t saved_handler = 4; // ErrorLocalFrame: previous error_handler_ptr
constexpr uint16_t local_var = 2;     // LocalFrame: variable address
constexpr uint16_t local_size = 4;    // LocalFrame: saved exponent (numeric) or length (string)
constexpr uint16_t local_type = 5;    // LocalFrame: variable type
constexpr uint16_t local_data = 6;    // LocalFrame: high word, low word / characters
}  // namespace frame

// Frames stay where they are when HIMEM moves under them (HIMEM= with a
// non-empty stack), so only the pointer at HIMEM itself means "empty".
inline bool stack_empty(const Interp& in) { return in.sp == in.word(cell::himem); }
// Kind of the top frame; 0 when the stack is empty.
inline uint16_t top_frame_kind(const Interp& in) {
  return stack_empty(in) ? 0 : in.word(in.sp);
}
// stack_space_check, then reserves size bytes and writes the kind word;
// returns the new stack pointer (the frame's address).
uint16_t push_frame(Interp& in, uint16_t size, FrameKind kind);
void drop_frame(Interp& in, uint16_t size);

// ON ERROR LOCAL: saves error_stack_mark and error_handler_ptr in a new
// ErrorLocalFrame; the caller then sets both cells.
void push_error_local_frame(Interp& in);
// Pops ErrorLocalFrames from the top, restoring the error-trap cells.
void pop_error_local_frames(Interp& in);
inline void unwind_error_local_frames(Interp& in) {
  if (top_frame_kind(in) == kFrameErrorLocal) pop_error_local_frames(in);
}

// Saves a variable's current value in a LocalFrame.
void push_local_frame(Interp& in, VarRef ref);
// Pops the LocalFrame on top and puts the saved value back.
void restore_local_frame(Interp& in);
// Pops ErrorLocalFrames and LocalFrames (restoring them) down to the next
// frame of another kind; returns that frame's kind (0 for none).
uint16_t unwind_locals(Interp& in);

}  // namespace zrk
