/*
 * Runs compiled numeric code by computed goto: a step reads what it needs through pc, leaves any
 * result in w and jumps to the next step's label. Left operands that must wait lie on the
 * interpreter's own stack at in.sp, while target addresses, held bases and unfinished subscripts
 * are kept in a Frame. operate works on the words themselves where it can and hands the other
 * cases to operate_on_values. A run ends at End or at a store step, which turn w back into a
 * Value.
 */
#include "decoded/steps.h"

#include "expr/mathfn.h"
#include "expr/real_ops.h"

namespace zrk::decoded::steps {

// Number steps: the value is the word w, in a register. Two reals, two
// integers, or an integer other than 0 with a real take the operator's own
// routine in place; the rest go through the Values.
template <uint8_t C>
[[gnu::noinline]] NumberWord operate_on_values(Interp& in, NumberWord l, NumberWord r) {
  Value v = value_of(l);
  apply<C>(in, v, value_of(r));
  return word_of(v);
}

// Greater has a code outside the range that holds the other comparisons, so it is tested by
// itself.
constexpr bool is_comparison(uint8_t c) { return (c >= kOpLessEqual && c <= kOpEqual) || c == kOpGreater; }

template <uint8_t C>
[[gnu::always_inline]] inline NumberWord operate(Interp& in, NumberWord l, NumberWord r) {
  constexpr bool real_op = C == kOpAdd || C == kOpSubtract || C == kOpMultiply ||
                           C == kOpDivide || is_comparison(C);
  // Division is kept out even for two integers: 6 / 4 goes on below and is divided as two reals.
  if (word_is_int(l) && word_is_int(r) && C != kOpDivide) {
    int32_t x = word_int(l);
    // x is a copy, so when the routine returns false l and r still hold both operands for the slow
    // path.
    if (integer_in_place(C, x, word_int(r))) [[likely]] return word_of_int(x);
    return operate_on_values<C>(in, l, r);
  }
  if constexpr (!real_op) {
    return operate_on_values<C>(in, l, r);
  } else {
    // num_add and the others take an integer other than 0 as its real.
    if (word_is_int(l)) {
      // nonzero_to_real must not be given 0, so an integer 0 beside a real goes through the
      // Values.
      if (l.bits == 0) return operate_on_values<C>(in, l, r);
      l = word_of_real(nonzero_to_real(word_int(l)));
    }
    if (word_is_int(r)) {
      if (r.bits == 0) return operate_on_values<C>(in, l, r);
      r = word_of_real(nonzero_to_real(word_int(r)));
    }
    const Real a = word_real(l), b = word_real(r);
    // A comparison gives the integer -1 for true and 0 for false, so the Not step's ~ turns one
    // into the other.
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
  // With a size of 5 the last address taken here is 0xFFFB, whose bytes end at 0xFFFF; above it
  // the exponent's address wraps to the start of memory.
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

// pc moves before the jump, so it stays on the running step while its body reads operands.
#define NEXT_N goto *kN[(++pc)->op]
// Writes w just below the stack without moving in.sp; it has to come before w is replaced.
#define PUT_PENDING put_pending_word(in, uint16_t(in.sp - kPendingNumberSize), w)
// The left operand is read before in.sp moves past it; w is the right one.
#define N_OPERANDS_P(C) \
  l = pending_word(in, in.sp), in.sp = uint16_t(in.sp + kPendingNumberSize), r = w;
// An integer constant serves as k beside an integer and as its real in pc->number beside a real or
// in a division, which saves a conversion.
#define N_OPERANDS_K(C)                                                                     \
  PUT_PENDING, l = w,                                                                       \
               r = C != kOpDivide && pc->code && word_is_int(w) ? word_of_int(pc->k) : pc->number;
#define N_OPERANDS_V(C) PUT_PENDING, l = w, r = word_of_int(int32_t(load32(in, pc->addr)));
#define N_OPERANDS_R(C) PUT_PENDING, l = w, r = real_word_at(in, pc->addr);
#define N_OPERANDS_E(C) \
  PUT_PENDING, l = w, r = number_word_at(in, element_at(in, *pc->element), pc->element->type);
// C is a compile-time constant, so each label gets an operate with its operator already chosen.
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
  // The entries must keep the order of Op, then of the forms with 16 codes each, because op is the
  // index.
  static const void* const kN[] = {STEPS(N_ENTRY) FORMS(N_LABEL)};
#undef N_ENTRY
  static_assert(sizeof kN / sizeof *kN == kBinary + 80);
  // The first step is entered without moving pc, unlike NEXT_N.
  goto *kN[pc->op];
  {
    n_bad: std::abort();  // a step the code was not compiled for
    n_End: return value_of(w);
    n_Constant: w = pc->number; NEXT_N;
    n_IntVar: w = word_of_int(int32_t(load32(in, pc->addr))); NEXT_N;
    n_LenVar: w = word_of_int(in.ws[uint16_t(pc->addr + string_desc::length)]); NEXT_N;
    n_RealVar: w = real_word_at(in, pc->addr); NEXT_N;
    n_Element: w = number_word_at(in, element_at(in, *pc->element), pc->element->type); NEXT_N;
    // Lowers the stack and leaves w there until an operator of form P takes it off again.
    n_Pend:
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      put_pending_word(in, in.sp, w);
      NEXT_N;
    n_Negate:
      // Unsigned subtraction lets the lowest integer wrap to itself instead of overflowing; a real
      // only has its sign, bit 40, flipped.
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
      // An integer that gets here is not 0 and meets a constant without an integer form (code 0),
      // so it is scaled as a real.
      const NumberWord l = word_is_int(w) ? word_of_real(nonzero_to_real(word_int(w))) : w;
      w = scale_real(word_real(l), word_real(pc->number), true);
      NEXT_N;
    }
    n_ScaleDown: {
      PUT_PENDING;
      // 0 has no real form to scale, so it takes the ordinary division; other integers are made
      // real even if the result is whole.
      if (w.bits == 0) {
        w = operate<kOpDivide>(in, w, pc->number);
        NEXT_N;
      }
      const NumberWord l = word_is_int(w) ? word_of_real(nonzero_to_real(word_int(w))) : w;
      w = scale_real(word_real(l), word_real(pc->number), false);
      NEXT_N;
    }
    n_ElementRefAddress: w = word_of_int(element_at(in, *pc->element)); NEXT_N;
    // The address is fixed before the assigned value is worked out, and w is left alone; a later
    // store with code set uses it.
    n_TargetElement: f.target = element_at(in, *pc->element); NEXT_N;
    n_SaveTarget: f.target = uint16_t(word_int(w)); NEXT_N;
    n_StoreInteger:
      // Only memory gets the converted integer: the Value returned is still w, which may be a
      // real.
      store32(in, pc->code ? f.target : pc->addr, uint32_t(integer(w)));
      return value_of(w);
    n_StoreReal:
      store_real_word(in, pc->code ? f.target : pc->addr, w);
      return value_of(w);
    INDIRECT_STEPS(n, NEXT_N, integer(w), w = word_of_int(peek(in, at, uint8_t(pc->k))))
    n_StoreByte:
      // Only the low 8 bits are kept, so 258 stores 2.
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

#undef NEXT_N


}  // namespace zrk::decoded::steps
