#include "decoded/code.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/interp.h"
#include "decoded/calls.h"
#include "decoded/forms.h"
#include "decoded/store.h"
#include "decoded/sure_call.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "expr/mathfn.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "expr/real_ops.h"
#include "expr/string_functions.h"
#include "memory/strings.h"
#include "memory/variables.h"

namespace zrk::decoded {

Value not_of(const Value& v) { return Value::of_int(~(v.is_int() ? v.integer : to_integer(v))); }

namespace {

// The steps, each marked (first) 1 when the integer steps run it as well
// and (second) 1 when the number steps do (for an element or indirection:
// of a numeric type), 0 when only the general ones do. Elements: a fused element (integer-variable
// subscripts) and the general ones' subscripts one by one. An assignment
// keeps its target's address (TargetElement, SaveTarget, TargetIndirect)
// and stores the value (code 1: at the kept address, else at addr).
// Indirection holds its base while the offset is read (Hold); k is the
// type read. HoldString keeps a string where it lies in the heap when k
// is set and it does, else pushes it (PendString always does). Rnd's k: 0
// plain, 1 of the constant, 2 of the integer variable; Str's: 1 for STR$~.
// StringOf and MidCount take the held count or position. Mixed code fuses
// a string variable with the HoldString or Len after it (HoldVar, LenVar)
// and an integer constant with the LEFT$, RIGHT$, MID$ or MID$ count that
// reads it (LeftCount, RightCount, MidFrom, MidCountOf: the constant in k).
// ScaleUp and ScaleDown are the number steps' * and / by a constant
// power of two. Integer code with FN calls starts with StartCalls and runs on
// the integer steps that make them. StoreString sets
// in.ptr to k (the statement's end) before it stores, as the assignment
// does. A binary operator's step is kBinary + 16 * form + operator code,
// the form saying where its right operand comes from.
#define STEPS(S)                                                                         \
  S(StartGeneral, 0, 0) S(StartInteger, 0, 0) S(StartNumber, 0, 0) S(End, 1, 1)          \
  S(Constant, 1, 1) S(IntVar, 1, 1) S(RealVar, 0, 1) S(StringVar, 0, 0)                  \
  S(StringLiteral, 0, 0) S(Element, 1, 1) S(Pend, 1, 1) S(PendString, 0, 0)              \
  S(HoldString, 0, 0) S(Concatenate, 0, 0) S(CompareStrings, 0, 0)                       \
  S(Negate, 1, 1) S(Not, 1, 1) S(Numeric, 0, 1) S(Sqr, 0, 1) S(Len, 0, 0) S(Asc, 0, 0)   \
  S(Chr, 0, 0) S(Left, 0, 0) S(Right, 0, 0) S(Mid, 0, 0) S(MidPosition, 0, 0)            \
  S(MidCount, 0, 0) S(ElementBegin, 1, 1) S(ElementNext, 1, 1) S(ElementIndex, 1, 1)     \
  S(ElementLoad, 1, 1) S(ElementAddress, 1, 1) S(ElementRefAddress, 1, 1)                \
  S(TargetElement, 1, 1) S(SaveTarget, 1, 1) S(StoreInteger, 1, 1) S(StoreReal, 1, 1)    \
  S(Hold, 1, 1) S(IndirectAt, 1, 1) S(IndirectOffset, 1, 1) S(TargetIndirect, 1, 1)      \
  S(StoreByte, 1, 1) S(Rnd, 0, 1) S(Str, 0, 0) S(Val, 0, 0) S(StringOf, 0, 0)            \
  S(Search, 0, 0) S(SearchFrom, 0, 0) S(FnCall, 1, 0) S(StoreString, 0, 0)            \
  S(StartMixed, 0, 0) S(HoldVar, 0, 0) S(LenVar, 1, 1) S(LeftCount, 0, 0)              \
  S(RightCount, 0, 0) S(MidFrom, 0, 0) S(MidCountOf, 0, 0) S(ScaleUp, 0, 1)           \
  S(ScaleDown, 0, 1) S(StartCalls, 0, 0)

#define STEP_NAME(name, integer, number) name,
#define STEP_INTEGER(name, integer, number) integer != 0,
#define STEP_NUMBER(name, integer, number) number != 0,
enum Op : uint8_t { STEPS(STEP_NAME) kBinary };
constexpr bool kIntegerStep[] = {STEPS(STEP_INTEGER)};
constexpr bool kNumberStep[] = {STEPS(STEP_NUMBER)};
#undef STEP_NAME
#undef STEP_INTEGER
#undef STEP_NUMBER

// The steps the mixed steps run besides the integer operators: strings,
// and the integer steps that code of strings needs around them.
#define MIXED_PROBE_End ~, 1
#define MIXED_PROBE_Constant ~, 1
#define MIXED_PROBE_IntVar ~, 1
#define MIXED_PROBE_Pend ~, 1
#define MIXED_PROBE_Hold ~, 1
#define MIXED_PROBE_TargetElement ~, 1
#define MIXED_PROBE_SaveTarget ~, 1
#define MIXED_PROBE_Element ~, 1
#define MIXED_PROBE_ElementBegin ~, 1
#define MIXED_PROBE_ElementNext ~, 1
#define MIXED_PROBE_ElementIndex ~, 1
#define MIXED_PROBE_ElementLoad ~, 1
#define MIXED_PROBE_ElementAddress ~, 1
#define MIXED_PROBE_ElementRefAddress ~, 1
#define MIXED_PROBE_StoreInteger ~, 1
#define MIXED_PROBE_StringVar ~, 1
#define MIXED_PROBE_StringLiteral ~, 1
#define MIXED_PROBE_PendString ~, 1
#define MIXED_PROBE_HoldString ~, 1
#define MIXED_PROBE_Concatenate ~, 1
#define MIXED_PROBE_CompareStrings ~, 1
#define MIXED_PROBE_Len ~, 1
#define MIXED_PROBE_Asc ~, 1
#define MIXED_PROBE_Chr ~, 1
#define MIXED_PROBE_Left ~, 1
#define MIXED_PROBE_Right ~, 1
#define MIXED_PROBE_Mid ~, 1
#define MIXED_PROBE_MidPosition ~, 1
#define MIXED_PROBE_MidCount ~, 1
#define MIXED_PROBE_Str ~, 1
#define MIXED_PROBE_StringOf ~, 1
#define MIXED_PROBE_Search ~, 1
#define MIXED_PROBE_SearchFrom ~, 1
#define MIXED_PROBE_StoreString ~, 1
#define MIXED_PROBE_HoldVar ~, 1
#define MIXED_PROBE_LenVar ~, 1
#define MIXED_PROBE_LeftCount ~, 1
#define MIXED_PROBE_RightCount ~, 1
#define MIXED_PROBE_MidFrom ~, 1
#define MIXED_PROBE_MidCountOf ~, 1
#define MIXED_SECOND(a, b, ...) b
#define MIXED_IS(...) MIXED_SECOND(__VA_ARGS__, 0, ~)
#define MIXED_OF(name) MIXED_IS(MIXED_PROBE_##name)
#define STEP_MIXED(name, integer, number) MIXED_OF(name) != 0,
constexpr bool kMixedStep[] = {STEPS(STEP_MIXED)};
#undef STEP_MIXED

enum Form : uint8_t {
  FromPending,   // the right operand is the value; the left one pending
  FromConstant,  // a constant: pc->number; an integer (code 1) in pc->k, its real in pc->number
  FromIntVar,    // an integer variable
  FromRealVar,   // a real variable
  FromElement,   // a fused numeric element
};

constexpr uint8_t binary(Form f, uint8_t code) { return uint8_t(kBinary + 16 * f + code); }

// A numeric element with integer-variable subscripts: loaded in one step.
bool fusable(const Node* n) {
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
  std::vector<bool> integer_steps;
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
      i.op = ElementBegin;
      i.addr = n->addr;
      push(i, true);
      for (uint8_t s = 0; s < n->count; ++s) {
        if (s > 0) step(ElementNext, true, s);
        emit(n->kids[s]);
        step(ElementIndex, true, s);
      }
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

int32_t integer(const Value& v) {
  if (v.is_int()) return v.integer;
  if (v.is_string()) raise_error(kTypeMismatch);
  return to_integer(v);
}

struct Subscripting {
  uint16_t array;
  uint8_t dimensions;
  uint32_t offset;
};

// Elements being subscripted and base addresses held at once.
constexpr int kMaxSubscripting = 16;
constexpr int kMaxHeld = 16;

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

// The left operand of a step that reads its right operand itself: pushed
// and popped again at once, so only its bytes at sp - 6 are written.
[[gnu::always_inline]] inline void put_number(Interp& in, const Value& v) {
  put_pending_number(in, uint16_t(in.sp - kPendingNumberSize), v);
}

[[gnu::always_inline]] inline uint32_t load32(const Interp& in, uint16_t a) {
  if (a <= 0xFFFC) [[likely]] {
    uint32_t v;
    std::memcpy(&v, in.ws.data() + a, 4);
    return v;
  }
  return in.dword(a);
}

[[gnu::always_inline]] inline void store32(Interp& in, uint16_t a, uint32_t v) {
  if (a <= 0xFFFC) [[likely]] return in.ws.store32(a, v);
  in.set_dword(a, v);
}

// A real variable's value, as load_value reads it.
[[gnu::always_inline]] inline Value real_at(const Interp& in, uint16_t addr) {
  const uint8_t exponent = in.ws[uint16_t(addr + real_var::exponent)];
  const uint32_t m = load32(in, addr);
  if (exponent == 0) return Value::of_int(int32_t(m));
  return Value::of_real(Real{m | 0x80000000u, exponent, (m & 0x80000000u) != 0});
}

[[gnu::always_inline]] inline Value number_at(const Interp& in, uint16_t addr, uint8_t type) {
  return type == kTypeInteger ? Value::of_int(int32_t(load32(in, addr))) : real_at(in, addr);
}

// The byte or integer at an address.
[[gnu::always_inline]] inline int32_t peek(const Interp& in, uint16_t addr, uint8_t type) {
  return type == kTypeByte ? in.ws[addr] : int32_t(load32(in, addr));
}

// The operator on two numbers, as apply_in_place applies it; a real pair
// goes straight to the real routine, any other to the operator's own.
template <uint8_t C>
[[gnu::always_inline]] inline void apply(Interp& in, Value& l, const Value r) {
  if (l.is_int() && r.is_int()) {
    if (integer_in_place(C, l.integer, r.integer)) return;
  } else if (l.is_real() && r.is_real()) {
    if constexpr (C == kOpAdd) return void(l = real_add(l.real, r.real));
    if constexpr (C == kOpSubtract) return void(l = real_subtract(l.real, r.real));
    if constexpr (C == kOpMultiply) return void(l = real_multiply(l.real, r.real));
    if constexpr (C == kOpDivide) return void(l = real_divide(l.real, r.real));
    if constexpr ((C >= kOpLessEqual && C <= kOpEqual) || C == kOpGreater)
      return void(l = Value::of_int(compare_result(C, real_compare(l.real, r.real)) ? -1 : 0));
  }
  // The routine apply_operator takes for the operator, whatever the forms.
  if constexpr (C == kOpAdd) l = num_add(l, r);
  else if constexpr (C == kOpSubtract) l = num_subtract(l, r);
  else if constexpr (C == kOpMultiply) l = num_multiply(l, r);
  else if constexpr (C == kOpDivide) l = num_divide(l, r);
  else if constexpr (C == kOpPower) l = power(l, r);
  else if constexpr ((C >= kOpLessEqual && C <= kOpEqual) || C == kOpGreater)
    l = Value::of_int(compare_result(C, num_compare(l, r)) ? -1 : 0);
  else l = apply_operator(in, C, l, r);
}

// A subscript count that differs from the array's: the error the reads meet first.
[[noreturn, gnu::noinline]] void element_mismatch(Interp& in, const ElementRef& e, uint8_t k) {
  if (k == 0) raise_error(kArray);
  for (uint8_t i = 0; i < k; ++i) {
    if (i >= e.count) raise_error(kMissingComma);
    const int32_t s = int32_t(in.dword(e.subscript[i]));
    if (s < 0 || s >= in.word(uint16_t(e.array + 1 + 2 * i))) raise_error(kSubscript);
  }
  raise_error(kMissingBracket);
}

[[gnu::always_inline]] inline uint16_t load16(const Interp& in, uint16_t a) {
  if (a != 0xFFFF) [[likely]] {
    uint16_t v;
    std::memcpy(&v, in.ws.data() + a, 2);
    return v;
  }
  return in.word(a);
}

// The fused element's address: its subscripts checked one after the other.
[[gnu::always_inline]] inline uint16_t element_at(Interp& in, const ElementRef& e) {
  const uint16_t v = e.array;
  const uint8_t k = in.ws[v];
  if (k != e.count) [[unlikely]] element_mismatch(in, e, k);
  uint32_t offset = load32(in, e.subscript[0]);
  if (offset >= load16(in, uint16_t(v + 1))) raise_error(kSubscript);
  for (uint8_t i = 1; i < k; ++i) {
    const uint32_t s = load32(in, e.subscript[i]);
    const uint16_t size = load16(in, uint16_t(v + 1 + 2 * i));
    if (s >= size) raise_error(kSubscript);
    offset = offset * size + s;
  }
  return uint16_t(v + 1 + 2 * k + offset * (e.type == kTypeReal ? 5 : 4));
}

}  // namespace

namespace {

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
  e.emit(n);
  // An address is an integer whatever the element's type.
  e.out.back().op = e.out.back().op == Element ? ElementRefAddress : ElementAddress;
  e.integer_steps.back() = true;
}

// The fused steps: a step that reads the value the step before it made,
// that value being dead after it (every node starts with a step that makes
// a value or reads none). A string variable's LEN is an integer step.
void fuse_lengths(Emitter& e) {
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
  std::vector<Instr> out{e.out[0]};
  for (size_t i = 1; i < e.out.size(); ++i) {
    Instr s = e.out[i];
    const bool next = i + 1 < e.out.size();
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
  if (word_is_int(i.number) || word_real(i.number).mantissa != 0x80000000u) return;
  i.op = i.op == binary(FromConstant, kOpMultiply) ? ScaleUp : ScaleDown;
}

// Gives each FnCall of integer code the count of numbers pending under it
// (k); whether there is one.
bool count_pending_at_calls(std::vector<Instr>& code) {
  bool calls = false;
  int32_t pending = 0;
  for (Instr& i : code) {
    if (i.op == Pend) ++pending;
    else if (i.op >= kBinary && (i.op - kBinary) / 16 == FromPending) --pending;
    else if (i.op == FnCall) i.k = pending, calls = true;
  }
  return calls;
}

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
    mixed &= op < kBinary ? kMixedStep[op] && (integer_step || !kIntegerStep[op] || op == Hold ||
                                               string_element)
                          : integer_step;
  }
  if (integer) {
    e.out[0].op = count_pending_at_calls(e.out) ? StartCalls : StartInteger;
  } else if (number) {
    e.out[0].op = StartNumber;
    for (Instr& i : e.out) scale_by_power_of_two(i);
  } else if (mixed) {
    e.out[0].op = StartMixed;
    fuse(e);
  }
  void* m = store.allocate(sizeof(Instr) * e.out.size());
  if (m == nullptr) return nullptr;
  Instr* code = static_cast<Instr*>(m);
  for (size_t i = 0; i < e.out.size(); ++i) code[i] = e.out[i];
  return code;
}

}  // namespace

