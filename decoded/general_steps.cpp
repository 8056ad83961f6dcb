/*
 * Runs decoded expression code whose value may be an integer, a real or a string, keeping it in
 * acc and jumping from step to step through a table of label addresses indexed by op. The integer
 * and mixed loops also hand over here in mid-expression, when a value leaves the integers. They
 * pass the next step, the value so far and their Frame, so held strings and a saved target address
 * carry on. Operands wait on the control stack or in the Frame until the step that joins them. A
 * run ends at End, at a store, or at a FN call that stops it.
 */
#include "decoded/steps.h"

#include "decoded/calls.h"
#include "expr/mathfn.h"
#include "expr/string_functions.h"

namespace zrk::decoded::steps {

// General steps: the value is a Value in acc.
#define NEXT_G goto *kG[(++pc)->op]
// The left operand was pended and acc holds the right one. apply leaves its result in its left
// argument, hence the copy back: with 7 pended and 2 in acc, a subtraction takes 2 from 7.
#define G_OPERANDS_P(C) \
  Value l;              \
  pop_number(in, l);    \
  apply<C>(in, l, acc); \
  acc = l;
// put_number writes the left operand to the stack area without moving sp, so nothing has to be
// popped after the operator. A non-zero code means the constant is the integer k.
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
  // Proves only the number of entries. Their order must also match the op values, since op is the
  // index.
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
      // The store comes before sp moves, the reverse of the integer loops, which lower sp first
      // and pass it as the address.
      put_number(in, acc);
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      NEXT_G;
    g_PendString: push_pending_string(in, acc, pc->code); NEXT_G;
    // bases is a last-in, first-out stack: each step that joins strings takes back the one held
    // most recently.
    g_HoldString: f.bases[f.held++] = hold(in, acc, pc->k != 0, pc->code); NEXT_G;
    g_Concatenate: acc = join(in, held_string(in, f.bases[--f.held]), acc); NEXT_G;
    g_CompareStrings:
      acc = compare_string_values(in, held_string(in, f.bases[--f.held]), acc, pc->code);
      NEXT_G;
    g_Negate:
      // Unsigned subtraction makes the lowest integer wrap to itself, where a signed negation
      // would overflow.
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
      // The count keeps its low byte only, so 257 becomes 1 and -1 becomes 255.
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
    // The position goes on top of the held string, so MidCount must pop it first. For MID$(A$,2,3)
    // it finds 3 in acc, then 2, then A$.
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
    g_StoreReal:
      store_real(in, pc->code ? f.target : pc->addr, acc);
      return acc;
    INDIRECT_STEPS(g, NEXT_G, integer(acc), acc = load_value(in, VarRef{at, uint8_t(pc->k)}))
    g_StoreByte:
      store_number(in, VarRef{f.target, kTypeByte}, acc);
      return acc;
    g_StoreString:
      // A mismatch is raised before in.ptr moves; the store itself runs with in.ptr already at k.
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
      // The position was in acc, so the string sought had to be pended above the one searched.
      // Positions count from 1 and offsets from 0: 5 gives 4, while 0 and 1 both give 0.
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
    // When fn_step returns false the remaining steps are dropped and acc is the result.
    g_FnCall: if (!fn_step(in, *pc->step, acc)) return acc; NEXT_G;
    FORMS(G_BINARY)
    ELEMENT_STEPS(g, NEXT_G, integer(acc),
                  acc = pc->op == ElementLoad ? load_value(in, VarRef{addr, type}) : Value::of_int(addr))
  }
}

#undef NEXT_G


}  // namespace zrk::decoded::steps
