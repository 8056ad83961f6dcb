// The host stack under the interpreter. Nesting that the workspace stack
// does not bound on its own (EVAL of EVAL, FN calling FN) ends with
// "No room" once the native stack comes within a reserve of the thread's
// own limit, instead of overflowing it.
#pragma once
#include <cstddef>

#include "core/interp.h"

namespace zrk {

// The stack a thread that runs a program is given: large enough that the
// workspace's control stack, not the host, bounds BASIC recursion.
#ifdef __SANITIZE_ADDRESS__
// The address sanitizer cleans up after an exception thrown from at most
// 64 MB down its stack.
constexpr size_t kRunStackSize = size_t(60) << 20;
#else
constexpr size_t kRunStackSize = size_t(512) << 20;
#endif

// Finds the bounds of the calling thread's stack (in.native_stack).
void find_native_stack(Interp& in, const char* here);

// True when the calling frame is below the floor. The bounds are found on
// the first check from each thread.
inline bool native_stack_exhausted(Interp& in) {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (here < in.native_stack.floor || here >= in.native_stack.top) [[unlikely]] {
    find_native_stack(in, here);
    return here < in.native_stack.floor;
  }
  return false;
}

}  // namespace zrk