const Instr* compile(Store& store, const Node* n, bool address) {
  Emitter e{store, {}, {}};
  e.step(StartGeneral, true);
  if (address) emit_address(e, n);
  else e.emit(n);
  e.step(End, true);
  e.out.back().k = !address && n->string;  // the mixed steps' result: a string
  return finish(store, e);
}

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
  store_step.code = target.element != nullptr || target.indirect != nullptr;
  store_step.addr = target.addr;
  store_step.k = end;
  e.push(store_step, store_step.op != StoreString);
  return finish(store, e);
}

#define CODES(X, F) \
  X(F, 0) X(F, 1) X(F, 2) X(F, 3) X(F, 4) X(F, 5) X(F, 6) X(F, 7) \
  X(F, 8) X(F, 9) X(F, 10) X(F, 11) X(F, 12) X(F, 13) X(F, 14) X(F, 15)
#define FORMS(X) CODES(X, P) CODES(X, K) CODES(X, V) CODES(X, R) CODES(X, E)
#define G_LABEL(F, C) &&g_##F##_##C,
#define I_LABEL(F, C) &&i_##F##_##C,

// General elements, as the evaluator reads the subscripts from the text;
// the same in both tables but for where the value is.
#define ELEMENT_STEPS(M, NEXT, SUBSCRIPT, LOADED)                                          \
  M##_ElementBegin : {                                                                     \
    const uint8_t k = in.ws[pc->addr];                                                     \
    if (k == 0) raise_error(kArray);                                                       \
    f.elements[f.depth++] = Subscripting{pc->addr, k, 0};                                  \
    NEXT;                                                                                  \
  }                                                                                        \
  M##_ElementNext:                                                                         \
    if (pc->code >= f.elements[f.depth - 1].dimensions) raise_error(kMissingBracket);      \
    NEXT;                                                                                  \
  M##_ElementIndex : {                                                                     \
    const int32_t s = SUBSCRIPT;                                                           \
    Subscripting& e = f.elements[f.depth - 1];                                             \
    const uint16_t size = in.word(uint16_t(e.array + 1 + 2 * pc->code));                   \
    if (s < 0 || s >= size) raise_error(kSubscript);                                       \
    e.offset = e.offset * size + uint32_t(s);                                              \
    NEXT;                                                                                  \
  }                                                                                        \
  M##_ElementLoad:                                                                         \
  M##_ElementAddress : {                                                                   \
    const Subscripting e = f.elements[--f.depth];                                          \
    if (e.dimensions > pc->code) raise_error(kMissingComma);                               \
    const uint8_t type = uint8_t(pc->k);                                                   \
    const uint16_t addr =                                                                  \
        uint16_t(e.array + 1 + 2 * e.dimensions + e.offset * (type == kTypeReal ? 5 : 4)); \
    LOADED;                                                                                \
    NEXT;                                                                                  \
  }

