#include "decoded/calls.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/native_stack.h"
#include "core/stack_space.h"
#include "core/tokens.h"
#include "decoded/code.h"
#include "decoded/evaluate.h"
#include "decoded/forms.h"
#include "memory/variables.h"
#include "platform/memory_watch.h"
#include "statements/control_stack.h"
#include "statements/procedures.h"

namespace zrk::decoded {

namespace {

constexpr uint8_t kFnHandler = tok::kFn - tok::kFirstFunction;

}  // namespace

Value fn_call(Run& r, const Node& n) {
  Interp& in = r.in;
  Value v;
  if (const Call* c = n.call) {
    // As call_function and enter_call make the call; the arguments
    // check every factor, as the frames have used room.
    if (native_stack_exhausted(in)) raise_error(kNoRoom);
    stack_space_check(in);
    r.checks = true;
    const uint16_t f = push_call_frame(in, true);
    for (uint8_t i = 0; i < c->count; ++i) push_local_frame(in, c->formals[i]);
    for (uint8_t i = 0; i < c->count; ++i) {
      const Value a = node(r, c->args[i]);
      if (is_string_type(c->formals[i].type) != a.is_string()) raise_error(kTypeMismatch);
      push_argument(in, c->formals[i], a);
    }
    for (uint8_t i = 0; i < c->count; ++i) assign_top_argument(in);
    v = run_function_body(in, f, c->after, c->body);
  } else {
    in.ptr = n.addr;
    v = in.functions[kFnHandler](in);
  }
  r.checks = true;  // the call may have moved free_ptr
  if (in.ptr != uint16_t(n.value.integer) || v.is_string() != n.string ||
      in.ws.watch().drops() != r.drops)
    r.general = true;
  return v;
}

int run_proc(Run& r, const Statement& s) {
  // As enter_call and statement_proc make the call.
  Interp& in = r.in;
  const Call& c = *s.call;
  stack_space_check(in);
  const uint16_t f = push_call_frame(in, false);
  for (uint8_t i = 0; i < c.count; ++i) push_local_frame(in, c.formals[i]);
  for (uint8_t i = 0; i < c.count; ++i) {
    const Value v = c.code[i] && !r.checks ? run_code(in, c.code[i]) : node(r, c.args[i]);
    if (is_string_type(c.formals[i].type) != v.is_string()) raise_error(kTypeMismatch);
    push_argument(in, c.formals[i], v);
  }
  for (uint8_t i = 0; i < c.count; ++i) assign_top_argument(in);
  in.set_word(uint16_t(f + frame::position), c.after);
  in.ptr = c.body;
  return kNextStatement;
}

int run_fn_return(Run& r, const Statement& s) {
  Interp& in = r.in;
  const Value v = value(r, s, 0);
  if (!r.general) in.ptr = s.end;
  return_value(in, v);
  return kFunctionReturned;
}

int run_local(Interp& in, const Statement& s) {
  check_local_allowed(in);
  for (uint8_t i = 0; i < s.items; ++i) push_local_frame(in, s.local[i]);
  in.ptr = s.end;
  for (uint8_t i = 0; i < s.items; ++i) set_to_zero(in, s.local[i]);
  return kNextStatement;
}

int run_endproc(Interp& in, const Statement& s) {
  in.ptr = s.start;
  statement_endproc(in);
  return kNextStatement;
}

}  // namespace zrk::decoded
