// The control stack: frames of GOSUB, REPEAT, FOR, PROC, FN, LOCAL and
// ON ERROR LOCAL in the workspace from HIMEM downwards. Every frame starts
// at the stack pointer with its 16-bit kind word.
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>
#include "core/interp.h"
#include "core/stack_space.h"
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
// Whether size is that of a frame of this kind.
constexpr bool frame_size_fits(FrameKind kind, uint16_t size) {
  switch (kind) {
    case kFrameErrorLocal: return size == kErrorLocalFrameSize;
    case kFrameGosub:
    case kFrameRepeat:
    case kFrameProc:
    case kFrameFn: return size == kReturnFrameSize;
    case kFrameFor: return size == kForFrameSize;
    case kFrameLocal: return size == kNumericLocalFrameSize || size >= frame::local_data;
  }
  return false;
}

// Reserves size bytes and writes the kind word; returns the new stack
// pointer (the frame's address). The caller has checked the room.
[[gnu::always_inline]] inline uint16_t place_frame(Interp& in, uint16_t size, FrameKind kind) {
  assert(frame_size_fits(kind, size));
  in.sp = uint16_t(in.sp - size);
  in.set_word(in.sp, kind);
  return in.sp;
}
// place_frame of a GOSUB, REPEAT, PROC or FN frame with its position: the
// four bytes in one store where they do not wrap.
[[gnu::always_inline]] inline uint16_t place_return_frame(Interp& in, FrameKind kind,
                                                          uint16_t position) {
  const uint16_t f = uint16_t(in.sp - kReturnFrameSize);
  if (f > 0xFFFC) {
    place_frame(in, kReturnFrameSize, kind);
    in.set_word(uint16_t(f + frame::position), position);
    return f;
  }
  in.sp = f;
  in.ws.store32(f, kind | uint32_t(position) << 16);
  return f;
}
// stack_space_check, then place_frame.
inline uint16_t push_frame(Interp& in, uint16_t size, FrameKind kind) {
  stack_space_check(in);
  return place_frame(in, size, kind);
}
inline void drop_frame(Interp& in, uint16_t size) { in.sp = uint16_t(in.sp + size); }

// ON ERROR LOCAL: saves error_stack_mark and error_handler_ptr in a new
// ErrorLocalFrame; the caller then sets both cells.
void push_error_local_frame(Interp& in);
// Pops ErrorLocalFrames from the top, restoring the error-trap cells.
void pop_error_local_frames(Interp& in);
inline void unwind_error_local_frames(Interp& in) {
  if (top_frame_kind(in) == kFrameErrorLocal) pop_error_local_frames(in);
}

void push_string_local_frame(Interp& in, VarRef ref);
void restore_string_local_frame(Interp& in, VarRef ref);

// Saves a numeric variable's current value in a LocalFrame; the caller
// has checked the room.
[[gnu::always_inline]] inline void place_number_local_frame(Interp& in, VarRef ref) {
  const uint32_t value = ref.type == kTypeByte ? in.ws[ref.addr] : in.dword(ref.addr);
  const uint64_t exponent =
      ref.type == kTypeReal ? in.ws[uint16_t(ref.addr + real_var::exponent)] : 0;
  in.sp = uint16_t(in.sp - kNumericLocalFrameSize);
  // In one store: the kind word, the address, the exponent, the type, then
  // the high word and the low word.
  const uint64_t head = kFrameLocal | uint64_t(ref.addr) << 16 | exponent << 32 |
                        uint64_t(ref.type) << 40 | uint64_t(value >> 16) << 48;
  const uint16_t low = uint16_t(value);
  uint8_t bytes[kNumericLocalFrameSize];
  std::memcpy(bytes, &head, 8);
  std::memcpy(bytes + 8, &low, 2);
  in.ws.store_small(in.sp, bytes, kNumericLocalFrameSize);
}

// Saves a variable's current value in a LocalFrame.
[[gnu::always_inline]] inline void push_local_frame(Interp& in, VarRef ref) {
  if (is_string_type(ref.type)) return push_string_local_frame(in, ref);
  stack_space_check(in);
  place_number_local_frame(in, ref);
}

// Pops the LocalFrame on top and puts the saved value back, of any type.
void restore_any_local_frame(Interp& in);
// The same, an integer's at once.
[[gnu::always_inline]] inline void restore_local_frame(Interp& in) {
  const uint16_t f = in.sp;
  if (f <= 0x10000 - kNumericLocalFrameSize) [[likely]] {
    // The eight bytes after the kind word, as place_number_local_frame stores them.
    uint64_t fields;
    std::memcpy(&fields, in.ws.data() + f + frame::local_var, 8);
    if (uint8_t(fields >> 24) == kTypeInteger) {
      // The high word, then the low word.
      const uint32_t saved = uint32_t(fields >> 32);
      in.set_dword(uint16_t(fields), saved << 16 | saved >> 16);
      drop_frame(in, kNumericLocalFrameSize);
      return;
    }
  }
  restore_any_local_frame(in);
}
// Pops ErrorLocalFrames and LocalFrames (restoring them) down to the next
// frame of another kind; returns that frame's kind (0 for none).
[[gnu::always_inline]] inline uint16_t unwind_locals(Interp& in) {
  for (;;) {
    const uint16_t kind = top_frame_kind(in);
    if (kind == kFrameLocal) restore_local_frame(in);
    else if (kind == kFrameErrorLocal) pop_error_local_frames(in);
    else return kind;
  }
}

}  // namespace zrk