// Indirection and its target, as the evaluator reads them: the base held
// while the offset is read; the same in every table but for where the
// value is (INTEGER reads it as an integer, LOADED takes the value at `at`).
#define INDIRECT_STEPS(M, NEXT, INTEGER, LOADED)                    \
  M##_Hold : f.bases[f.held++] = uint32_t(INTEGER);                 \
  NEXT;                                                             \
  M##_IndirectAt : {                                                \
    const uint16_t at = uint16_t(INTEGER);                          \
    LOADED;                                                         \
    NEXT;                                                           \
  }                                                                 \
  M##_IndirectOffset : {                                            \
    const uint32_t offset = uint32_t(INTEGER);                      \
    const uint16_t at = uint16_t(f.bases[--f.held] + offset);       \
    LOADED;                                                         \
    NEXT;                                                           \
  }                                                                 \
  M##_TargetIndirect : {                                            \
    const uint32_t a = uint32_t(INTEGER);                           \
    f.target = uint16_t(pc->code == 2 ? f.bases[--f.held] + a : a); \
    NEXT;                                                           \
  }

namespace {

// What a run holds besides its value: the elements being subscripted and
// an assignment's target.
struct Frame {
  int depth = 0;
  int held = 0;
  uint16_t target = 0;
  Subscripting elements[kMaxSubscripting];
  uint32_t bases[kMaxHeld];
};

// A string waiting as a HoldString step left it: held where it lies (its
// address and length under kHeldString) or, as 0, pushed.
constexpr uint32_t kHeldString = 1u << 24;

[[gnu::always_inline]] inline uint32_t hold(Interp& in, const Value& s, bool may_hold, uint8_t code) {
  if (may_hold && lies_in_heap(in, s)) return kHeldString | uint32_t(s.str_len) << 16 | s.str_addr;
  push_pending_string(in, s, code);
  return 0;
}

inline Value held_string(Interp& in, uint32_t held) {
  return held ? Value::of_string(uint16_t(held), uint8_t(held >> 16)) : pop_pending(in);
}

// General steps: the value is a Value in acc.
#define NEXT_G goto *kG[(++pc)->op]
#define G_OPERANDS_P(C) \
  Value l;              \
  pop_number(in, l);    \
  apply<C>(in, l, acc); \
  acc = l;
#define G_OPERANDS_K(C) \
  put_number(in, acc);  \
  apply<C>(in, acc, pc->code ? Value::of_int(pc->k) : value_of(pc->number));
#define G_OPERANDS_V(C) put_number(in, acc); apply<C>(in, acc, Value::of_int(int32_t(load32(in, pc->addr))));
#define G_OPERANDS_R(C) put_number(in, acc); apply<C>(in, acc, real_at(in, pc->addr));
#define G_OPERANDS_E(C) \
  put_number(in, acc);  \
  apply<C>(in, acc, number_at(in, element_at(in, *pc->element), pc->element->type));
#define G_BINARY(F, C) \
  g_##F##_##C : {      \
    G_OPERANDS_##F(C)  \
    NEXT_G;            \
  }

