/*
 * Runs decoded code that mixes strings and integers without building a Value for each step. The
 * integer lives in ai and the string in sa and sl, and a step reads or sets the register its type
 * calls for, leaving the other alone. Pending numbers and strings use the control stack, while
 * held strings, small counts and a target address stay in the Frame. An operator result that is
 * not an integer moves the rest of the run to run_general for good, with the same Frame.
 */
#include "decoded/steps.h"

#include "expr/string_functions.h"

namespace zrk::decoded::steps {

// Mixed steps: strings and integers, each in a register of its own (the
// string as its address and length). The code is typed as decoded, so a
// step knows which one it reads; an operator whose result is not an integer
// hands over to the general step after it.
#define NEXT_S goto *kS[(++pc)->op]
#define S_BINARY(F, C) S_BINARY_##F(C)
// No code is made for real variable operands; their table slots go to s_bad through S_LABEL_R.
#define S_BINARY_R(C)
#define S_BINARY_P(C) S_OPERATOR(P, C)
#define S_BINARY_K(C) S_OPERATOR(K, C)
#define S_BINARY_V(C) S_OPERATOR(V, C)
#define S_BINARY_E(C) S_OPERATOR(E, C)
// Relies on integer_in_place leaving l and x intact when it returns false, since apply_operator
// then works from them. Adding 1 to 2147483647 goes that way, and the general loop starts at pc +
// 1 because the operator is already done.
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
// Ignores the integer and number columns of STEPS and asks MIXED_OF instead. The second macro lets
// that answer expand before STEP_ENTRY receives it.
#define S_ENTRY(name, integer, number) S_ENTRY_OF(MIXED_OF(name), name)
#define S_ENTRY_OF(mixed, name) STEP_ENTRY(mixed, s, name)

[[gnu::noinline]] Value run_mixed_steps(Interp& in, const Instr* pc) {
  static const void* const kS[] = {STEPS(S_ENTRY) FORMS(S_LABEL)};
  static_assert(sizeof kS / sizeof *kS == kBinary + 80);
  Frame f;
  int32_t ai = 0;
  // Only the address and length are kept, not the bytes, so the string is good only while its
  // bytes in the workspace stay unchanged.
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
    // Every type other than integer is read as a string descriptor, so code with real or byte
    // elements must not come to this loop.
    if (type == kTypeInteger) ai = int32_t(load32(in, a));
    else string_at(a);
  };
  goto *kS[pc->op];
  {
    s_bad: std::abort();  // a step the code was not compiled for
    // Both registers may hold something by now; k says which one is the result.
    s_End: return pc->k ? string() : Value::of_int(ai);
    s_Constant: ai = pc->k; NEXT_S;
    s_IntVar: ai = int32_t(load32(in, pc->addr)); NEXT_S;
    s_Pend:
      in.sp = uint16_t(in.sp - kPendingNumberSize);
      put_pending_int(in, in.sp, ai);
      NEXT_S;
    // Keeps an integer for a later step, such as the count of STRING$. StringOf takes it back as a
    // byte, so 260 repeats as 4.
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
      // A comparison gives an integer, so the result goes to ai and the string register keeps the
      // right operand.
      ai = compare_string_values(in, held_string(in, f.bases[--f.held]), string(), pc->code).integer;
      NEXT_S;
    s_Len: ai = sl; NEXT_S;
    // An empty string gives -1 without reading sa, which need not point at a character then.
    s_Asc: ai = sl == 0 ? -1 : in.ws[sa]; NEXT_S;
    s_Chr: set(chr_of(in, ai)); NEXT_S;
    s_Left: set(left_of(in, held_string(in, f.bases[--f.held]), uint8_t(ai))); NEXT_S;
    s_Right: set(right_of(in, held_string(in, f.bases[--f.held]), uint8_t(ai))); NEXT_S;
    s_Mid: set(mid_of(in, held_string(in, f.bases[--f.held]), uint8_t(ai))); NEXT_S;
    s_MidPosition: f.bases[f.held++] = uint8_t(ai); NEXT_S;
    s_MidCount: {
      // The position lies above the string in bases, so it has to be popped in a statement of its
      // own; two pops among the arguments of one call would have no fixed order.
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
      // The start is an offset from 0, so position 3 searches from offset 2. The test for 0 keeps
      // p - 1 from wrapping to 65535.
      ai = instr_of_pending(in, b, p == 0 ? 0 : uint16_t(p - 1)).integer;
      NEXT_S;
    }
    s_HoldVar:
      // Does the work of StringVar and HoldString in one step, and leaves the variable's string in
      // sa and sl as well.
      string_at(pc->addr);
      f.bases[f.held++] = hold(in, string(), pc->k != 0, pc->code);
      NEXT_S;
    // Reads the length byte straight from the descriptor, so sa and sl keep the string they had.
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
      // No type check is needed here, as the code's types were settled at decoding. in.ptr moves
      // first, so store_string_var runs with it already at k.
      in.ptr = uint16_t(pc->k);
      store_string_var(in, pc->code ? f.target : pc->addr, string());
      return string();
    // Makes the labels the table names for the operators; the real variable form expands to
    // nothing.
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

#undef NEXT_S


}  // namespace zrk::decoded::steps
