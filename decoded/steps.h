// What the step loops of decoded code share: the steps, the operand
// forms of the binary operators, the reads and stores every loop makes the
// same way, and the loops themselves (code.cpp compiles the code and picks
// the loop by its first step).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/interp.h"
#include "decoded/code.h"
#include "decoded/forms.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "expr/number_word.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "memory/strings.h"
#include "memory/variables.h"

namespace zrk::decoded::steps {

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
inline constexpr bool kIntegerStep[] = {STEPS(STEP_INTEGER)};
inline constexpr bool kNumberStep[] = {STEPS(STEP_NUMBER)};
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
inline constexpr bool kMixedStep[] = {STEPS(STEP_MIXED)};
#undef STEP_MIXED

enum Form : uint8_t {
  FromPending,   // the right operand is the value; the left one pending
  FromConstant,  // a constant: pc->number; an integer (code 1) in pc->k, its real in pc->number
  FromIntVar,    // an integer variable
  FromRealVar,   // a real variable
  FromElement,   // a fused numeric element
};

constexpr uint8_t binary(Form f, uint8_t code) { return uint8_t(kBinary + 16 * f + code); }

inline int32_t integer(const Value& v) {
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
[[noreturn, gnu::noinline]] inline void element_mismatch(Interp& in, const ElementRef& e, uint8_t k) {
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

// A table entry of the loop with label prefix p: the step's label where
// the loop runs it (flag 1), else p_bad.
#define STEP_ENTRY(flag, p, name) STEP_ENTRY_##flag(p, name)
#define STEP_ENTRY_1(p, name) &&p##_##name,
#define STEP_ENTRY_0(p, name) &&p##_bad,

// The operands of an integer operator in each form: l and x from ai, the
// pending number, a constant, a variable or an element (the integer and
// mixed steps' own).
#define I_OPERANDS_P l = int32_t(load32(in, in.sp)), in.sp = uint16_t(in.sp + kPendingNumberSize), x = ai;
#define I_OPERANDS_K put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), ai), l = ai, x = pc->k;
#define I_OPERANDS_V \
  put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), ai), l = ai, x = int32_t(load32(in, pc->addr));
#define I_OPERANDS_R l = x = 0; goto i_bad;
#define I_OPERANDS_E                                             \
  put_pending_int(in, uint16_t(in.sp - kPendingNumberSize), ai), l = ai, \
      x = int32_t(load32(in, element_at(in, *pc->element)));

// The loops, from the step after the code's first.
Value run_general(Interp& in, const Instr* pc, Value acc, Frame& f);
// From the start (resume null), or after an integer step's overflow with
// what its run holds.
Value run_number_steps(Interp& in, const Instr* pc, NumberWord w, const Frame* resume);
// calls: the code makes FN calls (StartCalls).
template <bool calls>
Value run_integer_steps(Interp& in, const Instr* pc);
Value run_mixed_steps(Interp& in, const Instr* pc);

}  // namespace zrk::decoded::steps