[[gnu::noinline]] Value run_general(Interp& in, const Instr* pc, Value acc, Frame& f) {
#define G_ENTRY(name, integer, number) &&g_##name,
  static const void* const kG[] = {STEPS(G_ENTRY) FORMS(G_LABEL)};
#undef G_ENTRY
  static_assert(sizeof kG / sizeof *kG == kBinary + 80);
  goto *kG[pc->op];
  {
    g_StartGeneral:
    g_StartInteger:
    g_StartNumber:
    g_StartMixed:
    g_ScaleUp:
    g_ScaleDown:
    g_StartCalls:
      std::abort();  // a step the code was not compiled for
    g_End: return acc;
    g_Constant: acc = value_of(pc->number); NEXT_G;
    g_IntVar: acc = Value::of_int(int32_t(load32(in, pc->addr))); NEXT_G;
    g_RealVar: acc = real_at(in, pc->addr); NEXT_G;
    g_StringVar: acc = load_string_var(in, pc->addr); NEXT_G;
    g_StringLiteral: acc = bytes_to_accumulator(in, pc->bytes, pc->code); NEXT_G;
    g_Element:
      acc = load_value(in, VarRef{element_at(in, *pc->element), pc->element->type});
      NEXT_G;
    g_Pend:
      put_number(in, acc);
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      NEXT_G;
    g_PendString: push_pending_string(in, acc, pc->code); NEXT_G;
    g_HoldString: f.bases[f.held++] = hold(in, acc, pc->k != 0, pc->code); NEXT_G;
    g_Concatenate: acc = join(in, held_string(in, f.bases[--f.held]), acc); NEXT_G;
    g_CompareStrings:
      acc = compare_string_values(in, held_string(in, f.bases[--f.held]), acc, pc->code);
      NEXT_G;
    g_Negate:
      if (acc.is_int()) acc.integer = int32_t(0u - uint32_t(acc.integer));
      else acc.real.negative = !acc.real.negative;
      NEXT_G;
    g_Not: acc = not_of(acc); NEXT_G;
    g_Numeric:
    g_Sqr: acc = pc->numeric(acc); NEXT_G;
    g_Len: acc = Value::of_int(acc.str_len); NEXT_G;
    g_Asc: acc = asc_of(in, acc); NEXT_G;
    g_Chr: acc = chr_of(in, integer(acc)); NEXT_G;
    g_Left: {
      const uint8_t n = uint8_t(integer(acc));
      acc = left_of(in, held_string(in, f.bases[--f.held]), n);
      NEXT_G;
    }
    g_Right: {
      const uint8_t n = uint8_t(integer(acc));
      acc = right_of(in, held_string(in, f.bases[--f.held]), n);
      NEXT_G;
    }
    g_Mid: {
      const uint8_t p = uint8_t(integer(acc));
      acc = mid_of(in, held_string(in, f.bases[--f.held]), p);
      NEXT_G;
    }
    g_MidPosition: f.bases[f.held++] = uint8_t(integer(acc)); NEXT_G;
    g_MidCount: {
      const uint8_t n = uint8_t(integer(acc));
      const uint8_t p = uint8_t(f.bases[--f.held]);
      acc = mid_of(in, held_string(in, f.bases[--f.held]), p, n);
      NEXT_G;
    }
    g_ElementRefAddress: acc = Value::of_int(element_at(in, *pc->element)); NEXT_G;
    g_TargetElement: f.target = element_at(in, *pc->element); NEXT_G;
    g_SaveTarget: f.target = uint16_t(acc.integer); NEXT_G;
    g_StoreInteger:
      store32(in, pc->code ? f.target : pc->addr, uint32_t(integer(acc)));
      return acc;
    g_StoreReal: {
      // As store_number writes a real variable: four bytes (an integer, or
      // the mantissa with the sign in its top bit), then the exponent.
      const uint16_t a = pc->code ? f.target : pc->addr;
      if (acc.is_int()) {
        store32(in, a, uint32_t(acc.integer));
        in.ws[uint16_t(a + real_var::exponent)] = 0;
      } else {
        store32(in, a, (acc.real.mantissa & 0x7FFFFFFFu) | (acc.real.negative ? 0x80000000u : 0));
        in.ws[uint16_t(a + real_var::exponent)] = acc.real.exponent;
      }
      return acc;
    }
    INDIRECT_STEPS(g, NEXT_G, integer(acc), acc = load_value(in, VarRef{at, uint8_t(pc->k)}))
    g_StoreByte:
      store_number(in, VarRef{f.target, kTypeByte}, acc);
      return acc;
    g_StoreString:
      if (!acc.is_string()) raise_error(kTypeMismatch);
      in.ptr = uint16_t(pc->k);
      store_string_var(in, pc->code ? f.target : pc->addr, acc);
      return acc;
    g_HoldVar: f.bases[f.held++] = hold(in, load_string_var(in, pc->addr), pc->k != 0, pc->code); NEXT_G;
    g_LenVar: acc = Value::of_int(in.ws[uint16_t(pc->addr + string_desc::length)]); NEXT_G;
    g_LeftCount: acc = left_of(in, held_string(in, f.bases[--f.held]), uint8_t(pc->k)); NEXT_G;
    g_RightCount: acc = right_of(in, held_string(in, f.bases[--f.held]), uint8_t(pc->k)); NEXT_G;
    g_MidFrom: acc = mid_of(in, held_string(in, f.bases[--f.held]), uint8_t(pc->k)); NEXT_G;
    g_MidCountOf: {
      const uint8_t p = uint8_t(f.bases[--f.held]);
      acc = mid_of(in, held_string(in, f.bases[--f.held]), p, uint8_t(pc->k));
      NEXT_G;
    }
    g_Str: acc = str_of(in, acc, pc->k != 0); NEXT_G;
    g_Val: acc = val_of(in, acc); NEXT_G;
    g_StringOf: acc = string_of(in, uint8_t(f.bases[--f.held]), acc); NEXT_G;
    g_Search: acc = instr_of_pending(in, acc, 0); NEXT_G;
    g_SearchFrom: {
      const uint16_t p = uint16_t(integer(acc));
      const Value b = pop_pending_string(in);
      acc = instr_of_pending(in, b, p == 0 ? 0 : uint16_t(p - 1));
      NEXT_G;
    }
    g_Rnd: {
      uint8_t* seed = in.ws.overwrite(cell::rnd_seed, 5);
      if (pc->k == 0) acc = rnd_plain(seed);
      else
        acc = rnd_argument(seed, pc->k == 1 ? integer(*pc->value) : int32_t(load32(in, pc->addr)));
      NEXT_G;
    }
    g_FnCall: if (!fn_step(in, *pc->step, acc)) return acc; NEXT_G;
    FORMS(G_BINARY)
    ELEMENT_STEPS(g, NEXT_G, integer(acc),
                  acc = pc->op == ElementLoad ? load_value(in, VarRef{addr, type}) : Value::of_int(addr))
  }
}

