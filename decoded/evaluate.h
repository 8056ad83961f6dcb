// A decoded statement's run and the evaluation of its expression nodes, for
// the statement kinds that live in other files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/interp.h"
#include "core/stack_space.h"
#include "core/value.h"
#include "core/workspace_map.h"

namespace zrk::decoded {

struct Node;
struct Statement;

// One statement's run. Once a FN call has changed a byte the form was built
// from (or returned the other type), `general` is set and every node still
// running finishes from in.ptr through the evaluator, as the text reads now.
struct Run {
  Interp& in;
  uint32_t drops;
  bool general;
  // Whether every factor checks the room on the stack as the evaluator does;
  // not needed when the check passes with all of the statement's operands
  // pending at once and nothing can move free_ptr meanwhile.
  bool checks;
};

// The native stack this far above its floor holds any statement's nodes.
constexpr size_t kNativeMargin = size_t(1) << 20;

// Whether the native stack at `here` is within its bounds with room for
// any statement's nodes.
inline bool native_room(const Interp& in, const char* here) {
  const Interp::NativeStack& native = in.native_stack;
  return native.floor != nullptr && here >= native.floor + kNativeMargin && here < native.top;
}

// Whether the control stack has room for `pending` bytes above the heap's margin.
inline bool stack_room(const Interp& in, uint32_t pending) {
  // Below stack_top is at most uint16_t(sp - 1); a free_ptr from &FE00 up never is.
  return in.word(cell::free_ptr) + 512 + pending <= uint16_t(in.sp - 1);
}

// Whether every factor's check of the room on the stack passes while an
// expression leaves at most `pending` bytes on it; code then runs unchecked.
inline bool room_is_sure(const Interp& in, uint32_t pending) {
  return stack_room(in, pending) &&
         native_room(in, static_cast<const char*>(__builtin_frame_address(0)));
}
// The value of the node, as the evaluator gives it from the text.
Value node(Run& r, const Node* n);
// The statement's expression i: from its code when no factor needs
// checking, else from its nodes.
Value value(Run& r, const Statement& s, int i);

}  // namespace zrk::decoded
