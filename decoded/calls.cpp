/*
 * Makes PROC and FN calls, LOCAL, ENDPROC and FN returns from their decoded forms. A call whose
 * room is known to suffice enters through enter_sure; otherwise enter_checked tests the stack as
 * it pushes frames and arguments. A FN's body can change what its caller's code was built from, so
 * after a call the drop count and in.ptr tell whether the rest of the expression still runs as
 * code or has to come from the text. prepare_fn_steps records the way back at decoding time, and
 * finish_from_text follows it.
 */
#include "decoded/calls.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/native_stack.h"
#include "core/stack_space.h"
#include "core/statement_start.h"
#include "core/text.h"
#include "core/tokens.h"
#include "decoded/code.h"
#include "decoded/evaluate.h"
#include "decoded/forms.h"
#include "decoded/run.h"
#include "decoded/store.h"
#include "decoded/sure_call.h"
#include "expr/eval.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "memory/variables.h"
#include "platform/memory_watch.h"
#include "statements/control_stack.h"
#include "statements/procedures.h"

namespace zrk::decoded {

namespace {

constexpr uint8_t kFnHandler = tok::kFn - tok::kFirstFunction;

// Argument i: from its code when every factor's room check is sure to pass
// now, else from its nodes with the checks.
Value argument(Run& r, const Call& c, int i) {
  // Room is tested anew for each argument, since those before it have been pushed and may have
  // called a FN that moved free_ptr.
  if (c.code[i] && room_is_sure(r.in, c.args[i]->pending)) return run_code(r.in, c.code[i]);
  r.checks = true;
  return node(r, c.args[i]);
}

// Three passes: a frame for each formal, then each argument evaluated and pushed, then the
// arguments taken off into the formals. No formal changes before the last argument has its value,
// so with formals A%,B% the call FNf(B%,A%) swaps the two.
uint16_t enter_checked(Run& r, const Call& c, bool is_fn) {
  Interp& in = r.in;
  stack_space_check(in);
  const uint16_t f = push_call_frame(in, is_fn);
  for (uint8_t i = 0; i < c.count; ++i) push_local_frame(in, c.formals[i]);
  Value args[kMaxCallFormals];
  for (uint8_t i = 0; i < c.count; ++i) {
    args[i] = argument(r, c, i);
    if (is_string_type(c.formals[i].type) != args[i].is_string()) raise_error(kTypeMismatch);
    push_argument(in, c.formals[i], args[i]);
  }
  // The last argument is on top of the stack, so the formals are assigned from last to first. If a
  // formal is listed twice, the first of its arguments is the one that stays.
  for (uint8_t i = c.count; i-- > 0;) {
    // A string is read back: evaluating the later arguments may have overwritten its bytes.
    if (args[i].is_string()) assign_top_argument(in);
    else assign_top_number(in, c.formals[i], args[i]);
  }
  return f;
}

// The call of the FnCall node n.
[[gnu::always_inline]] inline Value call(Run& r, const Node& n) {
  Interp& in = r.in;
  if (const Call* c = n.call) {
    // The native stack is not exhausted where the call is sure.
    if (call_is_sure(in, *c)) return run_fn_body(in, enter_sure(in, *c, true), *c, true);
    if (native_stack_exhausted(in)) raise_error(kNoRoom);
    return run_fn_body(in, enter_checked(r, *c, true), *c, false);
  }
  in.ptr = n.addr;
  return in.functions[kFnHandler](in);
}

}  // namespace

Value fn_call(Run& r, const Node& n) {
  const Value v = call(r, n);
  r.checks = true;  // the call may have moved free_ptr
  if (surprised(r.in, n, v, r.drops)) r.general = true;
  return v;
}

namespace {

constexpr int kMaxStepDepth = 16;

// path[0] to path[depth - 1] hold the nodes passed on the way down, outermost first. In 2*(FNa+1)
// the call is reached through operand 1 of a chain, a bracket and operand 0 of a chain.
void prepare(Store& store, Node* n, FnStep::Level* path, int depth, uint16_t end, uint16_t pending) {
  if (n->kind == Kind::FnCall) {
    auto* levels = static_cast<FnStep::Level*>(store.allocate(sizeof(FnStep::Level) * size_t(depth)));
    auto* step = static_cast<FnStep*>(store.allocate(sizeof(FnStep)));
    // The call then keeps a null step, which makes the Emitter refuse the expression. A call
    // nested too deeply for path, or under another kind of node, ends the same way.
    if (levels == nullptr || step == nullptr) return;
    for (int i = 0; i < depth; ++i) levels[i] = path[depth - 1 - i];
    *step = FnStep{n, end, pending, uint8_t(depth), levels};
    n->step = step;
    return;
  }
  if (depth == kMaxStepDepth) return;
  if (n->kind == Kind::Bracket) {
    path[depth] = FnStep::Level{n, 0};
    return prepare(store, n->kids[0], path, depth + 1, end, pending);
  }
  if (n->kind != Kind::Chain) return;
  for (int i = 0; i <= n->count; ++i) {
    // finish_from_text pops a waiting left operand as a number, so it could not resume here.
    if (i > 0 && n->terms[i - 1].string) continue;
    path[depth] = FnStep::Level{n, uint8_t(i)};
    prepare(store, n->kids[i], path, depth + 1, end, pending);
  }
}


}  // namespace

// Works outwards from the call: v is the value of one level and then an operand of the next. For
// 2*FNa+1 with FNa giving 3, it pops the 2, makes 6 and reads the +1 from the text for 7.
Value finish_from_text(Interp& in, const FnStep& step, Value v) {
  for (uint8_t i = 0; i < step.depth; ++i) {
    const Node* n = step.levels[i].node;
    if (n->kind == Kind::Bracket) {
      expect_close_bracket(in);
      continue;
    }
    const uint8_t at = step.levels[i].at;
    uint8_t highest = kLevelPower;
    Value left = v;
    if (at > 0) {
      const Term& t = n->terms[at - 1];
      pop_number(in, left);
      if (v.is_string()) raise_error(kTypeMismatch);
      apply_in_place(in, t.code, left, v);
      highest = t.highest;
    }
    v = eval_level_from(in, n->type, highest, left);
  }
  return v;
}

void prepare_fn_steps(Store& store, Node* n, uint16_t end) {
  FnStep::Level path[kMaxStepDepth];
  prepare(store, n, path, 0, end, n->pending);
}

bool fn_step(Interp& in, const FnStep& step, Value& acc) {
  // The drop count is taken before the call, so forms dropped by the FN's body show as a
  // difference afterwards.
  Run r{in, in.ws.watch().drops(), false, false};
  return stepped(in, step, call(r, *step.call), r.drops, acc);
}

Value code_with_calls(Run& r, const Instr* code, uint16_t end) {
  const Value v = run_code(r.in, code);
  r.checks = true;  // a call may have moved free_ptr
  if (r.in.ptr != end || r.in.ws.watch().drops() != r.drops) r.general = true;
  return v;
}

int run_proc(Run& r, const Statement& s) {
  Interp& in = r.in;
  const Call& c = *s.call;
  const uint16_t f = call_is_sure(in, c) ? enter_sure(in, c, false) : enter_checked(r, c, false);
  // f is the call frame's address by either way of entry; the return position goes in once the
  // arguments are assigned.
  in.set_word(uint16_t(f + frame::position), c.after);
  in.ptr = c.body;
  return kNextStatement;
}

int run_fn_return(Run& r, const Statement& s) {
  Interp& in = r.in;
  const Node* e = s.expr[0];
  const Value v = e->kind == Kind::IntVar && !r.checks
                      ? Value::of_int(int32_t(in.dword(e->addr)))
                      : value(r, s, 0);
  // With general set, in.ptr stays where the evaluation left it.
  if (!r.general) in.ptr = s.end;
  return_value(in, v);
  return kFunctionReturned;
}

int run_proc(Interp& in, Store& store, const Statement& s) {
  Run r{in, store.watch().drops(), false, false};
  return run_proc(r, s);
}

int run_fn_return(Interp& in, Store& store, const Statement& s) {
  Run r{in, store.watch().drops(), false, false};
  return run_fn_return(r, s);
}

int run_local(Interp& in, const Statement& s) {
  check_local_allowed(in);
  // Numbers only, with room for every frame: the room checks all pass.
  bool numbers = room_is_sure(in, uint32_t(kNumericLocalFrameSize) * s.items);
  // One string among the items sends the whole list down the checked path.
  for (uint8_t i = 0; i < s.items; ++i) numbers &= !is_string_type(s.local[i].type);
  if (numbers) {
    for (uint8_t i = 0; i < s.items; ++i) place_number_local_frame(in, s.local[i]);
  } else {
    for (uint8_t i = 0; i < s.items; ++i) push_local_frame(in, s.local[i]);
  }
  in.ptr = s.end;
  // Zeroing waits until each item has its frame, so LOCAL A%,A% does not save a zero in the second
  // one.
  for (uint8_t i = 0; i < s.items; ++i) {
    const VarRef v = s.local[i];
    // 0xFFFC is the last address where four bytes fit in the 64 KB workspace; a higher one is left
    // to set_to_zero.
    if (v.type == kTypeInteger && v.addr <= 0xFFFC) in.ws.store32(v.addr, 0);
    else set_to_zero(in, v);
  }
  return kNextStatement;
}

int run_endproc(Interp& in, const Statement& s) {
  // return_from_procedure starts with in.ptr at the ENDPROC, and where it leaves in.ptr is where
  // the loop goes on.
  in.ptr = s.start;
  return_from_procedure(in);
  return kNextStatement;
}

}  // namespace zrk::decoded