// A table entry of the loop with label prefix p: the step's label where
// the loop runs it (flag 1), else p_bad.
#define STEP_ENTRY(flag, p, name) STEP_ENTRY_##flag(p, name)
#define STEP_ENTRY_1(p, name) &&p##_##name,
#define STEP_ENTRY_0(p, name) &&p##_bad,

// Number steps: the value is the word w, in a register. Two reals, two
// integers, or an integer other than 0 with a real take the operator's own
// routine in place; the rest go through the Values.
template <uint8_t C>
[[gnu::noinline]] NumberWord operate_on_values(Interp& in, NumberWord l, NumberWord r) {
  Value v = value_of(l);
  apply<C>(in, v, value_of(r));
  return word_of(v);
}

constexpr bool is_comparison(uint8_t c) { return (c >= kOpLessEqual && c <= kOpEqual) || c == kOpGreater; }

template <uint8_t C>
[[gnu::always_inline]] inline NumberWord operate(Interp& in, NumberWord l, NumberWord r) {
  constexpr bool real_op = C == kOpAdd || C == kOpSubtract || C == kOpMultiply ||
                           C == kOpDivide || is_comparison(C);
  if (word_is_int(l) && word_is_int(r) && C != kOpDivide) {
    int32_t x = word_int(l);
    if (integer_in_place(C, x, word_int(r))) [[likely]] return word_of_int(x);
    return operate_on_values<C>(in, l, r);
  }
  if constexpr (!real_op) {
    return operate_on_values<C>(in, l, r);
  } else {
    // num_add and the others take an integer other than 0 as its real.
    if (word_is_int(l)) {
      if (l.bits == 0) return operate_on_values<C>(in, l, r);
      l = word_of_real(nonzero_to_real(word_int(l)));
    }
    if (word_is_int(r)) {
      if (r.bits == 0) return operate_on_values<C>(in, l, r);
      r = word_of_real(nonzero_to_real(word_int(r)));
    }
    const Real a = word_real(l), b = word_real(r);
    if constexpr (C == kOpAdd) return add_reals(a, b);
    else if constexpr (C == kOpSubtract) return subtract_reals(a, b);
    else if constexpr (C == kOpMultiply) return multiply_reals(a, b);
    else if constexpr (C == kOpDivide) return divide_reals(a, b);
    else return word_of_int(compare_result(C, compare_reals(a, b)) ? -1 : 0);
  }
}

[[gnu::noinline]] int32_t truncated(NumberWord w) { return to_integer(value_of(w)); }
[[gnu::always_inline]] inline int32_t integer(NumberWord w) {
  return word_is_int(w) ? word_int(w) : truncated(w);
}

// A real variable's value, as load_real reads it.
[[gnu::always_inline]] inline NumberWord real_word_at(const Interp& in, uint16_t addr) {
  if (addr <= 0x10000 - real_var::size) [[likely]] {
    uint32_t low;
    std::memcpy(&low, in.ws.data() + addr, 4);
    return word_of_memory(low, in.ws.data()[addr + real_var::exponent]);
  }
  return word_of_memory(in.dword(addr), in.ws[uint16_t(addr + real_var::exponent)]);
}

