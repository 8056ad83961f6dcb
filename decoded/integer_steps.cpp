#include "decoded/steps.h"

#include "decoded/sure_call.h"

namespace zrk::decoded::steps {

// Integer steps: the value is ai. An operator whose result is not an
// integer (an overflow) hands over to the number step after it.
#define NEXT_I goto *kI[(++pc)->op]
#define TO_NUMBER(v) return run_number_steps(in, pc + 1, word_of(v), &f)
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
    i_StoreReal:
      store_real(in, pc->code ? f.target : pc->addr, Value::of_int(ai));
      return Value::of_int(ai);
    FORMS(I_BINARY)
    ELEMENT_STEPS(i, NEXT_I, ai, ai = pc->op == ElementLoad ? int32_t(load32(in, addr)) : int32_t(addr))
  }
}

#undef NEXT_I
#undef TO_NUMBER

template Value run_integer_steps<false>(Interp& in, const Instr* pc);
template Value run_integer_steps<true>(Interp& in, const Instr* pc);


}  // namespace zrk::decoded::steps
