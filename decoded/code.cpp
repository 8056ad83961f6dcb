#include "decoded/code.h"

#include <vector>

#include "core/errors.h"
#include "core/interp.h"
#include "decoded/forms.h"
#include "decoded/store.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "expr/string_functions.h"
#include "memory/strings.h"
#include "memory/variables.h"

namespace zrk::decoded {

namespace {

void emit(std::vector<Instr>& out, const Node* n) {
  Instr i{};
  switch (n->kind) {
    case Kind::Constant: i.op = Op::Constant; i.value = &n->value; break;
    case Kind::IntVar: i.op = Op::IntVar; i.addr = n->addr; break;
    case Kind::RealVar: i.op = Op::RealVar; i.addr = n->addr; break;
    case Kind::StringVar: i.op = Op::StringVar; i.addr = n->addr; break;
    case Kind::StringLiteral: i.op = Op::StringLiteral; i.bytes = n->bytes; i.code = n->type; break;
    case Kind::Bracket: emit(out, n->kids[0]); return;
    case Kind::Negate: emit(out, n->kids[0]); i.op = Op::Negate; break;
    case Kind::Numeric: emit(out, n->kids[0]); i.op = Op::Numeric; i.numeric = n->numeric; break;
    case Kind::Len: emit(out, n->kids[0]); i.op = Op::Len; break;
    case Kind::Asc: emit(out, n->kids[0]); i.op = Op::Asc; break;
    case Kind::Chr: emit(out, n->kids[0]); i.op = Op::Chr; break;
    case Kind::Chain:
      emit(out, n->kids[0]);
      for (int t = 0; t < n->count; ++t) {
        const Term& term = n->terms[t];
        const Node* right = n->kids[t + 1];
        if (!term.string && (right->kind == Kind::Constant || right->kind == Kind::IntVar)) {
          Instr fused{};
          fused.code = term.code;
          if (right->kind == Kind::Constant) {
            fused.op = Op::BinaryConstant;
            fused.value = &right->value;
          } else {
            fused.op = Op::BinaryIntVar;
            fused.addr = right->addr;
          }
          out.push_back(fused);
          continue;
        }
        Instr pend{};
        pend.op = term.string ? Op::PendString : Op::Pend;
        pend.code = term.code;
        out.push_back(pend);
        emit(out, n->kids[t + 1]);
        Instr apply{};
        apply.op = !term.string ? Op::Binary
                   : term.code == kOpAdd ? Op::Concatenate : Op::CompareStrings;
        apply.code = term.code;
        out.push_back(apply);
      }
      return;
    case Kind::Left:
    case Kind::Right:
    case Kind::Mid: {
      emit(out, n->kids[0]);
      out.push_back(Instr{Op::PendString, 0, 0, 0, {}});
      emit(out, n->kids[1]);
      i.op = n->kind == Kind::Left ? Op::Left : n->kind == Kind::Right ? Op::Right : Op::Mid;
      if (n->kind == Kind::Mid && n->count == 3) {
        out.push_back(Instr{Op::MidPosition, 0, 0, 0, {}});
        emit(out, n->kids[2]);
        i.op = Op::MidCount;
      }
      break;
    }
    case Kind::Element:
      out.push_back(Instr{Op::ElementBegin, 0, 0, n->addr, {}});
      for (uint8_t s = 0; s < n->count; ++s) {
        if (s > 0) out.push_back(Instr{Op::ElementNext, s, 0, 0, {}});
        emit(out, n->kids[s]);
        out.push_back(Instr{Op::ElementIndex, s, 0, 0, {}});
      }
      i.op = Op::ElementLoad;
      i.code = n->count;
      i.type = n->type;
      break;
    case Kind::FnCall:
      break;  // not compiled: the nodes run it
  }
  out.push_back(i);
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

// What run_code holds at once.
constexpr int kMaxPending = 128;
constexpr int kMaxSubscripting = 16;

bool fits(const std::vector<Instr>& code) {
  int pending = 0, elements = 0;
  for (const Instr& i : code) {
    if ((i.op == Op::Pend || i.op == Op::MidPosition) && ++pending > kMaxPending) return false;
    if (i.op == Op::Binary || i.op == Op::MidCount) --pending;
    if (i.op == Op::ElementBegin && ++elements > kMaxSubscripting) return false;
    if (i.op == Op::ElementLoad || i.op == Op::ElementAddress) --elements;
  }
  return true;
}

}  // namespace

const Instr* compile(Store& store, const Node* n, bool address) {
  std::vector<Instr> out;
  emit(out, n);
  out.push_back(Instr{});
  if (!fits(out)) return nullptr;
  if (address) out[out.size() - 2].op = Op::ElementAddress;
  void* m = store.allocate(sizeof(Instr) * out.size());
  if (m == nullptr) return nullptr;
  Instr* code = static_cast<Instr*>(m);
  for (size_t i = 0; i < out.size(); ++i) code[i] = out[i];
  return code;
}

Value run_code(Interp& in, const Instr* pc) {
  Value acc{};
  Value pending[kMaxPending];
  int top = 0;
  Subscripting elements[kMaxSubscripting];
  int depth = 0;
  // Each step jumps straight to the next one's code.
  static const void* const kSteps[] = {
      &&step_End,
      &&step_Constant,
      &&step_IntVar,
      &&step_RealVar,
      &&step_StringVar,
      &&step_StringLiteral,
      &&step_Pend,
      &&step_Binary,
      &&step_BinaryConstant,
      &&step_BinaryIntVar,
      &&step_PendString,
      &&step_Concatenate,
      &&step_CompareStrings,
      &&step_Negate,
      &&step_Numeric,
      &&step_Len,
      &&step_Asc,
      &&step_Chr,
      &&step_Left,
      &&step_Right,
      &&step_Mid,
      &&step_MidPosition,
      &&step_MidCount,
      &&step_ElementBegin,
      &&step_ElementNext,
      &&step_ElementIndex,
      &&step_ElementLoad,
      &&step_ElementAddress,
  };
#define NEXT_STEP goto *kSteps[uint8_t((++pc)->op)]
  goto *kSteps[uint8_t(pc->op)];
  {
    {
      step_End: return acc;
      step_Constant: acc = *pc->value; NEXT_STEP;
      step_IntVar: acc = Value::of_int(int32_t(in.dword(pc->addr))); NEXT_STEP;
      step_RealVar: acc = load_value(in, VarRef{pc->addr, kTypeReal}); NEXT_STEP;
      step_StringVar: acc = load_string_var(in, pc->addr); NEXT_STEP;
      step_StringLiteral:
        acc = bytes_to_accumulator(in, pc->bytes, pc->code);
        NEXT_STEP;
      step_Pend:
        push_number(in, acc);
        pending[top++] = acc;
        NEXT_STEP;
      step_Binary: {
        Value left = pending[--top];
        in.sp = uint16_t(in.sp + kPendingNumberSize);
        if (acc.is_string()) raise_error(kTypeMismatch);
        apply_in_place(in, pc->code, left, acc);
        acc = left;
        NEXT_STEP;
      }
      step_BinaryConstant:
      step_BinaryIntVar: {
        push_number(in, acc);
        const Value right = pc->op == Op::BinaryConstant ? *pc->value
                                                         : Value::of_int(int32_t(in.dword(pc->addr)));
        in.sp = uint16_t(in.sp + kPendingNumberSize);
        apply_in_place(in, pc->code, acc, right);
        NEXT_STEP;
      }
      step_PendString: push_pending_string(in, acc, pc->code); NEXT_STEP;
      step_Concatenate: acc = finish_concatenation(in, acc); NEXT_STEP;
      step_CompareStrings: acc = finish_string_compare(in, acc, pc->code); NEXT_STEP;
      step_Negate:
        if (acc.is_string()) raise_error(kTypeMismatch);
        if (acc.is_int()) acc.integer = int32_t(0u - uint32_t(acc.integer));
        else acc.real.negative = !acc.real.negative;
        NEXT_STEP;
      step_Numeric: acc = pc->numeric(acc); NEXT_STEP;
      step_Len: acc = Value::of_int(acc.str_len); NEXT_STEP;
      step_Asc: acc = asc_of(in, acc); NEXT_STEP;
      step_Chr: acc = chr_of(in, integer(acc)); NEXT_STEP;
      step_Left: acc = left_of_pending(in, uint8_t(integer(acc))); NEXT_STEP;
      step_Right: acc = right_of_pending(in, uint8_t(integer(acc))); NEXT_STEP;
      step_Mid: acc = mid_of_pending(in, uint8_t(integer(acc))); NEXT_STEP;
      step_MidPosition: pending[top++] = Value::of_int(uint8_t(integer(acc))); NEXT_STEP;
      step_MidCount: {
        const uint8_t p = uint8_t(pending[--top].integer);
        acc = mid_of_pending(in, p, uint8_t(integer(acc)));
        NEXT_STEP;
      }
      // As element_address reads the subscripts from the text.
      step_ElementBegin: {
        const uint8_t k = in.ws[pc->addr];
        if (k == 0) raise_error(kArray);
        elements[depth++] = Subscripting{pc->addr, k, 0};
        NEXT_STEP;
      }
      step_ElementNext:
        if (pc->code >= elements[depth - 1].dimensions) raise_error(kMissingBracket);
        NEXT_STEP;
      step_ElementIndex: {
        const int32_t s = integer(acc);
        Subscripting& e = elements[depth - 1];
        const uint16_t size = in.word(uint16_t(e.array + 1 + 2 * pc->code));
        if (s < 0 || s >= size) raise_error(kSubscript);
        e.offset = e.offset * size + uint32_t(s);
        NEXT_STEP;
      }
      step_ElementLoad:
      step_ElementAddress: {
        const Subscripting e = elements[--depth];
        if (e.dimensions > pc->code) raise_error(kMissingComma);
        const uint16_t addr = uint16_t(e.array + 1 + 2 * e.dimensions +
                                       e.offset * (pc->type == kTypeReal ? 5 : 4));
        acc = pc->op == Op::ElementLoad ? load_value(in, VarRef{addr, pc->type})
                                        : Value::of_int(addr);
        NEXT_STEP;
      }
    }
  }
#undef NEXT_STEP
}

}  // namespace zrk::decoded