[[gnu::always_inline]] inline NumberWord number_word_at(const Interp& in, uint16_t addr, uint8_t type) {
  return type == kTypeInteger ? word_of_int(int32_t(load32(in, addr))) : real_word_at(in, addr);
}

// As store_real writes a real variable.
[[gnu::always_inline]] inline void store_real_word(Interp& in, uint16_t addr, NumberWord w) {
  if (addr <= 0x10000 - real_var::size) [[likely]] return in.ws.store40(addr, memory_of_word(w));
  store_real_wrapping(in, addr, value_of(w));
}

#define NEXT_N goto *kN[(++pc)->op]
#define PUT_PENDING put_pending_word(in, uint16_t(in.sp - kPendingNumberSize), w)
#define N_OPERANDS_P(C) \
  l = pending_word(in, in.sp), in.sp = uint16_t(in.sp + kPendingNumberSize), r = w;
#define N_OPERANDS_K(C)                                                                     \
  PUT_PENDING, l = w,                                                                       \
               r = C != kOpDivide && pc->code && word_is_int(w) ? word_of_int(pc->k) : pc->number;
#define N_OPERANDS_V(C) PUT_PENDING, l = w, r = word_of_int(int32_t(load32(in, pc->addr)));
#define N_OPERANDS_R(C) PUT_PENDING, l = w, r = real_word_at(in, pc->addr);
#define N_OPERANDS_E(C) \
  PUT_PENDING, l = w, r = number_word_at(in, element_at(in, *pc->element), pc->element->type);
#define N_BINARY(F, C)    \
  n_##F##_##C : {         \
    NumberWord l, r;      \
    N_OPERANDS_##F(C)     \
    w = operate<C>(in, l, r); \
    NEXT_N;               \
  }
#define N_LABEL(F, C) &&n_##F##_##C,

// From the start (resume null), or after an integer step's overflow with
// what its run holds.
[[gnu::noinline]] Value run_number_steps(Interp& in, const Instr* pc, NumberWord w,
                                         const Frame* resume) {
  Frame f;
  if (resume != nullptr) [[unlikely]] f = *resume;
#define N_ENTRY(name, integer, number) STEP_ENTRY(number, n, name)
  static const void* const kN[] = {STEPS(N_ENTRY) FORMS(N_LABEL)};
#undef N_ENTRY
  static_assert(sizeof kN / sizeof *kN == kBinary + 80);
  goto *kN[pc->op];
  {
    n_bad: std::abort();  // a step the code was not compiled for
    n_End: return value_of(w);
    n_Constant: w = pc->number; NEXT_N;
    n_IntVar: w = word_of_int(int32_t(load32(in, pc->addr))); NEXT_N;
    n_LenVar: w = word_of_int(in.ws[uint16_t(pc->addr + string_desc::length)]); NEXT_N;
    n_RealVar: w = real_word_at(in, pc->addr); NEXT_N;
    n_Element: w = number_word_at(in, element_at(in, *pc->element), pc->element->type); NEXT_N;
    n_Pend:
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      put_pending_word(in, in.sp, w);
      NEXT_N;
    n_Negate:
      w = word_is_int(w) ? word_of_int(int32_t(0u - uint32_t(word_int(w)))) : NumberWord{w.bits ^ 1ull << 40};
      NEXT_N;
    n_Not: w = word_of_int(~integer(w)); NEXT_N;
    n_Numeric: w = word_of(pc->numeric(value_of(w))); NEXT_N;
    n_Sqr: w = sqr_of(w); NEXT_N;
    n_ScaleUp: {
      PUT_PENDING;
      // An integer by an integer, or 0, as * gives it.
      if (word_is_int(w) && (pc->code || w.bits == 0)) {
        w = operate<kOpMultiply>(in, w, pc->code ? word_of_int(pc->k) : pc->number);
        NEXT_N;
      }
      const NumberWord l = word_is_int(w) ? word_of_real(nonzero_to_real(word_int(w))) : w;
      w = scale_real(word_real(l), word_real(pc->number), true);
      NEXT_N;
    }
    n_ScaleDown: {
      PUT_PENDING;
      if (w.bits == 0) {
        w = operate<kOpDivide>(in, w, pc->number);
        NEXT_N;
      }
      const NumberWord l = word_is_int(w) ? word_of_real(nonzero_to_real(word_int(w))) : w;
      w = scale_real(word_real(l), word_real(pc->number), false);
      NEXT_N;
    }
    n_ElementRefAddress: w = word_of_int(element_at(in, *pc->element)); NEXT_N;
    n_TargetElement: f.target = element_at(in, *pc->element); NEXT_N;
    n_SaveTarget: f.target = uint16_t(word_int(w)); NEXT_N;
    n_StoreInteger:
      store32(in, pc->code ? f.target : pc->addr, uint32_t(integer(w)));
      return value_of(w);
    n_StoreReal:
      store_real_word(in, pc->code ? f.target : pc->addr, w);
      return value_of(w);
    INDIRECT_STEPS(n, NEXT_N, integer(w), w = word_of_int(peek(in, at, uint8_t(pc->k))))
    n_StoreByte:
      in.ws[f.target] = uint8_t(integer(w));
      return value_of(w);
    n_Rnd: {
      uint8_t* seed = in.ws.overwrite(cell::rnd_seed, 5);
      if (pc->k == 0) w = word_of(rnd_plain(seed));
      else
        w = word_of(rnd_argument(seed, pc->k == 1 ? integer(*pc->value) : int32_t(load32(in, pc->addr))));
      NEXT_N;
    }
    FORMS(N_BINARY)
    ELEMENT_STEPS(n, NEXT_N, integer(w),
                  w = pc->op == ElementLoad ? number_word_at(in, addr, type) : word_of_int(int32_t(addr)))
  }
}

#undef N_OPERANDS_P
#undef N_OPERANDS_K
#undef N_OPERANDS_V
#undef N_OPERANDS_R
#undef N_OPERANDS_E
#undef N_BINARY
#undef N_LABEL
#undef PUT_PENDING

