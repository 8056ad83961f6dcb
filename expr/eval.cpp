/*
 * Turns the text at in.ptr into a Value. eval_expression starts at the loosest operator level;
 * eval_level reads one operand with eval_factor and hands it to eval_level_from, which applies
 * operators while their level allows and calls eval_level again for the right operands. in.ptr is
 * the one shared cursor, and a reader leaves it just past what it consumed. A left operand that
 * reading the right one could disturb is put aside first, because nested evaluation may reuse the
 * string accumulator. The code after raise_error relies on that call not returning.
 */
#include "expr/eval.h"

#include <cstring>

#include "core/errors.h"
#include "core/interp.h"
#include "core/program.h"
#include "core/stack_space.h"
#include "core/text.h"
#include "core/tokens.h"
#include "expr/arith.h"
#include "expr/number_text.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "memory/arrays.h"
#include "memory/strings.h"
#include "memory/variables.h"
#include "platform/fast_paths.h"

namespace zrk {

// Byte order of two workspace strings; their texts may run past &FFFF and
// wrap to &0000, as every workspace address does.
int compare_strings(Workspace ws, uint16_t a, uint8_t alen, uint16_t b, uint8_t blen) {
  const int n = alen < blen ? alen : blen;
  // memcmp needs both ranges unbroken in the buffer. An end of exactly 0x10000 still qualifies, as
  // the last byte is then at &FFFF.
  if (a + n <= 0x10000 && b + n <= 0x10000) {
    const int c = std::memcmp(ws.data() + a, ws.data() + b, size_t(n));
    if (c != 0) return c < 0 ? -1 : 1;
  } else {
    for (int i = 0; i < n; ++i) {
      const uint8_t x = ws[a + i], y = ws[b + i];
      if (x != y) return x < y ? -1 : 1;
    }
  }
  // With equal common bytes the shorter string sorts first: "AB" comes before "ABC", and two empty
  // strings are equal.
  return alen < blen ? -1 : alen > blen ? 1 : 0;
}

namespace {

Value eval_level(Interp& in, uint8_t lowest);

// "+" after a string: the left string waits on the stack (or where it
// lies, when nothing can change it) while a multiplicative operand is read.
Value concatenate(Interp& in, const Value& left) {
  if (holds_in_place(in, left, in.ptr)) return join(in, left, eval_level(in, kLevelMultiply));
  // The push has to come before the right operand is read: a literal there is built in the
  // accumulator and would overwrite a left string lying in it.
  push_pending_string(in, left, kOpAdd);
  return finish_concatenation(in, eval_level(in, kLevelMultiply));
}

// The right operand is read from the additive level, so A$=B$+C$ compares A$ with the joined
// string.
Value compare_string_operands(Interp& in, const Value& left, uint8_t code) {
  if (holds_in_place(in, left, in.ptr))
    return compare_string_values(in, left, eval_level(in, kLevelAdd), code);
  push_pending_string(in, left, code);
  return finish_string_compare(in, eval_level(in, kLevelAdd), code);
}

Value eval_level(Interp& in, uint8_t lowest) {
  return eval_level_from(in, lowest, kLevelPower, eval_factor(in));
}

Value hex_literal(Interp& in) {
  uint32_t v = 0;
  int digits = 0;
  // More than eight digits push the earliest ones out at the top, leaving the low 32 bits. &1F
  // gives 1 * 16 + 15 = 31, and &FFFFFFFF becomes -1.
  for (; digits < 255; ++digits) {  // a line holds fewer digits
    uint8_t c = in.ws[in.ptr];
    uint32_t d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = v << 4 | d;
    ++in.ptr;
  }
  if (digits == 0) raise_error(kBadHex);
  return Value::of_int(int32_t(v));
}

// Entered with in.ptr just past the opening quote. The result lies in the shared accumulator, so
// it lasts only until something else is built there.
Value string_literal(Interp& in) {
  uint16_t n = 0;
  for (;;) {
    uint8_t c = in.ws[in.ptr];
    if (c == kCR) raise_error(kMissingQuote);
    ++in.ptr;
    if (c == '"') {
      // A doubled quote stands for one quote character: the first is stored and the second
      // skipped, so "a""b" yields the three characters a"b.
      if (in.ws[in.ptr] != '"') break;
      ++in.ptr;
    }
    // Tested before storing, so 255 characters fit and the 256th raises the error; n therefore
    // still fits the length byte.
    if (n == 255) raise_error(kStringTooLong);
    in.ws[kAccumulator + n++] = c;
  }
  return Value::of_string(kAccumulator, uint8_t(n));
}

Value number_literal(Interp& in) {
  uint16_t at = in.ptr;
  // The slot comes from the literal's address, and masking with the size minus one needs that size
  // to be a power of two.
  Interp::LiteralCacheEntry& e =
      in.literal_cache[(at ^ (at >> 6)) & (Interp::kLiteralCacheSize - 1)];
  // The address alone is no proof of a hit, because the text there may have changed. The stored
  // text runs two bytes past the number, so a new character right behind it, which might extend
  // the number, also misses. For 1.5 the length is 5 and in.ptr moves on by 3.
  if (kFastPaths && e.addr == at && e.length != 0 && uint32_t(at) + e.length <= 0x10000 &&
      std::memcmp(in.ws.data() + at, e.text, e.length) == 0) {
    in.ptr = uint16_t(at + e.length - 2);
    return e.value;
  }
  size_t pos = at;
  Value v;
  if (!read_number(in.ws.data(), 0x10000, pos, v)) raise_error(kSyntaxError);
  in.ptr = uint16_t(pos);
  size_t length = pos - at + 2;
  // A literal too long for the entry, or too close to the end of the workspace, is left uncached
  // and read afresh each time.
  if (length <= sizeof e.text && at + length <= 0x10000) {
    e.addr = at;
    e.length = uint8_t(length);
    std::memcpy(e.text, in.ws.data() + at, length);
    e.value = v;
  }
  return v;
}

// The helpers below build their result in place (one named Value), so
// that it is not copied whole right after being written field by field.
Value negated_factor(Interp& in) {
  // The sign takes just one factor, so it binds tighter than any binary operator: -2^2 is (-2)^2,
  // that is 4.
  Value v = eval_factor(in);
  if (v.is_string()) raise_error(kTypeMismatch);
  // Subtracting as unsigned avoids signed overflow; the lowest integer, -2147483648, comes back
  // unchanged.
  if (v.is_int()) v.integer = int32_t(0u - uint32_t(v.integer));
  else v.real.negative = !v.real.negative;
  return v;
}

Value bracketed(Interp& in) {
  Value v = eval_expression(in);
  expect_close_bracket(in);
  return v;
}

Value undefined_name(Interp& in, bool array);

// A variable in an expression. A plain name (the common case) is looked up
// directly; arrays and indirection take the general reference.
Value variable_value(Interp& in) {
  // Kept so that the general path can read the reference again from its first character.
  uint16_t start = in.ptr;
  uint8_t c = in.ws[start];
  if (kFastPaths && c != '?' && c != '!' && c != '$') {
    NameLookup name;
    RefResult r = lookup_name(in, name);
    if (r == RefResult::NotVariable) raise_error(kSyntaxError);
    if (r == RefResult::NotFound) return undefined_name(in, name.array);
    uint8_t type = name.type;
    if (name.array) {
      VarRef element{element_address(in, name.addr, type), type};
      if (!is_string_type(type)) apply_binary_indirection(in, element);
      return load_value(in, element);
    }
    uint16_t addr = name.addr;
    if (is_string_type(type)) return load_value(in, VarRef{addr, type});
    // Spaces may stand between a name and an indirection operator, so look past them before
    // deciding. If "?" or "!" follows, in.ptr goes back to the start and variable_ref reads the
    // whole reference.
    uint16_t p = in.ptr;
    while (in.ws[p] == ' ') ++p;
    if (in.ws[p] != '?' && in.ws[p] != '!') {
      in.ptr = p;
      if (type == kTypeInteger) return Value::of_int(int32_t(in.dword(addr)));
      return load_value(in, VarRef{addr, type});
    }
    in.ptr = start;
  }
  VarRef ref{};
  bool array = false;
  const RefResult r = variable_ref(in, ref, nullptr, &array);
  if (r == RefResult::NotVariable) raise_error(kSyntaxError);
  if (r == RefResult::NotFound) return undefined_name(in, array);
  return load_value(in, ref);
}

// A name with no entry: an error, except during an assembler pass with
// errors off, where a forward label reads as P%.
Value undefined_name(Interp& in, bool array) {
  // A missing array is an error even in a pass with errors off.
  if (array) raise_error(kArray);
  if (opt::value(in.ws[cell::opt_flags]) & opt::errors) raise_error(kNoSuchVariable);
  // in.ptr is taken to stand on the first character of the name; the whole name and its type
  // suffix are stepped over, so evaluation resumes behind it.
  ++in.ptr;
  while (is_name_char(in.ws[in.ptr])) ++in.ptr;
  if (in.ws[in.ptr] == '%' || in.ws[in.ptr] == '$') ++in.ptr;
  return Value::of_int(int32_t(in.dword(cell::resident_int('P'))));
}

}  // namespace

Value compare_string_values(Interp& in, const Value& left, const Value& right, uint8_t code) {
  if (!right.is_string()) raise_error(kTypeMismatch);
  const int order =
      compare_strings(in.ws, left.str_addr, left.str_len, right.str_addr, right.str_len);
  // True is -1, all bits set, so the bitwise AND, OR and EOR also work as logical operators on
  // comparison results.
  return Value::of_int(compare_result(code, order) ? -1 : 0);
}

// Must be paired with an earlier push_pending_string, since it pops the left string from there.
Value finish_string_compare(Interp& in, const Value& right, uint8_t code) {
  if (!right.is_string()) raise_error(kTypeMismatch);
  return compare_string_values(in, pop_pending(in), right, code);
}

// Binary operators from level `lowest` upwards, by precedence climbing.
// Each level is a left-associative loop, except that a comparison takes
// at most one operator: after an operator of a level has been applied,
// only operators of that level or a lower one may follow, as when each
// level's loop returns to the one below it.
Value eval_level_from(Interp& in, uint8_t lowest, uint8_t highest, Value left) {
  for (;;) {
    skip_spaces(in);
    Operator op = operator_at(in.ws, in.ptr);
    // The operator is not consumed here, so a calling level can still find it at in.ptr.
    if (op.level < lowest || op.level > highest) return left;
    if (left.is_string()) {
      if (op.level == kLevelAdd) {
        // Any additive operator but "+" ends the expression after a string and is left unread.
        if (op.code != kOpAdd) return left;
        in.ptr = uint16_t(in.ptr + 1);
        left = concatenate(in, left);
        highest = kLevelAdd;
        continue;
      }
      if (op.level == kLevelCompare) {
        if (op.malformed) raise_error(kSyntaxError);
        in.ptr = uint16_t(in.ptr + op.length);
        left = compare_string_operands(in, left, op.code);
        highest = kLevelCompare - 1;
        continue;
      }
      if (op.level < kLevelCompare) return left;
      raise_error(kTypeMismatch);
    }
    if (op.malformed) raise_error(kSyntaxError);
    in.ptr = uint16_t(in.ptr + op.length);
    // The left number waits on the control stack while the right operand is read one level
    // tighter, which makes equal levels group to the left. In 2+3*4 the right operand comes back
    // as 12, giving 14; in 8-3-2 it is just 3, so the loop goes on with 5-2.
    push_number(in, left);
    Value right = eval_level(in, uint8_t(op.level + 1));
    pop_number(in, left);
    if (right.is_string()) raise_error(kTypeMismatch);
    apply_in_place(in, op.code, left, right);
    // After 1<2 the limit drops below the comparisons, so in 1<2<3 the second "<" is left at
    // in.ptr.
    highest = op.level == kLevelCompare ? kLevelCompare - 1 : op.level;
  }
}

Value eval_factor(Interp& in) {
  // Brackets, signs and right operands all recurse through this function, so one check here covers
  // each of these nestings.
  stack_space_check(in);
  skip_spaces(in);
  uint8_t c = in.ws[in.ptr];
  if (c >= '@' && !tok::is_token(c)) {
    // Only "@" and the capitals have resident integers, and a "(" after the "%" would mean an
    // array. in.ptr moves only on success, so variable_value can start over.
    if (kFastPaths && c <= 'Z' && in.ws[in.ptr + 1] == '%' && in.ws[in.ptr + 2] != '(') {
      // Fast path: a resident integer not followed by indirection.
      uint16_t p = uint16_t(in.ptr + 2);
      while (in.ws[p] == ' ') ++p;
      if (in.ws[p] != '?' && in.ws[p] != '!') {
        in.ptr = p;
        return Value::of_int(int32_t(in.dword(c == '@' ? cell::at_percent : cell::resident_int(char(c)))));
      }
    }
    return variable_value(in);
  }
  if (c >= '0' && c <= '9') {
    // Fast path: up to nine digits not followed by a fraction or exponent.
    uint16_t p = in.ptr;
    // Nine digits reach at most 999999999, which cannot overflow. With 1234567890 the tenth digit
    // is seen in `next`, and number_literal reads it all again from in.ptr.
    int32_t n = 0;
    int digits = 0;
    while (digits < 9 && in.ws[p] >= '0' && in.ws[p] <= '9') n = n * 10 + (in.ws[p++] - '0'), ++digits;
    uint8_t next = in.ws[p];
    if (kFastPaths && !(next >= '0' && next <= '9') && next != '.' && next != 'E') {
      in.ptr = p;
      return Value::of_int(n);
    }
    return number_literal(in);
  }
  if (tok::is_token(c)) {
    ++in.ptr;
    if (c == tok::kLineNumber) {
      uint8_t bytes[3] = {in.ws[in.ptr], in.ws[in.ptr + 1], in.ws[in.ptr + 2]};
      in.ptr = uint16_t(in.ptr + 3);
      return Value::of_int(decode_line_number(bytes));
    }
    if (c < tok::kFirstFunction || c >= tok::kFirstStatement) raise_error(kSyntaxError);
    // The handler is entered with in.ptr just past its token; an empty table slot counts as a
    // syntax error.
    FunctionHandler f = in.functions[c - tok::kFirstFunction];
    if (f == nullptr) raise_error(kSyntaxError);
    return f(in);
  }
  switch (c) {
    case '(':
      ++in.ptr;
      return bracketed(in);
    case '-':
      ++in.ptr;
      return negated_factor(in);
    case '"':
      ++in.ptr;
      return string_literal(in);
    case '&':
      ++in.ptr;
      return hex_literal(in);
    case '+':
      ++in.ptr;
      return eval_factor_numeric(in);
    case '.':
      return number_literal(in);
    default:
      return variable_value(in);  // indirection, or "Syntax error"
  }
}

Value eval_expression(Interp& in) { return eval_level(in, kLevelOr); }

Value eval_numeric(Interp& in) {
  Value v = eval_expression(in);
  if (v.is_string()) raise_error(kTypeMismatch);
  return v;
}

int32_t eval_integer(Interp& in) {
  Value v = eval_expression(in);
  if (v.is_int()) return v.integer;
  if (v.is_string()) raise_error(kTypeMismatch);
  return to_integer(v);
}

Value eval_string(Interp& in) {
  Value v = eval_expression(in);
  if (!v.is_string()) raise_error(kTypeMismatch);
  return v;
}

// The factor forms read a single operand and leave any operator behind it: from 3+4 this returns 3
// with in.ptr on the "+".
Value eval_factor_numeric(Interp& in) {
  Value v = eval_factor(in);
  if (v.is_string()) raise_error(kTypeMismatch);
  return v;
}

int32_t eval_factor_integer(Interp& in) {
  Value v = eval_factor(in);
  if (v.is_int()) return v.integer;
  if (v.is_string()) raise_error(kTypeMismatch);
  return to_integer(v);
}

Value eval_factor_string(Interp& in) {
  Value v = eval_factor(in);
  if (!v.is_string()) raise_error(kTypeMismatch);
  return v;
}

// Takes numbers only; strings must have been turned away before. Two integers stay integers where
// the result fits, and otherwise go to the real routines.
Value apply_operator(Interp& in, int code, const Value& a, const Value& b) {
  (void)in;
  if (a.is_int() && b.is_int()) {
    int32_t x = a.integer, y = b.integer;
    int32_t r;
    switch (code) {
      case kOpAnd: return Value::of_int(x & y);
      case kOpDiv: return Value::of_int(int_div(x, y));
      case kOpEor: return Value::of_int(x ^ y);
      case kOpMod: return Value::of_int(int_mod(x, y));
      case kOpOr: return Value::of_int(x | y);
      case kOpMultiply: {
        int64_t p = int64_t(x) * y;
        // The 64-bit product cannot overflow. The lower bound is exclusive, so a product of
        // exactly -2147483648 goes to num_multiply as well.
        if (p > INT32_MIN && p <= INT32_MAX) return Value::of_int(int32_t(p));
        return num_multiply(a, b);
      }
      case kOpAdd:
        // An overflowing sum, such as 2147483647+1, is worked out again by num_add instead of
        // wrapping.
        if (__builtin_add_overflow(x, y, &r)) return num_add(a, b);
        return Value::of_int(r);
      case kOpSubtract:
        if (__builtin_sub_overflow(x, y, &r)) return num_subtract(a, b);
        return Value::of_int(r);
      case kOpPower: return power(a, b);
      case kOpDivide: return num_divide(a, b);
      // Codes not listed above are taken as comparisons, which compare_result judges from the
      // order -1, 0 or 1.
      default: {
        int order = x < y ? -1 : x > y ? 1 : 0;
        return Value::of_int(compare_result(code, order) ? -1 : 0);
      }
    }
  }
  switch (code) {
    case kOpAnd: return Value::of_int(to_integer(a) & to_integer(b));
    case kOpDiv: return Value::of_int(int_div(to_integer(a), to_integer(b)));
    case kOpEor: return Value::of_int(to_integer(a) ^ to_integer(b));
    case kOpMod: return Value::of_int(int_mod(to_integer(a), to_integer(b)));
    case kOpOr: return Value::of_int(to_integer(a) | to_integer(b));
    case kOpMultiply: return num_multiply(a, b);
    case kOpAdd: return num_add(a, b);
    case kOpSubtract: return num_subtract(a, b);
    case kOpPower: return power(a, b);
    case kOpDivide: return num_divide(a, b);
    default: return Value::of_int(compare_result(code, num_compare(a, b)) ? -1 : 0);
  }
}

}  // namespace zrk
