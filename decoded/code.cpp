/*
 * Turns expression trees and assignments into flat arrays of steps and runs them. The Emitter lays
 * a tree out operands first, noting for each step whether it can work on plain integers; finish
 * then checks the limits, fuses common pairs and picks the narrowest set of steps that can run the
 * whole array. That choice is kept in the op of the first step, which the run functions dispatch
 * on before starting at code + 1. compile and compile_let return null when a tree cannot be laid
 * out or memory runs out.
 */
#include "decoded/code.h"

#include <vector>

#include "decoded/forms.h"
#include "decoded/steps.h"
#include "decoded/store.h"
#include "expr/mathfn.h"

namespace zrk::decoded {

// NOT as a numeric function: 5 gives -6, and a real is made an integer first. emit recognises it
// by its address and gives it a step of its own.
Value not_of(const Value& v) { return Value::of_int(~(v.is_int() ? v.integer : to_integer(v))); }

using namespace steps;

namespace {

// A numeric element with integer-variable subscripts: loaded in one step.
bool fusable(const Node* n) {
  // The limit of three keeps the subscripts within what element_ref copies into an ElementRef.
  if (n->kind != Kind::Element || n->count < 1 || n->count > 3) return false;
  for (uint8_t i = 0; i < n->count; ++i)
    if (n->kids[i]->kind != Kind::IntVar) return false;
  return true;
}

// Lays the nodes out as steps; each step says whether it also runs on a
// plain integer (every step of the code must, for it to run so).
struct Emitter {
  Store& store;
  std::vector<Instr> out;
  // Runs parallel to out, one entry for each step, so steps have to be added through push.
  std::vector<bool> integer_steps;
  // Once set it stays set, and finish tests it before anything else. Emitting can therefore carry
  // on after a failure, even with a null pointer in a step, because such code is never returned.
  bool failed = false;