// Integer steps: the value is ai. An operator whose result is not an
// integer (an overflow) hands over to the number step after it.
#define NEXT_I goto *kI[(++pc)->op]
#define TO_NUMBER(v) return run_number_steps(in, pc + 1, word_of(v), &f)
#define I_OPERANDS_P l = int32_t(load32(in, in.sp)), in.sp = uint16_t(in.sp + kPendingNumberSize), x = ai;
#define I_OPERANDS_K put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), ai), l = ai, x = pc->k;
#define I_OPERANDS_V \
  put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), ai), l = ai, x = int32_t(load32(in, pc->addr));
#define I_OPERANDS_R l = x = 0; goto i_bad;
#define I_OPERANDS_E                                             \
  put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), ai), l = ai, \
      x = int32_t(load32(in, element_at(in, *pc->element)));
#define I_BINARY(F, C)                                                             \
  i_##F##_##C : {                                                                  \
    int32_t l, x;                                                                  \
    I_OPERANDS_##F                                                                 \
    if (!integer_in_place(C, l, x)) [[unlikely]]                                   \
      TO_NUMBER(apply_operator(in, C, Value::of_int(l), Value::of_int(x)));        \
    ai = l;                                                                        \
    NEXT_I;                                                                        \
  }

// Whether the n numbers pending at sp are integers, as pop_number reads them.
inline bool pending_ints(const Interp& in, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (in.ws[uint16_t(in.sp + i * kPendingNumberSize + 4)] != 0) return false;
  return true;
}

// Code with FN calls runs on the loop with calls set, which makes a sure
// call inline; the other loop stays as lean as before.
template <bool calls>
[[gnu::noinline]] Value run_integer_steps(Interp& in, const Instr* pc) {
  int32_t ai = 0;
  Frame f;
#define I_ENTRY(name, integer, number) STEP_ENTRY(integer, i, name)
  static const void* const kI[] = {STEPS(I_ENTRY) FORMS(I_LABEL)};
#undef I_ENTRY
  static_assert(sizeof kI / sizeof *kI == kBinary + 80);
  goto *kI[pc->op];
  {
    i_bad: std::abort();  // a step the code was not compiled for
    i_End: return Value::of_int(ai);
    i_Constant: ai = pc->k; NEXT_I;
    i_IntVar: ai = int32_t(load32(in, pc->addr)); NEXT_I;
    i_LenVar: ai = in.ws[uint16_t(pc->addr + string_desc::length)]; NEXT_I;
    i_Element: ai = int32_t(load32(in, element_at(in, *pc->element))); NEXT_I;
    i_Pend:
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      put_pending_int(in, in.sp, ai);
      NEXT_I;
    i_Negate: ai = int32_t(0u - uint32_t(ai)); NEXT_I;
    i_Not: ai = ~ai; NEXT_I;
    i_ElementRefAddress: ai = element_at(in, *pc->element); NEXT_I;
    i_TargetElement: f.target = element_at(in, *pc->element); NEXT_I;
    i_SaveTarget: f.target = uint16_t(ai); NEXT_I;
    i_StoreInteger:
      store32(in, pc->code ? f.target : pc->addr, uint32_t(ai));
      return Value::of_int(ai);
    INDIRECT_STEPS(i, NEXT_I, ai, ai = peek(in, at, uint8_t(pc->k)))
    i_StoreByte:
      in.ws[f.target] = uint8_t(ai);
      return Value::of_int(ai);
    i_FnCall: {
      if constexpr (!calls) {
        std::abort();
      } else {
        Value v;
        if (!sure_fn_step(in, *pc->step, v)) return v;
        // A real, or pending numbers under the call that it has changed into
        // reals, go on through the general steps.
        if (!v.is_int() || !pending_ints(in, pc->k)) [[unlikely]] return run_general(in, pc + 1, v, f);
        ai = v.integer;
        NEXT_I;
      }
    }
    i_StoreReal: {
      // An integer in a real variable: its four bytes, then exponent 0.
      const uint16_t a = pc->code ? f.target : pc->addr;
      store32(in, a, uint32_t(ai));
      in.ws[uint16_t(a + real_var::exponent)] = 0;
      return Value::of_int(ai);
    }
    FORMS(I_BINARY)
    ELEMENT_STEPS(i, NEXT_I, ai, ai = pc->op == ElementLoad ? int32_t(load32(in, addr)) : int32_t(addr))
  }
}

// Mixed steps: strings and integers, each in a register of its own (the
// string as its address and length). The code is typed as decoded, so a
// step knows which one it reads; an operator whose result is not an integer
// hands over to the general step after it.
#define NEXT_S goto *kS[(++pc)->op]
#define S_BINARY(F, C) S_BINARY_##F(C)
#define S_BINARY_R(C)
#define S_BINARY_P(C) S_OPERATOR(P, C)
#define S_BINARY_K(C) S_OPERATOR(K, C)
#define S_BINARY_V(C) S_OPERATOR(V, C)
#define S_BINARY_E(C) S_OPERATOR(E, C)
#define S_OPERATOR(F, C)                                                                   \
  s_##F##_##C : {                                                                          \
    int32_t l, x;                                                                          \
    I_OPERANDS_##F                                                                         \
    if (!integer_in_place(C, l, x)) [[unlikely]]                                           \
      return run_general(in, pc + 1, apply_operator(in, C, Value::of_int(l), Value::of_int(x)), f); \
    ai = l;                                                                                \
    NEXT_S;                                                                                \
  }
#define S_LABEL(F, C) S_LABEL_##F(C)
#define S_LABEL_R(C) &&s_bad,
#define S_LABEL_P(C) &&s_P_##C,
#define S_LABEL_K(C) &&s_K_##C,
#define S_LABEL_V(C) &&s_V_##C,
#define S_LABEL_E(C) &&s_E_##C,
#define S_ENTRY(name, integer, number) S_ENTRY_OF(MIXED_OF(name), name)
#define S_ENTRY_OF(mixed, name) STEP_ENTRY(mixed, s, name)

