// A decoded statement's run and the evaluation of its expression nodes, for
// the statement kinds that live in other files.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {
struct Interp;
}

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

// Whether every factor's check of the room on the stack passes while an
// expression leaves at most `pending` bytes on it; code then runs unchecked.
bool room_is_sure(Interp& in, uint32_t pending);
// The value of the node, as the evaluator gives it from the text.
Value node(Run& r, const Node* n);
// The statement's expression i: from its code when no factor needs
// checking, else from its nodes.
Value value(Run& r, const Statement& s, int i);

}  // namespace zrk::decoded
