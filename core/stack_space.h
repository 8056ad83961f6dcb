// The room between the heap and the control stack.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/native_stack.h"
#include "core/workspace_map.h"

namespace zrk {

// The stack pointer as a 32-bit value (an empty stack at HIMEM 65536 is 0).
inline uint32_t stack_top(const Interp& in) { return in.sp == 0 ? 0x10000u : in.sp; }

// "No room" unless free_ptr is below &FE00 and more than 512 bytes below
// the stack pointer.
[[noreturn]] void raise_no_room();
inline void stack_space_check(Interp& in) {
  uint16_t free = in.word(cell::free_ptr);
  if (free >= 0xFE00 || uint32_t(free) + 512 >= stack_top(in) || native_stack_exhausted(in))
    raise_no_room();
}

}  // namespace zrk
