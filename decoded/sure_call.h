// The sure FN or PROC call (every formal a number, every argument code, the
// room on both stacks sure), inline where code calls a FN from its steps.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/loop.h"
#include "core/statement_start.h"
#include "decoded/calls.h"
#include "decoded/code.h"
#include "decoded/evaluate.h"
#include "decoded/forms.h"
#include "decoded/run.h"
#include "decoded/store.h"
#include "statements/control_stack.h"
#include "statements/procedures.h"

namespace zrk::decoded {

// Whether no room check can fail while the call is entered: every formal a
// number and every argument code.
inline bool call_is_sure(const Interp& in, const Call& c) { return c.numbers && room_is_sure(in, c.room); }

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

// As run_function_body runs it, the first statement's form run at once
// without the general statement loop in between. Where the call was sure
// the native stack has room for the body's code.
[[gnu::always_inline]] inline Value run_fn_body(Interp& in, uint16_t f, const Call& c, bool sure) {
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

// Whether the text no longer reads as the form after the call: it returned
// elsewhere or the other type, or the forms were dropped.
inline bool surprised(const Interp& in, const Node& n, const Value& v, uint32_t drops) {
  return in.ptr != uint16_t(n.value.integer) || v.is_string() != n.string ||
         in.ws.watch().drops() != drops;
}

// The rest of the expression from the text after the call's value v, as
// the nodes around it finish once a call has made them general.
Value finish_from_text(Interp& in, const FnStep& step, Value v);

// The step's end once its call has returned v (drops: the watch's count
// before the call), as fn_step says it.
[[gnu::always_inline]] inline bool stepped(Interp& in, const FnStep& step, const Value& v,
                                           uint32_t drops, Value& acc) {
  // The code goes on unchecked only while every factor's check would pass.
  if (!surprised(in, *step.call, v, drops) && stack_room(in, step.pending)) {
    in.ptr = step.end;
    acc = v;
    return true;
  }
  acc = finish_from_text(in, step, v);
  return false;
}

// fn_step with a sure call made inline.
[[gnu::always_inline]] inline bool sure_fn_step(Interp& in, const FnStep& step, Value& acc) {
  const Call* c = step.call->call;
  if (c == nullptr || !call_is_sure(in, *c)) return fn_step(in, step, acc);
  const uint32_t drops = in.ws.watch().drops();
  return stepped(in, step, run_fn_body(in, enter_sure(in, *c, true), *c, true), drops, acc);
}

}  // namespace zrk::decoded
