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
  if (c.code[i] && room_is_sure(r.in, c.args[i]->pending)) return run_code(r.in, c.code[i]);
  r.checks = true;
  return node(r, c.args[i]);
}

// Whether no room check can fail while the call is entered: every formal a
// number and every argument code.
bool sure(const Interp& in, const Call& c) { return c.numbers && room_is_sure(in, c.room); }

// The n (N at most) formals of numbers saved, their arguments evaluated and
// pending in turn, then assigned to them, the last first.
template <int N>
[[gnu::always_inline]] inline void bind_numbers(Interp& in, const Call& c, int n = N) {
  for (int i = 0; i < n; ++i) place_number_local_frame(in, c.formals[i]);
  Value args[N];
  for (int i = 0; i < n; ++i) {
    args[i] = run_code(in, c.code[i]);
    place_number_argument(in, c.formals[i], args[i]);
  }
  for (int i = n; i-- > 0;) assign_top_number(in, c.formals[i], args[i]);
}

// As enter_call makes a call: the frame, each formal saved, the arguments
// evaluated and pushed while the formals hold their old values, then
// assigned, the last first. Returns the frame. When the call is sure, the
// frames are placed unchecked.
[[gnu::always_inline]] inline uint16_t enter_sure(Interp& in, const Call& c, bool is_fn) {
  const uint16_t f = place_frame(in, kReturnFrameSize, is_fn ? kFrameFn : kFrameProc);
  switch (c.count) {
    case 0: break;
    case 1: bind_numbers<1>(in, c); break;
    case 2: bind_numbers<2>(in, c); break;
    case 3: bind_numbers<3>(in, c); break;
    default: bind_numbers<kMaxCallFormals>(in, c, c.count); break;
  }
  return f;
}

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
  for (uint8_t i = c.count; i-- > 0;) {
    // A string is read back: evaluating the later arguments may have overwritten its bytes.
    if (args[i].is_string()) assign_top_argument(in);
    else assign_top_number(in, c.formals[i], args[i]);
  }
  return f;
}

// As run_function_body runs it, the first statement's form run at once
// without the general statement loop in between. Where the call was sure
// the native stack has room for the body's code.
[[gnu::always_inline]] inline Value body(Interp& in, uint16_t f, const Call& c, bool sure) {
  in.set_word(uint16_t(f + frame::position), c.after);
  in.ptr = c.body;
  FunctionBody running(in);
  try {
    begin_statement(in);
    // The caller's form holds the store (Running) while the body runs.
    Store& store = *static_cast<Store*>(in.decoded);
    const Statement* form = store.form(in.ptr);
    const int next = form == nullptr ? run_decoded_at(in)
                     : sure          ? run_forms(in, store, form, kRoomForCode)
                                     : run_forms(in, store, form);
    if (next != kFunctionReturned)
      statement_loop_from_text(in);
    return in.fn_result;
  } catch (const BasicError& e) {
    trap_body_error(in, f, e);
  }
  return function_body_from(in, f);
}

// The call of the FnCall node n.
[[gnu::always_inline]] inline Value call(Run& r, const Node& n) {
  Interp& in = r.in;
  if (const Call* c = n.call) {
    // The native stack is not exhausted where the call is sure.
    if (sure(in, *c)) return body(in, enter_sure(in, *c, true), *c, true);
    if (native_stack_exhausted(in)) raise_error(kNoRoom);
    return body(in, enter_checked(r, *c, true), *c, false);
  }
  in.ptr = n.addr;
  return in.functions[kFnHandler](in);
}

// Whether the text no longer reads as the form after the call: it returned
// elsewhere or the other type, or the forms were dropped.
bool surprised(const Interp& in, const Node& n, const Value& v, uint32_t drops) {
  return in.ptr != uint16_t(n.value.integer) || v.is_string() != n.string ||
         in.ws.watch().drops() != drops;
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

void prepare(Store& store, Node* n, FnStep::Level* path, int depth, uint16_t end, uint16_t pending) {
  if (n->kind == Kind::FnCall) {
    auto* levels = static_cast<FnStep::Level*>(store.allocate(sizeof(FnStep::Level) * size_t(depth)));
    auto* step = static_cast<FnStep*>(store.allocate(sizeof(FnStep)));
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
    if (i > 0 && n->terms[i - 1].string) continue;
    path[depth] = FnStep::Level{n, uint8_t(i)};
    prepare(store, n->kids[i], path, depth + 1, end, pending);
  }
}

// The rest of the expression from the text after the call's value v, as
// the nodes around it finish once a call has made them general.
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

}  // namespace

void prepare_fn_steps(Store& store, Node* n, uint16_t end) {
  FnStep::Level path[kMaxStepDepth];
  prepare(store, n, path, 0, end, n->pending);
}

bool fn_step(Interp& in, const FnStep& step, Value& acc) {
  Run r{in, in.ws.watch().drops(), false, false};
  const Value v = call(r, *step.call);
  // The code goes on unchecked only while every factor's check would pass.
  if (!surprised(in, *step.call, v, r.drops) && stack_room(in, step.pending)) {
    in.ptr = step.end;
    acc = v;
    return true;
  }
  acc = finish_from_text(in, step, v);
  return false;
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
  const uint16_t f = sure(in, c) ? enter_sure(in, c, false) : enter_checked(r, c, false);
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
  for (uint8_t i = 0; i < s.items; ++i) numbers &= !is_string_type(s.local[i].type);
  if (numbers) {
    for (uint8_t i = 0; i < s.items; ++i) place_number_local_frame(in, s.local[i]);
  } else {
    for (uint8_t i = 0; i < s.items; ++i) push_local_frame(in, s.local[i]);
  }
  in.ptr = s.end;
  for (uint8_t i = 0; i < s.items; ++i) {
    const VarRef v = s.local[i];
    if (v.type == kTypeInteger && v.addr <= 0xFFFC) in.ws.store32(v.addr, 0);
    else set_to_zero(in, v);
  }
  return kNextStatement;
}

int run_endproc(Interp& in, const Statement& s) {
  in.ptr = s.start;
  return_from_procedure(in);
  return kNextStatement;
}

}  // namespace zrk::decoded
