#include "decoded/run.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/statement_start.h"
#include "decoded/calls.h"
#include "decoded/check.h"
#include "decoded/code.h"
#include "decoded/evaluate.h"
#include "decoded/forms.h"
#include "decoded/print.h"
#include "decoded/store.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "expr/mathfn.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "expr/string_functions.h"
#include "memory/strings.h"
#include "memory/variables.h"
#include "platform/memory_watch.h"
#include "statements/control_stack.h"
#include "statements/jumps.h"
#include "statements/loops.h"
#include "statements/procedures.h"
#include "core/tokens.h"
#include "core/stack_space.h"

namespace zrk::decoded {

namespace {

// The commonest operands without the call.
inline Value operand(Run& r, const Node* n) {
  switch (n->kind) {
    case Kind::IntVar:
      if (r.checks) stack_space_check(r.in);
      return Value::of_int(int32_t(r.in.dword(n->addr)));
    case Kind::Constant:
      if (r.checks) stack_space_check(r.in);
      return n->value;
    default:
      return node(r, n);
  }
}


int32_t integer(const Value& v) {
  if (v.is_int()) return v.integer;
  if (v.is_string()) raise_error(kTypeMismatch);
  return to_integer(v);
}

Value chain(Run& r, const Node* n) {
  Interp& in = r.in;
  Value left = operand(r, n->kids[0]);
  if (r.general) return eval_level_from(in, n->type, kLevelPower, left);
  for (int i = 0; i < n->count; ++i) {
    const Term& t = n->terms[i];
    const Node* right = n->kids[i + 1];
    if (t.holds && lies_in_heap(in, left)) {
      const Value v = node(r, right);
      left = t.code == kOpAdd ? join(in, left, v) : compare_string_values(in, left, v, t.code);
    } else if (t.string) {
      push_pending_string(in, left, t.code);
      const Value v = node(r, right);
      left = t.code == kOpAdd ? finish_concatenation(in, v) : finish_string_compare(in, v, t.code);
    } else {
      push_number(in, left);
      const Value v = operand(r, right);
      // Only a FN can have changed the pending bytes; otherwise they hold left.
      if (right->callout) pop_number(in, left);
      else in.sp = uint16_t(in.sp + 6);
      if (v.is_string()) raise_error(kTypeMismatch);
      apply_in_place(in, t.code, left, v);
    }
    if (r.general) return eval_level_from(in, n->type, t.highest, left);
  }
  return left;
}

// As element_address reads the subscripts from the text.
uint16_t element(Run& r, const Node* n) {
  Interp& in = r.in;
  const uint16_t v = n->addr;
  const uint8_t k = in.ws[v];
  if (k == 0) raise_error(kArray);
  uint32_t offset = 0;
  for (uint8_t i = 0; i < k; ++i) {
    if (i >= n->count) raise_error(kMissingComma);
    const int32_t s = integer(node(r, n->kids[i]));
    const uint16_t size = in.word(uint16_t(v + 1 + 2 * i));
    if (s < 0 || s >= size) raise_error(kSubscript);
    offset = offset * size + uint32_t(s);
  }
  if (n->count > k) raise_error(kMissingBracket);
  return uint16_t(v + 1 + 2 * k + offset * (n->type == kTypeReal ? 5 : 4));
}

// As variable_ref reads an indirection: the base's value first, then the offset.
uint16_t indirect_address(Run& r, const Node* n) {
  const uint32_t a = uint32_t(integer(node(r, n->kids[0])));
  if (n->count == 1) return uint16_t(a);
  return uint16_t(a + uint32_t(integer(node(r, n->kids[1]))));
}

// The string of LEFT$, RIGHT$ or MID$, held where it lies or left pending
// (then not a string); its count or position.
Value string_and_count(Run& r, const Node* n, uint8_t& count) {
  Value s = node(r, n->kids[0]);
  if (!n->holds || !lies_in_heap(r.in, s)) {
    push_pending_string(r.in, s);
    s = Value::of_int(0);
  }
  count = uint8_t(integer(node(r, n->kids[1])));
  return s;
}

}  // namespace

Value node(Run& r, const Node* n) {
  Interp& in = r.in;
  if (n->kind == Kind::Chain) return chain(r, n);
  if (r.checks) stack_space_check(in);  // every factor, as the evaluator checks it
  switch (n->kind) {
    case Kind::Constant: return n->value;
    case Kind::IntVar: return Value::of_int(int32_t(in.dword(n->addr)));
    case Kind::RealVar: return load_value(in, VarRef{n->addr, kTypeReal});
    case Kind::StringVar: return load_string_var(in, n->addr);
    case Kind::StringLiteral:
      return bytes_to_accumulator(in, n->bytes, n->type);
    case Kind::Element: return load_value(in, VarRef{element(r, n), n->type});
    case Kind::Negate: {
      Value v = node(r, n->kids[0]);
      if (v.is_string()) raise_error(kTypeMismatch);
      if (v.is_int()) v.integer = int32_t(0u - uint32_t(v.integer));
      else v.real.negative = !v.real.negative;
      return v;
    }
    case Kind::Bracket: {
      const Value v = node(r, n->kids[0]);
      if (r.general) expect_close_bracket(in);
      return v;
    }
    case Kind::FnCall: return fn_call(r, *n);
    case Kind::Numeric: return n->numeric(node(r, n->kids[0]));
    case Kind::Len: return Value::of_int(node(r, n->kids[0]).str_len);
    case Kind::Asc: return asc_of(in, node(r, n->kids[0]));
    case Kind::Chr: return chr_of(in, integer(node(r, n->kids[0])));
    case Kind::Left:
    case Kind::Right:
    case Kind::Mid: {
      uint8_t count;
      const Value s = string_and_count(r, n, count);
      if (n->kind == Kind::Left) return left_of(in, held_or_popped(in, s), count);
      if (n->kind == Kind::Right) return right_of(in, held_or_popped(in, s), count);
      const uint8_t p = count;
      count = n->count == 3 ? uint8_t(integer(node(r, n->kids[2]))) : 255;
      return mid_of(in, held_or_popped(in, s), p, count);
    }
    case Kind::Indirect: return load_value(in, VarRef{indirect_address(r, n), n->type});
    case Kind::Rnd: {
      uint8_t* seed = in.ws.overwrite(cell::rnd_seed, 5);
      if (n->count == 0) return rnd_plain(seed);
      return rnd_argument(seed, integer(node(r, n->kids[0])));
    }
    case Kind::Str: return str_of(in, node(r, n->kids[0]), n->type != 0);
    case Kind::Val: return val_of(in, node(r, n->kids[0]));
    case Kind::StringOf: {
      const uint8_t m = uint8_t(integer(node(r, n->kids[0])));
      return string_of(in, m, node(r, n->kids[1]));
    }
    case Kind::Instr: {
      push_pending_string(in, node(r, n->kids[0]));
      Value b = node(r, n->kids[1]);
      uint16_t start = 0;
      if (n->count == 3) {
        push_pending_string(in, b);
        const uint16_t p = uint16_t(integer(node(r, n->kids[2])));
        b = pop_pending_string(in);
        start = p == 0 ? 0 : uint16_t(p - 1);
      }
      return instr_of_pending(in, b, start);
    }
    case Kind::Chain: break;
  }
  return chain(r, n);
}

Value value(Run& r, const Statement& s, int i) {
  if (s.code[i] && !r.checks) {
    if (s.callout) return code_with_calls(r, s.code[i], s.end);
    return run_code(r.in, s.code[i]);
  }
  return node(r, s.expr[i]);
}

namespace {

// The same for an integer: a condition, or the value for an integer target.
int32_t integer_value(Run& r, const Statement& s, int i) {
  if (s.code[i] && !r.checks && !s.callout) return run_integer(r.in, s.code[i]);
  return integer(value(r, s, i));
}

int branch(Interp& in, uint16_t ptr, uint8_t kind) {
  in.ptr = ptr;
  return kind ? kNextLine : kNextStatement;
}

}  // namespace

namespace {

// An integer into the integer variable at addr.
inline void store_integer(Interp& in, uint16_t addr, int32_t v) {
  if (addr <= 0xFFFC) in.ws.store32(addr, uint32_t(v));
  else in.set_dword(addr, uint32_t(v));
}

// NEXT of more than one loop, or of one integer_step_at cannot step.
[[gnu::noinline]] int run_next(Interp& in, const Statement& s) {
  for (uint8_t i = 0; i < s.items; ++i) {
    const int goes_on = next_integer(in, s.item[i].frame_head, s.item[i].frame_mask);
    if (goes_on > 0) return kNextStatement;
    if (goes_on == 0) continue;
    next_frame(in);
    if (next_step(in, s.item[i].named, true, s.item[i].addr)) return kNextStatement;
  }
  in.ptr = s.end;
  return kNextStatement;
}

// RETURN as statement_return makes it.
inline int run_return(Interp& in, const Statement& s) {
  const uint16_t f = in.sp;
  if (f <= 0xFFFC && f != in.word(cell::himem)) [[likely]] {
    uint32_t frame;  // the kind word and the position
    std::memcpy(&frame, in.ws.data() + f, 4);
    if (uint16_t(frame) == kFrameGosub) {
      in.ptr = uint16_t(frame >> 16);
      drop_frame(in, kReturnFrameSize);
      return kNextStatement;
    }
  }
  in.ptr = s.start;
  statement_return(in);
  return kNextStatement;
}

// stack_room where room_base is 512 (the native stack has room); never where
// it is more.
[[gnu::always_inline]] inline bool sure_room(const Interp& in, uint32_t pending,
                                             uint32_t room_base) {
  return in.word(cell::free_ptr) + room_base + pending <= uint16_t(in.sp - 1);
}

// stack_space_check, passed at once where the room is sure.
[[gnu::always_inline]] inline void check_stack(Interp& in, uint32_t room_base) {
  if (!sure_room(in, 0, room_base)) stack_space_check(in);
}

// An expression of a FOR whose code may run unchecked: its code, or a leaf.
[[gnu::always_inline]] inline Value unchecked_value(Interp& in, const Statement& s, int i) {
  if (s.code[i]) return run_code(in, s.code[i]);
  const Node* n = s.expr[i];
  if (n->kind == Kind::Constant) return n->value;
  if (n->kind == Kind::IntVar) return Value::of_int(int32_t(in.dword(n->addr)));
  Run r{in, in.ws.watch().drops(), false, false};
  return node(r, n);
}

// FOR with its values from value_of(i), expression i's value: the start
// stored, then the limit, the step and the frame.
template <typename ValueOf>
[[gnu::always_inline]] inline int run_for(Interp& in, const Statement& s, uint32_t drops,
                                          ValueOf value_of) {
  const VarRef var{s.target.addr, s.target.type};
  const Value start = value_of(0);
  if (var.type == kTypeInteger && start.is_int()) store_integer(in, var.addr, start.integer);
  else store_number(in, var, start);
  if (in.ws.watch().drops() != drops) {
    // The store changed bytes the form was read from.
    in.ptr = s.after_start;
    for_limits(in, var);
    return kNextStatement;
  }
  const Value limit = value_of(1);
  const Value step = s.expr[2] ? value_of(2) : Value::of_int(1);
  in.ptr = s.end;
  push_for_frame(in, var, limit, step);
  return kNextStatement;
}

// FOR of an integer variable, every factor's room sure.
int run_integer_for(Interp& in, const Statement& s) {
  return run_for(in, s, in.ws.watch().drops(), [&](int i) { return unchecked_value(in, s, i); });
}

// The statements with expressions (room: the code may run unchecked).
int run_with_expressions(Interp& in, Store& store, const Statement& s, bool room) {
  Run r{in, store.watch().drops(), false, !room};
  switch (s.kind) {
    case StatementKind::Let: {
      VarRef ref{s.target.addr, s.target.type};
      if (s.target_code && !r.checks) ref.addr = uint16_t(run_integer(in, s.target_code));
      else if (s.target.element) ref.addr = element(r, s.target.element);
      else if (s.target.indirect) ref.addr = indirect_address(r, s.target.indirect);
      const Value v = value(r, s, 0);
      if (!r.general) in.ptr = s.end;
      // store_value's own path for an integer into an integer variable
      if (ref.type == kTypeInteger && v.is_int()) store_integer(in, ref.addr, v.integer);
      else store_value(in, ref, v);
      return kNextStatement;
    }
    case StatementKind::If: {
      const bool taken = integer_value(r, s, 0) != 0;
      if (r.general) return if_branch(in, taken) == Next::Line ? kNextLine : kNextStatement;
      return taken ? branch(in, s.then_ptr, s.then_kind) : branch(in, s.else_ptr, s.else_kind);
    }
    case StatementKind::For: return run_for(in, s, r.drops, [&](int i) { return value(r, s, i); });
    case StatementKind::Until: {
      until_frame(in);
      const bool done = integer_value(r, s, 0) != 0;
      if (!r.general) in.ptr = s.end;
      until_branch(in, done);
      return kNextStatement;
    }
    case StatementKind::Proc: return run_proc(r, s);
    case StatementKind::FnReturn: return run_fn_return(r, s);
    case StatementKind::Print: return run_print(r, s);
    default:
      break;
  }
  return kNextStatement;
}

// "=" whose code may run unchecked. A FN call in the code that has finished
// the expression from the text has left in.ptr after it.
[[gnu::always_inline]] inline int return_sure(Interp& in, const Statement& s) {
  const Node* e = s.expr[0];
  const bool var = e->kind == Kind::IntVar;
  const Value v = var ? Value::of_int(int32_t(in.dword(e->addr))) : run_code(in, s.code[0]);
  if (var || !s.callout) in.ptr = s.end;
  return_value(in, v);
  return kFunctionReturned;
}

// The statement's run (room_base: 512 where the native stack has room for
// code, else more than any stack can give).
[[gnu::always_inline]] inline int step(Interp& in, Store& store, const Statement& s,
                                       uint32_t room_base) {
  switch (s.kind) {
    case StatementKind::EndOfLine:
      in.ptr = s.end;
      return kNextLine;
    case StatementKind::Next:
      if (s.items == 1) {
        const int goes_on = next_integer(in, s.item[0].frame_head, s.item[0].frame_mask);
        if (goes_on > 0) return kNextStatement;
        if (goes_on == 0) {
          in.ptr = s.end;
          return kNextStatement;
        }
      }
      return run_next(in, s);
    case StatementKind::Repeat:
      in.ptr = s.start;
      check_stack(in, room_base);
      place_return_frame(in, kFrameRepeat, s.start);
      return kNextStatement;
    case StatementKind::Goto:
      check_stack(in, room_base);
      in.ptr = s.line;
      return kNextLine;
    case StatementKind::Gosub:
      in.ptr = s.end;
      check_stack(in, room_base);
      place_return_frame(in, kFrameGosub, s.end);
      in.ptr = s.line;
      return kNextLine;
    case StatementKind::Return: return run_return(in, s);
    case StatementKind::Endproc: return run_endproc(in, s);
    case StatementKind::Local: return run_local(in, s);
    case StatementKind::Let:
      if (s.let_code && sure_room(in, s.pending, room_base)) {
        run_code(in, s.let_code);
        in.ptr = s.end;
        return kNextStatement;
      }
      break;
    case StatementKind::If:
      if (s.code[0] && !s.callout && sure_room(in, s.pending, room_base)) {
        if (run_integer(in, s.code[0]) != 0) return branch(in, s.then_ptr, s.then_kind);
        return branch(in, s.else_ptr, s.else_kind);
      }
      break;
    case StatementKind::For:
      if (s.target.type == kTypeInteger && sure_room(in, s.pending, room_base))
        return run_integer_for(in, s);
      break;
    case StatementKind::Until:
      if (s.code[0] && !s.callout && sure_room(in, s.pending, room_base)) {
        until_frame(in);
        const bool done = run_integer(in, s.code[0]) != 0;
        in.ptr = s.end;
        until_branch(in, done);
        return kNextStatement;
      }
      break;
    case StatementKind::FnReturn:
      if (sure_room(in, s.pending, room_base)) {
        if (s.code[0] || s.expr[0]->kind == Kind::IntVar) return return_sure(in, s);
        return run_fn_return(in, store, s);
      }
      break;
    case StatementKind::Proc:
      if (sure_room(in, s.pending, room_base)) return run_proc(in, store, s);
      break;
    case StatementKind::Print:
      break;
  }
  return run_with_expressions(in, store, s, sure_room(in, s.pending, room_base));
}

// 512, or more than any stack can give when the native stack has no room for code.
uint32_t room_base(const Interp& in, const char* here) { return native_room(in, here) ? kRoomForCode : 0x20000; }

}  // namespace

int run_statement(Interp& in, Store& store, const Statement& s) {
  return step(in, store, s, room_base(in, static_cast<const char*>(__builtin_frame_address(0))));
}

#ifdef ZRK_CHECK_DECODED
constexpr bool kChecking = true;  // line ends through run_checked too
#else
constexpr bool kChecking = false;
#endif

int run_forms(Interp& in, Store& store, const Statement* form) {
  return run_forms(in, store, form, room_base(in, static_cast<const char*>(__builtin_frame_address(0))));
}

int run_forms(Interp& in, Store& store, const Statement* form, uint32_t room) {
  const Statement* const* forms = store.forms();
  for (;;) {
    int next;
#ifdef ZRK_CHECK_DECODED
    // A FN call would run twice; its body's statements are checked instead.
    next = form->callout ? step(in, store, *form, room) : run_checked(in, store, *form);
#else
    next = step(in, store, *form, room);
#endif
    if (next == kNextLine) {
      begin_line(in);
    } else if (next == kFunctionReturned) [[unlikely]] {
      return next;
    }
    for (;;) {
      begin_statement(in);
      // A drop leaves no form: the statement is read from the text then.
      form = forms[in.ptr];
      if (form == nullptr) [[unlikely]] {
        form = form_when_due(in, store, in.ptr);
        if (form == nullptr) return -1;
      }
      if (kChecking || form->kind != StatementKind::EndOfLine) break;
      in.ptr = form->end;
      begin_line(in);
    }
  }
}

}  // namespace zrk::decoded
