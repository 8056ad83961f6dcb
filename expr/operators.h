// Binary operators of the evaluator: levels, codes, how they are read from
// the text, and the integer forms applied in place. Shared by the evaluator
// and the decoded expressions.
#pragma once
#include <cstdint>
#include "core/tokens.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "core/value.h"
#include "core/workspace.h"
#include "platform/fast_paths.h"

namespace zrk {

struct Interp;

// Binding strength of the binary levels; a higher number binds tighter.
enum Level : uint8_t {
  kNoOperator = 0,
  kLevelOr = 1,       // OR EOR
  kLevelAnd = 2,      // AND
  kLevelCompare = 3,  // = <> < > <= >=
  kLevelAdd = 4,      // + -
  kLevelMultiply = 5, // * / MOD DIV
  kLevelPower = 6,    // ^
};

// Operator codes (the low four bits of the operator's character or token).
enum OpCode : uint8_t {
  kOpAnd = 0, kOpDiv = 1, kOpEor = 2, kOpMod = 3, kOpOr = 4,
  kOpLessEqual = 5, kOpNotEqual = 6, kOpGreaterEqual = 7, kOpLess = 8, kOpEqual = 9,
  kOpMultiply = 10, kOpAdd = 11, kOpGreater = 12, kOpSubtract = 13, kOpPower = 14,
  kOpDivide = 15,
};

struct Operator {
  uint8_t level;
  uint8_t code;
  uint8_t length;   // bytes of text it takes
  bool malformed;   // "==", "<<" or ">>"
};

inline bool is_relation_char(uint8_t c) { return c == '<' || c == '=' || c == '>'; }

inline Operator relational_operator(const uint8_t* text) {
  uint8_t first = text[0];
  uint8_t second = text[1];
  if (!is_relation_char(second)) {
    uint8_t code = first == '>' ? uint8_t(kOpGreater) : uint8_t((first - 4) & 15);
    return {kLevelCompare, code, 1, false};
  }
  if (second == first) return {kLevelCompare, 0, 2, true};
  return {kLevelCompare, uint8_t((first + second - 4) & 15), 2, false};
}

// Level and code of each byte that starts an operator (level 0: none).
struct OperatorStart {
  uint8_t level;
  uint8_t code;
};

constexpr auto kOperatorStarts = [] {
  struct Table { OperatorStart at[256]; } t{};
  t.at[tok::kAnd] = {kLevelAnd, kOpAnd};
  t.at[tok::kDiv] = {kLevelMultiply, kOpDiv};
  t.at[tok::kEor] = {kLevelOr, kOpEor};
  t.at[tok::kMod] = {kLevelMultiply, kOpMod};
  t.at[tok::kOr] = {kLevelOr, kOpOr};
  t.at[uint8_t('*')] = {kLevelMultiply, kOpMultiply};
  t.at[uint8_t('/')] = {kLevelMultiply, kOpDivide};
  t.at[uint8_t('+')] = {kLevelAdd, kOpAdd};
  t.at[uint8_t('-')] = {kLevelAdd, kOpSubtract};
  t.at[uint8_t('^')] = {kLevelPower, kOpPower};
  t.at[uint8_t('<')] = {kLevelCompare, 0};
  t.at[uint8_t('=')] = {kLevelCompare, 0};
  t.at[uint8_t('>')] = {kLevelCompare, 0};
  return t;
}();

// The operator at p, if any (spaces already skipped).
inline Operator operator_at(const Workspace& ws, uint16_t p) {
  OperatorStart start = kOperatorStarts.at[ws[p]];
  if (start.level != kLevelCompare) return {start.level, start.code, 1, false};
  const uint8_t pair[2] = {ws[p], ws[p + 1]};
  return relational_operator(pair);
}

inline bool compare_result(int code, int order) {
  switch (code) {
    case kOpLessEqual: return order <= 0;
    case kOpNotEqual: return order != 0;
    case kOpGreaterEqual: return order >= 0;
    case kOpLess: return order < 0;
    case kOpEqual: return order == 0;
    default: return order > 0;  // kOpGreater
  }
}

// The integer routines whose result is an integer, applied in place; false
// when the operator needs apply_operator (a result that becomes a real).
[[gnu::always_inline]] inline bool integer_in_place(uint8_t code, int32_t& x, int32_t y) {
  int32_t r;
  switch (code) {
    case kOpAnd: x &= y; return true;
    case kOpEor: x ^= y; return true;
    case kOpOr: x |= y; return true;
    case kOpDiv: x = int_div(x, y); return true;
    case kOpMod: x = int_mod(x, y); return true;
    case kOpAdd:
      if (__builtin_add_overflow(x, y, &r)) return false;
      x = r;
      return true;
    case kOpSubtract:
      if (__builtin_sub_overflow(x, y, &r)) return false;
      x = r;
      return true;
    case kOpMultiply: {
      int64_t p = int64_t(x) * y;
      if (p <= INT32_MIN || p > INT32_MAX) return false;
      x = int32_t(p);
      return true;
    }
    case kOpLessEqual: x = x <= y ? -1 : 0; return true;
    case kOpNotEqual: x = x != y ? -1 : 0; return true;
    case kOpGreaterEqual: x = x >= y ? -1 : 0; return true;
    case kOpLess: x = x < y ? -1 : 0; return true;
    case kOpEqual: x = x == y ? -1 : 0; return true;
    case kOpGreater: x = x > y ? -1 : 0; return true;
    default: return false;
  }
}

// The relation with code between two reals, as a truth value.
template <uint8_t kCode>
Value real_relation(Real a, Real b) {
  return Value::of_int(compare_result(kCode, real_compare(a, b)) ? -1 : 0);
}

// The operator with code on two reals (nullptr: the integer operators and
// "^", which take apply_operator's path).
using RealOperation = Value (*)(Real, Real);
inline constexpr RealOperation kRealOperations[16] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    real_relation<kOpLessEqual>,
    real_relation<kOpNotEqual>,
    real_relation<kOpGreaterEqual>,
    real_relation<kOpLess>,
    real_relation<kOpEqual>,
    real_multiply,
    real_add,
    real_relation<kOpGreater>,
    real_subtract,
    nullptr,
    real_divide,
};

// Applies the operator to two numbers: in place when the integer form
// holds, straight to the real operation for two reals, otherwise through
// apply_operator.
inline void apply_in_place(Interp& in, uint8_t code, Value& left, const Value& right) {
  if (left.is_int() && right.is_int()) {
    if (integer_in_place(code, left.integer, right.integer)) return;
  } else if (kFastPaths && left.is_real() && right.is_real() && kRealOperations[code]) {
    left = kRealOperations[code](left.real, right.real);
    return;
  }
  left = apply_operator(in, code, left, right);
}

}  // namespace zrk