[[gnu::noinline]] Value run_mixed_steps(Interp& in, const Instr* pc) {
  static const void* const kS[] = {STEPS(S_ENTRY) FORMS(S_LABEL)};
  static_assert(sizeof kS / sizeof *kS == kBinary + 80);
  Frame f;
  int32_t ai = 0;
  uint16_t sa = 0;  // the string: its address
  uint8_t sl = 0;   // and length
  const auto string = [&] { return Value::of_string(sa, sl); };
  const auto set = [&](const Value& v) {
    sa = v.str_addr;
    sl = v.str_len;
  };
  // The string of the descriptor at a; an integer or string element's value.
  const auto string_at = [&](uint16_t a) {
    sa = load16(in, uint16_t(a + string_desc::text));
    sl = in.ws[uint16_t(a + string_desc::length)];
  };
  const auto element = [&](uint16_t a, uint8_t type) {
    if (type == kTypeInteger) ai = int32_t(load32(in, a));
    else string_at(a);
  };
  goto *kS[pc->op];
  {
    s_bad: std::abort();  // a step the code was not compiled for
    s_End: return pc->k ? string() : Value::of_int(ai);
    s_Constant: ai = pc->k; NEXT_S;
    s_IntVar: ai = int32_t(load32(in, pc->addr)); NEXT_S;
    s_Pend:
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      put_pending_int(in, in.sp, ai);
      NEXT_S;
    s_Hold: f.bases[f.held++] = uint32_t(ai); NEXT_S;
    s_TargetElement: f.target = element_at(in, *pc->element); NEXT_S;
    s_SaveTarget: f.target = uint16_t(ai); NEXT_S;
    s_Element: element(element_at(in, *pc->element), pc->element->type); NEXT_S;
    s_ElementRefAddress: ai = element_at(in, *pc->element); NEXT_S;
    s_StoreInteger:
      store32(in, pc->code ? f.target : pc->addr, uint32_t(ai));
      return Value::of_int(ai);
    s_StringVar: string_at(pc->addr); NEXT_S;
    s_StringLiteral: set(bytes_to_accumulator(in, pc->bytes, pc->code)); NEXT_S;
    s_PendString: push_pending_string(in, string(), pc->code); NEXT_S;
    s_HoldString: f.bases[f.held++] = hold(in, string(), pc->k != 0, pc->code); NEXT_S;
    s_Concatenate: set(join(in, held_string(in, f.bases[--f.held]), string())); NEXT_S;
    s_CompareStrings:
      ai = compare_string_values(in, held_string(in, f.bases[--f.held]), string(), pc->code).integer;
      NEXT_S;
    s_Len: ai = sl; NEXT_S;
    s_Asc: ai = sl == 0 ? -1 : in.ws[sa]; NEXT_S;
    s_Chr: set(chr_of(in, ai)); NEXT_S;
    s_Left: set(left_of(in, held_string(in, f.bases[--f.held]), uint8_t(ai))); NEXT_S;
    s_Right: set(right_of(in, held_string(in, f.bases[--f.held]), uint8_t(ai))); NEXT_S;
    s_Mid: set(mid_of(in, held_string(in, f.bases[--f.held]), uint8_t(ai))); NEXT_S;
    s_MidPosition: f.bases[f.held++] = uint8_t(ai); NEXT_S;
    s_MidCount: {
      const uint8_t p = uint8_t(f.bases[--f.held]);
      set(mid_of(in, held_string(in, f.bases[--f.held]), p, uint8_t(ai)));
      NEXT_S;
    }
    s_Str: set(str_of(in, Value::of_int(ai), pc->k != 0)); NEXT_S;
    s_StringOf: set(string_of(in, uint8_t(f.bases[--f.held]), string())); NEXT_S;
    s_Search: ai = instr_of_pending(in, string(), 0).integer; NEXT_S;
    s_SearchFrom: {
      const uint16_t p = uint16_t(ai);
      const Value b = pop_pending_string(in);
      ai = instr_of_pending(in, b, p == 0 ? 0 : uint16_t(p - 1)).integer;
      NEXT_S;
    }
    s_HoldVar:
      string_at(pc->addr);
      f.bases[f.held++] = hold(in, string(), pc->k != 0, pc->code);
      NEXT_S;
    s_LenVar: ai = in.ws[uint16_t(pc->addr + string_desc::length)]; NEXT_S;
    s_LeftCount: set(left_of(in, held_string(in, f.bases[--f.held]), uint8_t(pc->k))); NEXT_S;
    s_RightCount: set(right_of(in, held_string(in, f.bases[--f.held]), uint8_t(pc->k))); NEXT_S;
    s_MidFrom: set(mid_of(in, held_string(in, f.bases[--f.held]), uint8_t(pc->k))); NEXT_S;
    s_MidCountOf: {
      const uint8_t p = uint8_t(f.bases[--f.held]);
      set(mid_of(in, held_string(in, f.bases[--f.held]), p, uint8_t(pc->k)));
      NEXT_S;
    }
    s_StoreString:
      in.ptr = uint16_t(pc->k);
      store_string_var(in, pc->code ? f.target : pc->addr, string());
      return string();
    FORMS(S_BINARY)
    ELEMENT_STEPS(s, NEXT_S, ai, if (pc->op == ElementAddress) ai = int32_t(addr); else element(addr, type))
  }
}

#undef S_BINARY
#undef S_BINARY_R
#undef S_BINARY_P
#undef S_BINARY_K
#undef S_BINARY_V
#undef S_BINARY_E
#undef S_OPERATOR
#undef S_LABEL
#undef S_LABEL_R
#undef S_LABEL_P
#undef S_LABEL_K
#undef S_LABEL_V
#undef S_LABEL_E
#undef S_ENTRY
#undef S_ENTRY_OF

}  // namespace

#undef NEXT_G
#undef NEXT_I
#undef NEXT_S
#undef TO_NUMBER
#undef NEXT_N
#undef ELEMENT_STEPS
#undef INDIRECT_STEPS

namespace {

[[gnu::noinline]] Value run_general_code(Interp& in, const Instr* code) {
  Frame f;
  return run_general(in, code + 1, Value{}, f);
}

}  // namespace

static_assert(StartInteger == kIntegerCode);

Value run_integer_code(Interp& in, const Instr* code) { return run_integer_steps<false>(in, code + 1); }

Value run_other_code(Interp& in, const Instr* code) {
  if (code->op == StartNumber) return run_number_steps(in, code + 1, NumberWord{0}, nullptr);
  if (code->op == StartMixed) return run_mixed_steps(in, code + 1);
  if (code->op == StartCalls) return run_integer_steps<true>(in, code + 1);
  return run_general_code(in, code);
}

int32_t integer_of(const Value& v) { return integer(v); }

}  // namespace zrk::decoded