  void push(Instr i, bool integer_step) {
    out.push_back(i);
    integer_steps.push_back(integer_step);
  }
  void step(uint8_t op, bool integer_step, uint8_t code = 0) {
    Instr i{};
    i.op = op;
    i.code = code;
    push(i, integer_step);
  }
  const ElementRef* element_ref(const Node* n) {
    ElementRef* e = static_cast<ElementRef*>(store.allocate(sizeof(ElementRef)));
    if (e == nullptr) {
      failed = true;
      return nullptr;
    }
    *e = ElementRef{n->addr, n->count, n->type, {}};
    for (uint8_t s = 0; s < n->count; ++s) e->subscript[s] = n->kids[s]->addr;
    return e;
  }
  // Goes between a string operand and the operand after it. code is the operator that will use the
  // held string, or 0 for LEFT$, RIGHT$ and MID$.
  void hold_string(bool holds, uint8_t code) {
    Instr i{};
    i.op = HoldString;
    i.code = code;
    i.k = holds;
    push(i, false);
  }
  void emit(const Node* n);
  void chain(const Node* n);
  void indirect_operands(const Node* n);
};

// Appends the steps that leave n's value as the current value. Operands come before the step that
// uses them; a bracket adds no step, as the order of the steps already expresses it.
void Emitter::emit(const Node* n) {
  Instr i{};
  switch (n->kind) {
    case Kind::Constant:
      i.op = Constant;
      i.number = word_of(n->value);
      i.k = n->value.integer;
      return push(i, n->value.is_int());
    case Kind::IntVar:
    case Kind::RealVar:
    case Kind::StringVar:
      i.op = n->kind == Kind::IntVar ? IntVar : n->kind == Kind::RealVar ? RealVar : StringVar;
      i.addr = n->addr;
      return push(i, n->kind == Kind::IntVar);
    case Kind::StringLiteral:
      i.op = StringLiteral;
      i.bytes = n->bytes;
      i.code = n->type;
      return push(i, false);
    case Kind::Bracket: return emit(n->kids[0]);
    case Kind::Negate: emit(n->kids[0]); return step(Negate, true);
    case Kind::Numeric:
      emit(n->kids[0]);
      i.op = n->numeric == not_of ? Not : n->numeric == fn_sqr ? Sqr : Numeric;
      i.numeric = n->numeric;
      return push(i, i.op == Not);
    case Kind::Len: emit(n->kids[0]); return step(Len, false);
    case Kind::Asc: emit(n->kids[0]); return step(Asc, false);
    case Kind::Chr: emit(n->kids[0]); return step(Chr, false);
    case Kind::Chain: return chain(n);
    case Kind::Left:
    case Kind::Right:
    case Kind::Mid:
      emit(n->kids[0]);
      hold_string(n->holds, 0);
      emit(n->kids[1]);
      if (n->kind == Kind::Mid && n->count == 3) {
        // MID$(A$,2,3) becomes StringVar, HoldString, Constant 2, MidPosition, Constant 3,
        // MidCount. String and position are both held while the count is evaluated.
        step(MidPosition, false);
        emit(n->kids[2]);
        return step(MidCount, false);
      }
      return step(n->kind == Kind::Left ? Left : n->kind == Kind::Right ? Right : Mid, false);
    case Kind::Element:
      if (fusable(n)) {
        i.op = Element;
        i.element = element_ref(n);
        return push(i, n->type == kTypeInteger);
      }
      // The general form, for subscripts that are expressions: Begin, then for each subscript its
      // steps and an Index, with a Next between subscripts, and a Load at the end. For two
      // subscripts that is Begin, Index 0, Next 1, Index 1, Load around the subscripts' own steps.
      i.op = ElementBegin;
      i.addr = n->addr;
      push(i, true);
      for (uint8_t s = 0; s < n->count; ++s) {
        if (s > 0) step(ElementNext, true, s);
        emit(n->kids[s]);
        step(ElementIndex, true, s);
      }
      // Cleared because i still carries the op and address of ElementBegin.
      i = Instr{};
      i.op = ElementLoad;
      i.code = n->count;
      i.k = n->type;
      return push(i, n->type == kTypeInteger);
    case Kind::Indirect:
      indirect_operands(n);
      i.op = n->count == 2 ? IndirectOffset : IndirectAt;
      i.k = n->type;
      return push(i, n->type != kTypeStringAt);
    case Kind::Rnd:
      i.op = Rnd;
      if (n->count == 1) {
        const Node* argument = n->kids[0];
        // k stays 0 for RND without an argument, is 1 for a constant and 2 otherwise. value points
        // into the node, so the node has to live as long as the code.
        i.k = argument->kind == Kind::Constant ? 1 : 2;
        i.value = &argument->value;
        i.addr = argument->addr;
      }
      return push(i, false);
    case Kind::Str:
      emit(n->kids[0]);
      i.op = Str;
      i.k = n->type;
      return push(i, false);
    case Kind::Val: emit(n->kids[0]); return step(Val, false);
    case Kind::StringOf:
      emit(n->kids[0]);
      step(Hold, false);
      emit(n->kids[1]);
      return step(StringOf, false);
    case Kind::Instr:
      emit(n->kids[0]);
      step(PendString, false);
      emit(n->kids[1]);
      if (n->count == 3) {
        step(PendString, false);
        emit(n->kids[2]);
        return step(SearchFrom, false);
      }
      return step(Search, false);
    case Kind::FnCall:
      failed |= n->step == nullptr;  // without one the nodes run it
      i.op = FnCall;
      i.step = n->step;
      return push(i, true);  // a call that returns a real hands over
  }
}

void Emitter::indirect_operands(const Node* n) {
  emit(n->kids[0]);
  if (n->count == 2) {
    step(Hold, true);
    emit(n->kids[1]);
  }
}

// Works from left to right with the running result as the current value. A%+3-B% needs just IntVar
// and two operator steps, since a constant or variable on the right is folded into its operator.
// A%+(B%*2) has to set A% aside: IntVar, Pend, IntVar, multiply by constant, add from pending.
void Emitter::chain(const Node* n) {
  emit(n->kids[0]);
  for (int t = 0; t < n->count; ++t) {
    const Term& term = n->terms[t];
    const Node* right = n->kids[t + 1];
    // Power and "/" give reals: never on the integer steps.
    const bool integer_op = term.code != kOpPower && term.code != kOpDivide;
    if (term.string) {
      hold_string(term.holds, term.code);
      emit(right);
      step(term.code == kOpAdd ? Concatenate : CompareStrings, false, term.code);
      continue;
    }
    Instr i{};
    switch (right->kind) {
      case Kind::Constant:
        i.op = binary(FromConstant, term.code);
        // The constant is kept both as a real in number and as an integer in k, as the kind of
        // steps that will run the code is not yet known.
        i.number = word_of(to_real(right->value));
        i.code = right->value.is_int();
        i.k = right->value.integer;
        push(i, integer_op && right->value.is_int());
        continue;
      case Kind::IntVar:
        i.op = binary(FromIntVar, term.code);
        i.addr = right->addr;
        push(i, integer_op);
        continue;
      case Kind::RealVar:
        i.op = binary(FromRealVar, term.code);
        i.addr = right->addr;
        push(i, false);
        continue;
      default:
        break;
    }
    // Bit 7 of the type marks a string, which no numeric operator step may load.
    if (fusable(right) && !(right->type & 0x80)) {
      i.op = binary(FromElement, term.code);
      i.element = element_ref(right);
      push(i, integer_op && right->type == kTypeInteger);
      continue;
    }
    step(Pend, true);
    emit(right);
    step(binary(FromPending, term.code), integer_op);
  }
}

// Follows the steps in order and counts the elements being subscripted and the values being held,
// refusing code that would exceed either limit. MID$ with a count goes to 1 at HoldString, 2 at
// MidPosition and back to 0 at MidCount. It has to run before fusing, which replaces some of the
// steps counted here.
bool fits(const std::vector<Instr>& code) {
  int elements = 0, held = 0;
  for (const Instr& i : code) {
    if (i.op == ElementBegin && ++elements > kMaxSubscripting) return false;
    if (i.op == ElementLoad || i.op == ElementAddress) --elements;
    if ((i.op == Hold || i.op == MidPosition || i.op == HoldString) && ++held > kMaxHeld) return false;
    if (i.op == IndirectOffset || i.op == StringOf || i.op == Concatenate ||
        i.op == CompareStrings || i.op == Left || i.op == Right || i.op == Mid ||
        (i.op == TargetIndirect && i.code == 2))
      --held;
    if (i.op == MidCount) held -= 2;
  }
  return true;
}

// Whether the number steps run it: every numeric step; strings take the
// general ones.
bool number_step(const Instr& i) {
  switch (i.op) {
    case Element: return !(i.element->type & 0x80);
    case ElementLoad:
    case IndirectAt:
    case IndirectOffset: return !(i.k & 0x80);
    default: return i.op >= kBinary || kNumberStep[i.op];
  }
}

// The element n's address as the value.
void emit_address(Emitter& e, const Node* n) {
  // Emits the element as for loading and then changes the last step, so both uses share the
  // subscript code.
  e.emit(n);
  // An address is an integer whatever the element's type.
  e.out.back().op = e.out.back().op == Element ? ElementRefAddress : ElementAddress;
  e.integer_steps.back() = true;
}

// The fused steps: a step that reads the value the step before it made,
// that value being dead after it (every node starts with a step that makes
// a value or reads none). A string variable's LEN is an integer step.
void fuse_lengths(Emitter& e) {
  // Closes the gaps in place: to never passes i, and entry 0, the start step, stays put. It runs
  // before finish classifies the code, so LEN(A$)+1 can become integer code, which StringVar and
  // Len would prevent.
  size_t to = 1;
  for (size_t i = 1; i < e.out.size(); ++i, ++to) {
    e.out[to] = e.out[i];
    e.integer_steps[to] = e.integer_steps[i];
    if (e.out[i].op == StringVar && i + 1 < e.out.size() && e.out[i + 1].op == Len) {
      e.out[to].op = LenVar;
      e.integer_steps[to] = true;
      ++i;
    }
  }
  e.out.resize(to);
  e.integer_steps.resize(to);
}

// Mixed code's.
void fuse(Emitter& e) {
  // LEFT$(A$,3) shrinks from StringVar, HoldString, Constant, Left to HoldVar, LeftCount. The
  // result no longer lines up with integer_steps, which must not be read after this.
  std::vector<Instr> out{e.out[0]};
  for (size_t i = 1; i < e.out.size(); ++i) {
    Instr s = e.out[i];
    const bool next = i + 1 < e.out.size();
    // End stands in for the step after the last one, so no pair matches there.
    const uint8_t then = next ? e.out[i + 1].op : uint8_t(End);
    if (s.op == StringVar && then == HoldString) {
      s.op = HoldVar;
      s.k = e.out[i + 1].k;
      s.code = e.out[i + 1].code;
      ++i;
    } else if (s.op == Constant && e.integer_steps[i] &&
               (then == Left || then == Right || then == Mid || then == MidCount)) {
      s.op = then == Left ? LeftCount : then == Right ? RightCount : then == Mid ? MidFrom : MidCountOf;
      ++i;
    }
    out.push_back(s);
  }
  e.out = std::move(out);
}

// A number step's * or / by a constant power of two, as the scaling step.
void scale_by_power_of_two(Instr& i) {
  if (i.op != binary(FromConstant, kOpMultiply) && i.op != binary(FromConstant, kOpDivide)) return;
  // A normalised mantissa with only its top bit set is a power of two: 8 and 0.5 pass, while 3 has
  // 0xC0000000 and does not. The sign is not looked at, so -4 passes too.
  if (word_is_int(i.number) || word_real(i.number).mantissa != 0x80000000u) return;
  i.op = i.op == binary(FromConstant, kOpMultiply) ? ScaleUp : ScaleDown;
}

// Gives each FnCall of integer code the count of numbers pending under it
// (k); whether there is one.
bool count_pending_at_calls(std::vector<Instr>& code) {
  // Pend adds one and an operator from pending takes one off. In 2+(3*FNa) both 2 and 3 wait at
  // the call, so its k is 2. Operator steps are numbered kBinary + 16 * source + operator, hence
  // the division.
  bool calls = false;
  int32_t pending = 0;
  for (Instr& i : code) {
    if (i.op == Pend) ++pending;
    else if (i.op >= kBinary && (i.op - kBinary) / 16 == FromPending) --pending;
    else if (i.op == FnCall) i.k = pending, calls = true;
  }
  return calls;
}

// Integer code that is an integer variable, one operator and an integer
// constant: its first step says so (code: 1 + the operator, addr: the
// variable, k: the constant), for run_code to run it without the loop.
void mark_variable_and_constant(std::vector<Instr>& code) {
  if (code.size() != 4 || code[1].op != IntVar || code[3].op != End) return;
  const uint8_t op = code[2].op;
  if (op < kBinary || (op - kBinary) / 16 != FromConstant) return;
  // The 1 is added so that operator 0 differs from an unmarked start step, whose code is 0.
  code[0].code = uint8_t(1 + (op - kBinary) % 16);
  code[0].addr = code[1].addr;
  code[0].k = code[2].k;
}

// Tries integer, number and mixed steps in that order; code that fits none of them keeps
// StartGeneral. A single unsuitable step rules a set out for the whole array.
const Instr* finish(Store& store, Emitter& e) {
  if (e.failed || !fits(e.out)) return nullptr;
  fuse_lengths(e);
  bool integer = true, number = true, mixed = true;
  for (size_t i = 1; i < e.out.size(); ++i) {
    const uint8_t op = e.out[i].op;
    const bool integer_step =
        e.integer_steps[i] && (op < kBinary ? kIntegerStep[op] : (op - kBinary) / 16 != FromRealVar);
    integer &= integer_step;
    number &= number_step(e.out[i]);
    // Strings, and numbers that stay integers unless an operator overflows.
    const bool string_element = (op == Element && e.out[i].element->type == kTypeStringVar) ||
                                (op == ElementLoad && e.out[i].k == kTypeStringVar);
    // A kind of step that the integer steps also have must work on an integer here, so a real
    // operand rules mixed code out. Hold is excepted because STRING$ uses it too, and so are
    // string elements.
    mixed &= op < kBinary ? kMixedStep[op] && (integer_step || !kIntegerStep[op] || op == Hold ||
                                               string_element)
                          : integer_step;
  }
  if (integer) {
    e.out[0].op = count_pending_at_calls(e.out) ? StartCalls : StartInteger;
    mark_variable_and_constant(e.out);
  } else if (number) {
    e.out[0].op = StartNumber;
    for (Instr& i : e.out) scale_by_power_of_two(i);
  } else if (mixed) {
    e.out[0].op = StartMixed;
    fuse(e);
  }
  // The vectors are only for building; the finished code lives in memory from the store.
  void* m = store.allocate(sizeof(Instr) * e.out.size());
  if (m == nullptr) return nullptr;
  Instr* code = static_cast<Instr*>(m);
  for (size_t i = 0; i < e.out.size(); ++i) code[i] = e.out[i];
  return code;
}

}  // namespace

const Instr* compile(Store& store, const Node* n, bool address) {
  Emitter e{store, {}, {}};
  // A placeholder at index 0, whose op finish replaces when narrower steps can run the code.
  e.step(StartGeneral, true);
  if (address) emit_address(e, n);
  else e.emit(n);
  e.step(End, true);
  e.out.back().k = !address && n->string;  // the mixed steps' result: a string
  return finish(store, e);
}

// The target's address is worked out before the value. SaveTarget keeps an element's address while
// the value is evaluated; a plain variable needs no steps, as its address is in the store step.
const Instr* compile_let(Store& store, const Target& target, const Node* value, uint16_t end) {
  Emitter e{store, {}, {}};
  e.step(StartGeneral, true);
  if (const Node* indirect = target.indirect) {
    e.indirect_operands(indirect);
    e.step(TargetIndirect, true, indirect->count);
  } else if (const Node* element = target.element) {
    if (fusable(element)) {
      Instr i{};
      i.op = TargetElement;
      i.element = e.element_ref(element);
      e.push(i, true);
    } else {
      emit_address(e, element);
      e.step(SaveTarget, true);
    }
  }
  e.emit(value);
  Instr store_step{};
  store_step.op = target.type == kTypeByte        ? StoreByte
                  : target.type == kTypeInteger   ? StoreInteger
                  : target.type == kTypeStringVar ? StoreString
                                                  : StoreReal;
  // 1 when the steps before the value worked out the address, 0 when addr is the variable itself.
  store_step.code = target.element != nullptr || target.indirect != nullptr;
  store_step.addr = target.addr;
  // The store step closes the code in place of End, and so carries the end position.
  store_step.k = end;
  e.push(store_step, store_step.op != StoreString);
  return finish(store, e);
}

namespace {

// Kept out of line so that the Frame takes native stack only while general code runs.
[[gnu::noinline]] Value run_general_code(Interp& in, const Instr* code) {
  Frame f;
  return run_general(in, code + 1, Value{}, f);
}

}  // namespace

static_assert(StartInteger == kIntegerCode);

Value run_integer_code(Interp& in, const Instr* code) { return run_integer_steps<false>(in, code + 1); }

Value run_variable_and_constant(Interp& in, const Instr* code) {
  // As the integer steps run IntVar and the operator on the constant.
  int32_t l = int32_t(load32(in, code->addr));
  const int32_t x = code->k;
  // The left operand is written below sp, where a pending number would go, but sp itself does not
  // move. The store is part of what the evaluation leaves in the workspace.
  put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), l);
  const uint8_t c = uint8_t(code->code - 1);
  // False means that the result is no 32-bit integer, as for 2147483647 + 1, and apply_operator
  // then works it out. This relies on l being unchanged in that case.
  if (!integer_in_place(c, l, x)) [[unlikely]]
    return value_of(word_of(apply_operator(in, c, Value::of_int(l), Value::of_int(x))));
  return Value::of_int(l);
}

// StartInteger has no test here: such code belongs to run_integer_code and would otherwise take
// the general steps.
Value run_other_code(Interp& in, const Instr* code) {
  if (code->op == StartNumber) return run_number_steps(in, code + 1, NumberWord{0}, nullptr);
  if (code->op == StartMixed) return run_mixed_steps(in, code + 1);
  if (code->op == StartCalls) return run_integer_steps<true>(in, code + 1);
  return run_general_code(in, code);
}

int32_t integer_of(const Value& v) { return integer(v); }

}  // namespace zrk::decoded
