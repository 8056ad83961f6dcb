/*
 * Turns the text of one BASIC statement in the interpreter's memory into a Statement record: its
 * kind, resolved variable addresses, expression nodes and, where compile manages it, step code.
 * The decoder is a recursive descent over a 16-bit text position p that the methods advance by
 * reference: statement picks a reader by token, the readers call chain for expressions, and chain
 * and factor call each other. What is read along the way is marked in the store's memory watch.
 * Refusal is by exception: Cannot, NotYet and Full unwind to decode_statement, which gives the
 * store's memory back and reports which one it was. Code is compiled from finished nodes, so it
 * comes last.
 */
#include "decoded/decode.h"

#include <algorithm>
#include <new>

#include "core/errors.h"
#include "core/interp.h"
#include "core/program.h"
#include "core/text.h"
#include "decoded/calls.h"
#include "decoded/store.h"
#include "expr/mathfn.h"
#include "expr/number_text.h"
#include "expr/operators.h"
#include "expr/pending.h"
#include "memory/variables.h"
#include "platform/memory_watch.h"
#include "statements/loops.h"
#include "core/tokens.h"
#include "decoded/code.h"

namespace zrk::decoded {

namespace {


// Abandons the decoding.
struct Cannot {};
// A name or definition is not in its list yet. Unlike Cannot this may pass, since the same text
// decodes once the name exists.
struct NotYet {};
// The store has no room for another node or array.
struct Full {};

// The numeric functions of one factor, by token.
Value (*numeric_function_of(uint8_t token))(const Value&) {
  switch (token) {
    case tok::kAbs: return fn_abs;
    case tok::kAcs: return fn_acs;
    case tok::kAsn: return fn_asn;
    case tok::kAtn: return fn_atn;
    case tok::kCos: return fn_cos;
    case tok::kDeg: return fn_deg;
    case tok::kExp: return fn_exp;
    case tok::kInt: return fn_int;
    case tok::kLn: return fn_ln;
    case tok::kLog: return fn_log;
    case tok::kRad: return fn_rad;
    case tok::kSgn: return fn_sgn;
    case tok::kSin: return fn_sin;
    case tok::kSqr: return fn_sqr;
    case tok::kTan: return fn_tan;
    case tok::kNot: return not_of;
    // nullptr tells function() to go on to its own switch; it is not an error here.
    default: return nullptr;
  }
}

// Reads one statement. Positions are uint16_t and wrap at 64K, and a reader gets p just after the
// token or character that selected it unless it says otherwise.
class Decoder {
 public:
  Decoder(Interp& in, Store& store, uint16_t at)
      : in_(in), store_(store), watch_(store.watch()), start_(at) {}

  Statement* statement();

 private:
  // Text bytes: every one read is marked.
  uint8_t at(uint16_t p) {
    // Marked even when the byte is only looked at, because the decoding depends on what was not
    // there as well as on what was.
    watch_.mark(p);
    return in_.ws[p];
  }
  void skip_spaces(uint16_t& p) {
    while (at(p) == ' ') ++p;
  }
  bool runs_no_program_marking(uint16_t p) {
    // The scan reads memory directly instead of through at(), so the stretch it reports back is
    // marked afterwards.
    uint16_t read;
    const bool no_program = runs_no_program(in_.ws, p, &read);
    watch_.mark(p, read);
    return no_program;
  }

  template <typename T>
  T* make(size_t n = 1) {
    // n may be 0, for a chain that is a lone FN call or a PRINT without items.
    void* m = store_.allocate(sizeof(T) * n);
    if (m == nullptr) throw Full{};
    T* t = static_cast<T*>(m);
    // Value-initialised, so pointers start null and counts zero. Readers leave optional fields
    // such as expr[2] or a third argument untouched and rely on this.
    for (size_t i = 0; i < n; ++i) new (t + i) T{};
    return t;
  }
  Node* node(Kind kind, bool string) {
    Node* n = make<Node>();
    n->kind = kind;
    n->string = string;
    return n;
  }
  // Joins operands to a node. Pending takes the largest of the operands' needs, not their sum; a
  // caller whose first operand waits while the next is read must add that itself. The node's count
  // is left to the caller.
  Node* with_kids(Node* n, std::initializer_list<Node*> kids) {
    n->kids = make<Node*>(kids.size());
    int i = 0;
    for (Node* k : kids) {
      n->kids[i++] = k;
      n->callout |= k->callout;
      n->pending = std::max(n->pending, k->pending);
    }
    return n;
  }
  // A string operand waits on the stack with its two-byte header.
  static constexpr uint32_t kPendingString = 257;
  // Stack bytes charged for a numeric left operand while its right operand is worked out.
  static constexpr uint32_t kPendingNumber = 6;
  // Clamps instead of wrapping: 65530 + 257 is 65787, which as a uint16_t would become 251 and
  // make a huge need look tiny.
  static uint16_t pending(uint32_t bytes) { return uint16_t(std::min<uint32_t>(bytes, 0xFFFF)); }

  Node* chain(uint16_t& p, uint8_t lowest, bool callouts);
  // A whole expression, from the loosest operator level up, that must give a number.
  Node* numeric_chain(uint16_t& p, bool callouts) {
    Node* n = chain(p, kLevelOr, callouts);
    if (n->string) throw Cannot{};
    return n;
  }
  Node* string_chain(uint16_t& p) {
    Node* n = chain(p, kLevelOr, false);
    if (!n->string) throw Cannot{};
    return n;
  }
  Node* factor(uint16_t& p, bool callouts);
  Node* number(uint16_t& p);
  Node* string_literal(uint16_t& p);
  Node* hex(uint16_t& p);
  Node* variable(uint16_t& p);
  Node* element(uint16_t& p, uint16_t array, uint8_t type);
  Node* function(uint8_t token, uint16_t& p, bool callouts);
  Node* fn_call(uint16_t& p);
  Node* instr(uint16_t& p);
  void expect(uint16_t& p, uint8_t c);
  Node* bracketed_arguments(Node* n, uint16_t& p, int count, bool first_string);

  NameLookup lookup(uint16_t& p);
  Target target(uint16_t& p, bool allow_array, bool allow_indirect = false);
  bool indirection_follows(uint16_t& p);
  Node* offset_indirection(uint16_t& p, Node* base);
  Node* indirection(uint16_t& p, uint8_t c);
  uint16_t line(uint16_t number);
  // After THEN or ELSE: a line number is a jump.
  void branch(uint16_t p, uint16_t& ptr, uint8_t& kind);

  void let(Statement& s, uint16_t p);
  void if_statement(Statement& s, uint16_t p);
  void for_statement(Statement& s, uint16_t p);
  void next_statement(Statement& s, uint16_t p);
  void jump(Statement& s, uint16_t p);
  void proc(Statement& s, uint16_t p);
  void local(Statement& s, uint16_t p);
  void print(Statement& s, uint16_t p);
  Call* call(uint16_t& p, uint16_t head);
  uint16_t definition(uint16_t head, uint16_t name, uint16_t len);

  Interp& in_;
  Store& store_;
  MemoryWatch& watch_;
  uint16_t start_;
};

// Resolves the name at p to its value address and moves p past it. The lookup works from in.ptr,
// so p is lent to it and the interpreter's own position is put back whether it returns or throws a
// BasicError.
NameLookup Decoder::lookup(uint16_t& p) {
  NameLookup name;
  const uint16_t saved = in_.ptr;
  in_.ptr = p;
  RefResult r;
  try {
    r = lookup_name_marking(in_, name, watch_);
  } catch (const BasicError&) {
    in_.ptr = saved;
    throw Cannot{};  // the lists are poked into a cycle
  }
  p = in_.ptr;
  in_.ptr = saved;
  if (r == RefResult::NotVariable) throw Cannot{};
  // The variable may be created before the statement is met again, so this is not a lasting
  // refusal.
  if (r == RefResult::NotFound) throw NotYet{};
  at(uint16_t(p + 1));
  return name;
}

// Moves p past spaces even when the answer is false, so callers may carry on from p either way.
bool Decoder::indirection_follows(uint16_t& p) {
  skip_spaces(p);
  return at(p) == '?' || at(p) == '!';
}

// After a numeric variable or element, p on the "?" or "!": the byte or
// integer at its value plus the factor that follows.
Node* Decoder::offset_indirection(uint16_t& p, Node* base) {
  const uint8_t c = at(p);
  ++p;
  // A factor, not a chain: A?1+2 reads as (A?1)+2. A variable factor takes its own indirection
  // first, so A?B?2 reads as A?(B?2).
  Node* offset = factor(p, false);
  if (offset->string) throw Cannot{};
  Node* n = with_kids(node(Kind::Indirect, false), {base, offset});
  n->type = c == '?' ? kTypeByte : kTypeInteger;
  // Two operands, base and offset; the prefix form in indirection() has a count of 1.
  n->count = 2;
  return n;
}

// "?", "!" or "$" (c, p after it) and the factor that gives the address.
Node* Decoder::indirection(uint16_t& p, uint8_t c) {
  // Again just a factor, so ?A+1 adds 1 to the byte at A.
  Node* address = factor(p, false);
  if (address->string) throw Cannot{};
  Node* n = with_kids(node(Kind::Indirect, c == '$'), {address});
  n->type = c == '?' ? kTypeByte : c == '!' ? kTypeInteger : kTypeStringAt;
  n->count = 1;
  return n;
}

// Precedence climbing. Reads a factor, then operators whose level lies between lowest and highest,
// and stores them flat: kids[0], then one term and one right operand per step, applied left to
// right. For 2*3+4 the kids are 2, 3, 4 and the terms * and +. For 2+3*4 the right operand of + is
// a chain of its own. On return p stands on a character that is not a space.
Node* Decoder::chain(uint16_t& p, uint8_t lowest, bool callouts) {
  Node* first = factor(p, callouts);
  uint8_t highest = kLevelPower;
  bool string = first->string;
  Term terms[128];
  Node* rights[128];
  int count = 0;
  for (;;) {
    uint16_t q = p;
    skip_spaces(q);
    // operator_at reads memory itself and an operator may be longer than one byte; skip_spaces has
    // marked the first, this marks the second.
    at(uint16_t(q + 1));
    const Operator op = operator_at(in_.ws, q);
    p = q;
    // highest drops to the level of the last operator. Anything tighter belonged to the right
    // operand, which has already taken it.
    if (op.level < lowest || op.level > highest) break;
    if (count == 128) throw Cannot{};
    // Records whether the left operand is a string at this point; it can change within one chain
    // and decides the stack charge below.
    Term t{op.code, op.level, 0, string, false};
    if (string) {
      if (op.level == kLevelAdd) {
        // A string followed by - ends the chain with p on the operator, leaving the caller to
        // refuse it.
        if (op.code != kOpAdd) break;
        p = uint16_t(q + 1);
        // Asked before the right operand is read, since chain moves p past the text in question.
        t.holds = runs_no_program_marking(p);
        rights[count] = chain(p, kLevelMultiply, callouts);
        if (!rights[count]->string) throw Cannot{};
        t.highest = kLevelAdd;
      } else if (op.level == kLevelCompare) {
        if (op.malformed) throw Cannot{};
        p = uint16_t(q + op.length);
        t.holds = runs_no_program_marking(p);
        rights[count] = chain(p, kLevelAdd, callouts);
        if (!rights[count]->string) throw Cannot{};
        t.highest = kLevelCompare - 1;
        // A comparison of strings gives a number, so in A$="X" AND B the AND goes through the
        // numeric branch.
        string = false;
      } else if (op.level < kLevelCompare) {
        break;
      } else {
        throw Cannot{};  // "Type mismatch"
      }
    } else {
      if (op.malformed) throw Cannot{};
      p = uint16_t(q + op.length);
      // One level tighter than the operator, which makes equal levels group to the left: in 8-3-2
      // the right operand stops at 3, and the loop then takes -2, giving 3. Likewise 2^3^2 is
      // (2^3)^2, or 64.
      rights[count] = chain(p, uint8_t(op.level + 1), callouts);
      if (rights[count]->string) throw Cannot{};
      // After a comparison the limit falls below its own level, so a second comparison is not
      // taken by this chain: A=B=C stops at the second =.
      t.highest = op.level == kLevelCompare ? uint8_t(kLevelCompare - 1) : op.level;
    }
    highest = t.highest;
    terms[count++] = t;
  }
  // A lone factor is its own value, unless a FN call may hand the rest of
  // the level over to the evaluator.
  if (count == 0 && !first->callout) return first;
  Node* n = node(Kind::Chain, string);
  n->type = lowest;
  n->count = uint8_t(count);
  n->kids = make<Node*>(size_t(count) + 1);
  n->kids[0] = first;
  n->callout = first->callout;
  n->pending = first->pending;
  Term* stored = make<Term>(size_t(count));
  for (int i = 0; i < count; ++i) {
    stored[i] = terms[i];
    n->kids[i + 1] = rights[i];
    n->callout |= rights[i]->callout;
    // The left operand waits while the right one runs, so its charge is added to the right's need
    // and the largest step counts. In 1+2*3 the inner chain needs 6 and the outer 6 + 6 = 12;
    // 2*3+4 needs just 6, as its steps follow each other.
    const uint32_t operand = terms[i].string ? kPendingString : kPendingNumber;
    n->pending = std::max(n->pending, pending(operand + rights[i]->pending));
  }
  n->terms = stored;
  return n;
}

// Reads one operand, chosen by its first byte, without looking at the operators after it. callouts
// says whether a FN call may appear; it is passed on through brackets and minus, but not into
// function arguments or subscripts.
Node* Decoder::factor(uint16_t& p, bool callouts) {
  skip_spaces(p);
  const uint8_t c = at(p);
  if (c >= '@' && c < 0x80) {
    // @% and A% to Z% have fixed cells, so no lookup is needed and NotYet cannot arise. With a (
    // after the % it is an array name and goes to variable().
    if (c <= 'Z' && at(uint16_t(p + 1)) == '%' && at(uint16_t(p + 2)) != '(') {
      uint16_t q = uint16_t(p + 2);
      const bool offset = indirection_follows(q);
      p = q;
      Node* n = node(Kind::IntVar, false);
      n->addr = c == '@' ? cell::at_percent : cell::resident_int(char(c));
      return offset ? offset_indirection(p, n) : n;
    }
    return variable(p);
  }
  if ((c >= '0' && c <= '9') || c == '.') return number(p);
  if (c >= 0x80) {
    ++p;
    // A line number is a token and three encoded bytes; inside an expression it counts as an
    // integer constant.
    if (c == tok::kLineNumber) {
      const uint8_t bytes[3] = {at(p), at(uint16_t(p + 1)), at(uint16_t(p + 2))};
      p = uint16_t(p + 3);
      Node* n = node(Kind::Constant, false);
      n->value = Value::of_int(decode_line_number(bytes));
      return n;
    }
    return function(c, p, callouts);
  }
  switch (c) {
    case '(': {
      ++p;
      Node* inner = chain(p, kLevelOr, callouts);
      skip_spaces(p);
      if (at(p) != ')') throw Cannot{};
      ++p;
      // The bracket keeps its own node, and RND relies on that to reach the argument inside its
      // brackets.
      return with_kids(node(Kind::Bracket, inner->string), {inner});
    }
    case '-': {
      ++p;
      // The operand is a factor, so minus binds tighter than any operator: -2^2 is (-2)^2, or 4.
      Node* operand = factor(p, callouts);
      if (operand->string) throw Cannot{};
      return with_kids(node(Kind::Negate, false), {operand});
    }
    case '"':
      ++p;
      return string_literal(p);
    case '&':
      ++p;
      return hex(p);
    case '?':
    case '!':
    case '$':
      ++p;
      return indirection(p, c);
    default:
      throw Cannot{};
  }
}

Node* Decoder::number(uint16_t& p) {
  Node* n = node(Kind::Constant, false);
  // Up to nine digits not followed by a fraction or exponent: an integer.
  uint16_t q = p;
  // Nine digits reach at most 999999999, which fits an int32_t. A tenth digit, a point or an E
  // sends the text to read_number from its first character again.
  int32_t v = 0;
  int digits = 0;
  while (digits < 9 && at(q) >= '0' && at(q) <= '9') v = v * 10 + (at(q++) - '0'), ++digits;
  const uint8_t next = at(q);
  // digits > 0 keeps a number such as .5 out of the integer path.
  if (digits > 0 && !(next >= '0' && next <= '9') && next != '.' && next != 'E') {
    p = q;
    n->value = Value::of_int(v);
    return n;
  }
  size_t pos = p;
  if (!read_number(in_.ws.data(), 0x10000, pos, n->value)) throw Cannot{};
  // The reader must have moved on, and the two bytes marked after the number must still lie inside
  // the 64K.
  if (pos <= p || pos > 0xFFFD) throw Cannot{};
  watch_.mark(p, uint32_t(pos - p) + 2);  // the number and what the reader looked at after it
  p = uint16_t(pos);
  return n;
}

// p is just after the opening quote. A doubled quote stands for one, so "A""B" gives the three
// characters A"B. A line end before the closing quote refuses the statement.
Node* Decoder::string_literal(uint16_t& p) {
  uint8_t text[256];
  int n = 0;
  for (;;) {
    const uint8_t c = at(p);
    if (c == kCR) throw Cannot{};
    ++p;
    if (c == '"') {
      if (at(p) != '"') break;
      ++p;
    }
    // The length is kept in a uint8_t, so 255 characters is the limit.
    if (n == 255) throw Cannot{};
    text[n++] = c;
  }
  Node* s = node(Kind::StringLiteral, true);
  // One byte more than the text, left zero by make, so that an empty literal still asks for
  // storage.
  uint8_t* bytes = make<uint8_t>(size_t(n) + 1);
  for (int i = 0; i < n; ++i) bytes[i] = text[i];
  s->bytes = bytes;
  // For a literal this field holds the length, not a type code.
  s->type = uint8_t(n);
  return s;
}

Node* Decoder::hex(uint16_t& p) {
  uint32_t v = 0;
  int digits = 0;
  for (; digits < 255; ++digits) {
    const uint8_t c = at(p);
    uint32_t d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    // Older digits are shifted out of the 32 bits: &FFFFFFFF becomes -1 and &123456789 keeps
    // &23456789. Lower-case letters end the number.
    v = v << 4 | d;
    ++p;
  }
  if (digits == 0) throw Cannot{};
  Node* n = node(Kind::Constant, false);
  n->value = Value::of_int(int32_t(v));
  return n;
}

Node* Decoder::variable(uint16_t& p) {
  const NameLookup name = lookup(p);
  if (name.array) return element(p, name.addr, name.type);
  // The 0x80 bit of a type marks a string, here and in the other checks of this decoder.
  if (name.type & 0x80) {
    Node* n = node(Kind::StringVar, true);
    n->addr = name.addr;
    return n;
  }
  const bool offset = indirection_follows(p);
  Node* n = node(name.type == kTypeInteger ? Kind::IntVar : Kind::RealVar, false);
  n->addr = name.addr;
  return offset ? offset_indirection(p, n) : n;
}

// p must be on the ( itself. The subscripts are read without FN calls, so callout can stay false
// on the node.
Node* Decoder::element(uint16_t& p, uint16_t array, uint8_t type) {
  if (at(p) != '(') throw Cannot{};
  ++p;
  Node* subscripts[16];
  int count = 0;
  for (;;) {
    if (count == 16) throw Cannot{};
    subscripts[count++] = numeric_chain(p, false);
    skip_spaces(p);
    const uint8_t c = at(p);
    ++p;
    if (c == ')') break;
    if (c != ',') throw Cannot{};
  }
  // The type is tested first, so after a string element p is not moved past spaces and no
  // indirection is looked for.
  const bool offset = !(type & 0x80) && indirection_follows(p);
  Node* n = node(Kind::Element, (type & 0x80) != 0);
  n->addr = array;
  n->type = type;
  n->count = uint8_t(count);
  n->kids = make<Node*>(size_t(count));
  for (int i = 0; i < count; ++i) {
    n->kids[i] = subscripts[i];
    n->pending = std::max(n->pending, subscripts[i]->pending);
  }
  return offset ? offset_indirection(p, n) : n;
}

// "(" then count arguments separated by commas, then ")": the first a
// string, the others numbers. The token includes the "(".
Node* Decoder::bracketed_arguments(Node* n, uint16_t& p, int count, bool first_string) {
  // Three slots whatever the count; the third stays null unless MID$ has a length.
  n->kids = make<Node*>(3);
  for (int i = 0; i < count; ++i) {
    n->kids[i] = i == 0 && first_string ? string_chain(p) : numeric_chain(p, false);
    // The string waits on the stack while the counts are read.
    n->pending = std::max(n->pending, pending((i ? kPendingString : 0) + n->kids[i]->pending));
    skip_spaces(p);
    const uint8_t c = at(p);
    if (i + 1 < count) {
      if (c != ',') throw Cannot{};
      ++p;
      // Concerns the text of the second argument, during which the string waits.
      if (i == 0 && first_string) n->holds = runs_no_program_marking(p);
    } else if (c == ',' && n->kind == Kind::Mid && count == 2) {
      // MID$ comes here with a count of 2. In MID$(A$,2,3) the comma after the 2 brings in a third
      // argument and raises the count to 3; LEFT$ and RIGHT$ refuse that comma.
      ++p;
      n->kids[2] = numeric_chain(p, false);
      n->pending = std::max(n->pending, pending(kPendingString + n->kids[2]->pending));
      n->count = 3;
      skip_spaces(p);
      if (at(p) != ')') throw Cannot{};
      ++p;
      return n;
    } else {
      if (c != ')') throw Cannot{};
      ++p;
    }
  }
  return n;
}

// Reads the function whose token has just been passed. Functions without brackets in their token
// take a single factor, so SIN A+1 is (SIN A)+1.
Node* Decoder::function(uint8_t token, uint16_t& p, bool callouts) {
  if (auto f = numeric_function_of(token)) {
    Node* operand = factor(p, false);
    if (operand->string) throw Cannot{};
    Node* n = with_kids(node(Kind::Numeric, false), {operand});
    n->numeric = f;
    return n;
  }
  switch (token) {
    case tok::kLen:
    case tok::kAsc: {
      Node* operand = factor(p, false);
      if (!operand->string) throw Cannot{};
      return with_kids(node(token == tok::kLen ? Kind::Len : Kind::Asc, false), {operand});
    }
    case tok::kChrStr: {
      Node* operand = factor(p, false);
      if (operand->string) throw Cannot{};
      return with_kids(node(Kind::Chr, true), {operand});
    }
    case tok::kLeftStr:
    case tok::kRightStr: {
      Node* n = node(token == tok::kLeftStr ? Kind::Left : Kind::Right, true);
      n->count = 2;
      return bracketed_arguments(n, p, 2, true);
    }
    case tok::kMidStr: {
      Node* n = node(Kind::Mid, true);
      n->count = 2;
      return bracketed_arguments(n, p, 2, true);
    }
    case tok::kTrue:
    case tok::kFalse:
    case tok::kPi: {
      Node* n = node(Kind::Constant, false);
      n->value = token == tok::kPi ? fn_pi() : Value::of_int(token == tok::kTrue ? -1 : 0);
      return n;
    }
    case tok::kRnd: {
      // The seed is taken before the argument is read: only an argument
      // that makes no stores of its own.
      Node* n = node(Kind::Rnd, false);
      // No spaces are skipped: the bracket must touch the token, otherwise this is RND without an
      // argument.
      if (at(p) != '(') return n;
      // With p on the ( factor returns a Bracket node, whose one kid is the argument.
      Node* inner = factor(p, false)->kids[0];
      if (inner->kind == Kind::Negate && inner->kids[0]->kind == Kind::Constant) {
        // A negative seed: the constant negated as the evaluator negates it.
        Value v = inner->kids[0]->value;
        // Negated as unsigned because the constant may be &80000000, whose signed negation would
        // overflow; here it wraps to itself.
        if (v.is_int()) v.integer = int32_t(0u - uint32_t(v.integer));
        else v.real.negative = !v.real.negative;
        inner = node(Kind::Constant, false);
        inner->value = v;
      }
      if (inner->kind != Kind::Constant && inner->kind != Kind::IntVar) throw Cannot{};
      n->count = 1;
      return with_kids(n, {inner});
    }
    case tok::kStrStr: {
      uint16_t q = p;
      skip_spaces(q);
      const bool hex = at(q) == '~';
      // p moves past the ~ only if there is one, and type then records the hexadecimal form.
      if (hex) p = uint16_t(q + 1);
      Node* operand = factor(p, false);
      if (operand->string) throw Cannot{};
      Node* n = with_kids(node(Kind::Str, true), {operand});
      n->type = hex;
      return n;
    }
    case tok::kVal: {
      Node* operand = factor(p, false);
      if (!operand->string) throw Cannot{};
      return with_kids(node(Kind::Val, false), {operand});
    }
    case tok::kStringStr: {
      // The token includes the opening bracket, so the count starts right at p.
      Node* count = numeric_chain(p, false);
      expect(p, ',');
      Node* s = string_chain(p);
      expect(p, ')');
      return with_kids(node(Kind::StringOf, true), {count, s});
    }
    case tok::kInstr: return instr(p);
    case tok::kFn:
      // Where the caller cannot deal with a call, such as in a subscript or PRINT item, the
      // statement is refused.
      if (!callouts) throw Cannot{};
      return fn_call(p);
    default:
      throw Cannot{};
  }
}

// After spaces, the character c, else the text's own error.
void Decoder::expect(uint16_t& p, uint8_t c) {
  skip_spaces(p);
  if (at(p) != c) throw Cannot{};
  ++p;
}

// INSTR(a, b [, p]): a waits on the stack while b is read, and b as well
// while p is.
Node* Decoder::instr(uint16_t& p) {
  Node* a = string_chain(p);
  expect(p, ',');
  Node* b = string_chain(p);
  Node* n = node(Kind::Instr, false);
  n->count = 2;
  uint16_t q = p;
  skip_spaces(q);
  if (at(q) == ',') {
    p = uint16_t(q + 1);
    with_kids(n, {a, b, numeric_chain(p, false)});
    n->count = 3;
    // Replaces the maximum from with_kids with the need of the third argument, both strings
    // waiting: 514 bytes if that argument needs none itself. The two lines below bring b and a
    // back in.
    n->pending = pending(2 * kPendingString + n->kids[2]->pending);
  } else {
    with_kids(n, {a, b});
  }
  n->pending = std::max(n->pending, pending(kPendingString + b->pending));
  n->pending = std::max(n->pending, a->pending);
  expect(p, ')');
  return n;
}

// FN name [(arguments)]: run by the function handler from the text; decoded
// only far enough to know where the call ends.
Node* Decoder::fn_call(uint16_t& p) {
  // With its definition when it has one and its arguments hold no FN call.
  const size_t mark = store_.mark();
  // A copy, so that p is still on the name if the full form fails and the plain form has to start
  // over.
  uint16_t end = p;
  try {
    Call* c = call(end, cell::fn_head);
    uint16_t q = p;
    while (is_name_char(at(q))) ++q;
    Node* n = node(Kind::FnCall, at(q) == '$');
    n->callout = true;
    n->addr = p;
    n->call = c;
    // The value of a FnCall node is no result but the text position after the call.
    n->value = Value::of_int(c->after);
    p = c->after;
    return n;
  } catch (const Cannot&) {
    // Gives back what the failed attempt allocated and goes on to the plain form. NotYet is caught
    // too, so a missing definition does not stop the statement from being decoded.
    store_.release_to(mark);
  } catch (const NotYet&) {
    store_.release_to(mark);
  }
  const uint16_t name = p;
  if (!is_name_char(at(p))) throw Cannot{};
  while (is_name_char(at(p))) ++p;
  bool string = false;
  if (at(p) == '$' || at(p) == '%') string = at(p++) == '$';
  uint16_t q = p;
  skip_spaces(q);
  if (at(q) == '(') {
    const size_t mark = store_.mark();
    ++q;
    for (;;) {
      // Read just to find where the argument ends, with FN calls allowed; the nodes are dropped
      // again below.
      chain(q, kLevelOr, true);
      skip_spaces(q);
      const uint8_t c = at(q);
      ++q;
      if (c == ')') break;
      if (c != ',') throw Cannot{};
    }
    store_.release_to(mark);
    p = q;
  }
  Node* n = node(Kind::FnCall, string);
  n->callout = true;
  n->addr = name;
  // Null marks the plain form, which knows the call's end but not its definition.
  n->call = nullptr;
  n->value = Value::of_int(p);  // where the call ends
  return n;
}

// Reads what is assigned to: a plain variable, an element or an indirection. The two flags let
// FOR, NEXT, LOCAL and formals insist on plain variables while LET takes the other forms too.
Target Decoder::target(uint16_t& p, bool allow_array, bool allow_indirect) {
  skip_spaces(p);
  const uint8_t c = at(p);
  if (c == '?' || c == '!' || c == '$') {
    if (!allow_indirect) throw Cannot{};
    ++p;
    Node* n = indirection(p, c);
    return Target{0, n->type, nullptr, n};
  }
  const NameLookup name = lookup(p);
  Target t{name.addr, name.type, nullptr, nullptr};
  if (name.array) {
    if (!allow_array) throw Cannot{};
    t.element = element(p, name.addr, name.type);
    // element() returns an indirection for text such as A(1)?2, so the node changes fields and the
    // type becomes that of the byte or integer addressed. addr still holds the array's address and
    // is not the place to store to.
    if (t.element->kind == Kind::Indirect) {
      if (!allow_indirect) throw Cannot{};
      t.indirect = t.element;
      t.element = nullptr;
      t.type = t.indirect->type;
    }
  } else if (!(name.type & 0x80) && indirection_follows(p)) {
    if (!allow_indirect) throw Cannot{};
    Node* base = node(name.type == kTypeInteger ? Kind::IntVar : Kind::RealVar, false);
    base->addr = name.addr;
    t.indirect = offset_indirection(p, base);
    t.type = t.indirect->type;
  }
  return t;
}

// Gives the address of the line's length byte, which is followed by the two-byte line number.
uint16_t Decoder::line(uint16_t number) {
  // As find_line walks the store, marking what it reads.
  uint16_t p = in_.word(cell::page);
  watch_.mark(cell::page, 2);
  // The lengths come from memory and p wraps, so the walk could go round for good; the step limit
  // ends it.
  for (uint32_t steps = 0; steps < 0x10000; ++steps) {
    watch_.mark(p, 3);
    if (in_.ws[p] == 0) throw Cannot{};
    const uint16_t n = in_.word(uint16_t(p + 1));
    // Lines are taken to be in ascending order, so a larger number proves that the one sought is
    // absent.
    if (n >= number) {
      if (n != number) throw Cannot{};  // "No such line" when taken
      return p;
    }
    p = uint16_t(p + in_.ws[p]);
  }
  throw Cannot{};
}

// Kind 1 means ptr is the address of a line, kind 0 that it is the text of a statement to go on
// with.
void Decoder::branch(uint16_t p, uint16_t& ptr, uint8_t& kind) {
  skip_spaces(p);
  if (at(p) == tok::kLineNumber) {
    const uint8_t bytes[3] = {at(uint16_t(p + 1)), at(uint16_t(p + 2)), at(uint16_t(p + 3))};
    ptr = line(decode_line_number(bytes));
    kind = 1;
    return;
  }
  ptr = p;
  kind = 0;
}

void Decoder::let(Statement& s, uint16_t p) {
  s.kind = StatementKind::Let;
  s.target = target(p, true, true);
  skip_spaces(p);
  if (at(p) != '=') throw Cannot{};
  ++p;
  s.expr[0] = chain(p, kLevelOr, true);
  // Without a FN call both types are known and must agree; with one they are not compared here.
  if (!s.expr[0]->callout && s.expr[0]->string != bool(s.target.type & 0x80)) throw Cannot{};
  s.callout = s.expr[0]->callout;
  s.end = p;
}

void Decoder::if_statement(Statement& s, uint16_t p) {
  s.kind = StatementKind::If;
  s.expr[0] = numeric_chain(p, true);
  s.callout = s.expr[0]->callout;
  s.end = p;
  uint16_t q = p;
  skip_spaces(q);
  if (at(q) != tok::kThen) {
    // THEN may be left out, and the statement then follows the condition directly.
    s.then_ptr = q;
    s.then_kind = 0;
  } else {
    branch(uint16_t(q + 1), s.then_ptr, s.then_kind);
  }
  // The search for ELSE starts again at the end of the condition and so runs through the THEN
  // part, marking those bytes.
  q = p;
  for (;;) {
    const uint8_t c = at(q);
    if (c == kCR) {
      // Without an ELSE the way on is the byte after the line end. That is the length byte of the
      // next line, just what line() returns, hence kind 1.
      s.else_ptr = uint16_t(q + 1);
      s.else_kind = 1;
      return;
    }
    ++q;
    if (c == tok::kElse) break;
  }
  branch(q, s.else_ptr, s.else_kind);
}

void Decoder::for_statement(Statement& s, uint16_t p) {
  s.kind = StatementKind::For;
  s.target = target(p, false);
  if (s.target.type & 0x80) throw Cannot{};
  skip_spaces(p);
  if (at(p) != '=') throw Cannot{};
  ++p;
  s.expr[0] = numeric_chain(p, false);
  s.after_start = p;
  skip_spaces(p);
  if (at(p) != tok::kTo) throw Cannot{};
  ++p;
  s.expr[1] = numeric_chain(p, false);
  skip_spaces(p);
  if (at(p) == tok::kStep) {
    ++p;
    // Without STEP expr[2] stays null.
    s.expr[2] = numeric_chain(p, false);
  }
  s.end = p;
}

void Decoder::next_statement(Statement& s, uint16_t p) {
  s.kind = StatementKind::Next;
  for (;;) {
    if (s.items == 4) throw Cannot{};
    skip_spaces(p);
    const uint8_t c = at(p);
    NextItem& item = s.item[s.items++];
    // NEXT alone, or an empty place before a comma, names no variable, and addr stays 0.
    item.named = !at_statement_end(c) && c != ',';
    if (item.named) {
      const Target t = target(p, false);
      if (t.type & 0x80) throw Cannot{};
      item.addr = t.addr;
    }
    item.frame_head = for_frame_head(item.named, item.addr);
    item.frame_mask = for_frame_mask(item.named);
    skip_spaces(p);
    if (at(p) != ',') break;
    ++p;
  }
  s.end = p;
}

void Decoder::jump(Statement& s, uint16_t p) {
  if (at(p) != tok::kLineNumber) throw Cannot{};
  const uint8_t bytes[3] = {at(uint16_t(p + 1)), at(uint16_t(p + 2)), at(uint16_t(p + 3))};
  // The token and its three bytes.
  s.end = uint16_t(p + 4);
  uint16_t q = s.end;
  skip_spaces(q);
  // The number must be the whole operand: GOTO 100+A is refused rather than taken as GOTO 100.
  if (!at_statement_end(at(q))) throw Cannot{};
  s.line = line(decode_line_number(bytes));
}

// The definition's value address in the list at head, as find_node finds it.
uint16_t Decoder::definition(uint16_t head, uint16_t name, uint16_t len) {
  watch_.mark(head, 2);
  // A node is a two-byte link, the name, a zero byte and the value. For a node at 1000 with a
  // three-letter name, the name is at 1002, the zero at 1005 and the value at 1006.
  for (uint16_t node = in_.word(head); node != 0; node = in_.word(node)) {
    const uint16_t stored = uint16_t(node + 2);
    uint16_t i = 0;
    while (i < len && in_.ws[stored + i] == in_.ws[name + i]) ++i;
    // The matching characters and the first one that differs, or the terminator: exactly what
    // decided the comparison.
    watch_.mark(stored, uint32_t(i) + 1);
    // The zero must follow at once, or a name would match a longer one that starts with it.
    if (i == len && in_.ws[stored + len] == 0) {
      watch_.mark(uint16_t(stored + len + 1), 2);  // the definition's position
      return uint16_t(stored + len + 1);
    }
    watch_.mark(node, 2);
  }
  throw NotYet{};  // the definitions are scanned when the call runs
}

// The call at p (just after the token): its definition, formals and
// arguments, as enter_call reads them.
Call* Decoder::call(uint16_t& p, uint16_t head) {
  // Leaves p after the call. It ties the call to the definition as it stands now, with formals
  // resolved to addresses and arguments decoded in step with them.
  const uint16_t name = p;
  if (!is_name_char(at(p))) throw Cannot{};
  while (is_name_char(at(p))) ++p;
  if (at(p) == '$' || at(p) == '%') ++p;
  const uint16_t end = p;
  // A ( that touches the name is part of it in the list, so a call with arguments looks for a
  // different entry from one without.
  const uint16_t len = uint16_t(end - name + (at(end) == '(' ? 1 : 0));
  for (uint16_t i = 0; i < len; ++i) at(uint16_t(name + i));
  uint16_t def = in_.word(definition(head, name, len));
  Call* c = make<Call>();
  c->body = def;
  c->after = end;
  c->numbers = true;
  c->room = 4;
  uint16_t site = end;
  skip_spaces(site);
  // No arguments: body is the text after the definition's name, and the call ends right after its
  // own name, before any spaces.
  if (at(site) != '(') return c;
  skip_spaces(def);
  // The call has arguments but the definition has no formals.
  if (at(def) != '(') throw Cannot{};
  ++def;
  // Gathered here first, because the arrays in the store can be sized only after the closing
  // bracket is found.
  VarRef formals[kMaxCallFormals];
  uint8_t separators[kMaxCallFormals];
  int count = 0;
  for (;;) {
    if (count == kMaxCallFormals) throw Cannot{};
    // A formal must already exist as a variable, or this ends in NotYet.
    const Target t = target(def, false);
    formals[count] = VarRef{t.addr, t.type};
    skip_spaces(def);
    const uint8_t sep = at(def++);
    separators[count++] = sep;
    if (sep == ')') break;
    if (sep != ',') throw Cannot{};
  }
  c->body = def;
  c->count = uint8_t(count);
  c->formals = make<VarRef>(size_t(count));
  c->args = make<Node*>(size_t(count));
  c->code = make<const Instr*>(size_t(count));
  uint16_t q = uint16_t(site + 1);
  c->numbers = true;
  uint16_t operands = 0;
  for (int i = 0; i < count; ++i) {
    c->formals[i] = formals[i];
    c->args[i] = chain(q, kLevelOr, false);
    if (c->args[i]->string != bool(formals[i].type & 0x80)) throw Cannot{};
    c->code[i] = compile(store_, c->args[i]);
    // Stays true only if no argument is a string and each one has compiled code.
    c->numbers &= !c->args[i]->string && c->code[i] != nullptr;
    operands = std::max(operands, c->args[i]->pending);
    skip_spaces(q);
    const uint8_t ac = at(q++);
    // Comparing separators also compares counts: formals (a,b) called with (1) meet a ) where a
    // comma was noted.
    if (ac != separators[i] || (ac != ',' && ac != ')')) throw Cannot{};  // "Arguments"
  }
  // The call frame, a LocalFrame and a pending argument for each formal.
  c->room = pending(4u + 19u * uint32_t(count) + operands);
  c->after = q;
  p = q;
  return c;
}

void Decoder::proc(Statement& s, uint16_t p) {
  // The loop has skipped spaces after the token; the name must follow it.
  if (at(uint16_t(p - 1)) == ' ') throw Cannot{};
  s.kind = StatementKind::Proc;
  // s.end stays where statement() set it, at the name; the end of the call is in call->after.
  s.call = call(p, cell::proc_head);
  // The frames and arguments the call pushes before and while it reads its arguments.
  uint32_t pending = 4;
  for (int i = 0; i < s.call->count; ++i) {
    const bool string = s.call->formals[i].type & 0x80;
    // A number costs 19 bytes and a string 520, plus the argument's own need. PROCa(1,B$) comes to
    // 4 + 19 + 520 = 543.
    pending += string ? 6 + 255 + 4 + 255 : 10 + 4 + 5;
    pending += s.call->args[i]->pending;
  }
  s.pending = uint16_t(std::min<uint32_t>(pending, 0xFFFF));
}

void Decoder::local(Statement& s, uint16_t p) {
  s.kind = StatementKind::Local;
  for (;;) {
    // A Statement holds four items, so a longer LOCAL list is refused.
    if (s.items == 4) throw Cannot{};
    const Target t = target(p, false);
    s.local[s.items++] = VarRef{t.addr, t.type};
    skip_spaces(p);
    if (at(p) != ',') break;
    ++p;
  }
  s.end = p;
}

// PRINT of expressions and the items ~ ; , and ' (no channel, TAB( or SPC).
void Decoder::print(Statement& s, uint16_t p) {
  if (at(p) == '#') throw Cannot{};
  s.kind = StatementKind::Print;
  PrintItem items[32];
  int count = 0;
  for (;;) {
    skip_spaces(p);
    const uint8_t c = at(p);
    if (at_statement_end(c)) break;
    if (count == 32 || c == tok::kTab || c == tok::kSpc) throw Cannot{};
    // These are stored as items with their character; an expression has 0 there instead.
    // Expressions may follow each other without a separator.
    if (c == '~' || c == ';' || c == ',' || c == '\'') {
      items[count++] = PrintItem{c, nullptr, nullptr};
      ++p;
      continue;
    }
    Node* e = chain(p, kLevelOr, false);
    s.pending = std::max(s.pending, e->pending);
    items[count++] = PrintItem{0, e, compile(store_, e)};
  }
  s.print = make<PrintItem>(size_t(count));
  for (int i = 0; i < count; ++i) s.print[i] = items[i];
  s.items = uint8_t(count);
  // What it prints cannot be put back: the checking build runs it once.
  s.callout = true;
  s.end = p;
}

// A lone constant or variable: quicker from its node than as code.
bool is_leaf(const Node* n) {
  return n->kind == Kind::Constant || n->kind == Kind::IntVar || n->kind == Kind::RealVar ||
         n->kind == Kind::StringVar;
}

Statement* Decoder::statement() {
  Statement* s = make<Statement>();
  uint16_t p = start_;
  uint8_t c;
  // Passes over empty statements, so a run of colons and spaces leads to the first real one.
  do {
    skip_spaces(p);
    c = at(p++);
  } while (c == ':');
  if (c >= tok::kFirstStatement) skip_spaces(p);
  s->start = p;
  s->end = p;
  switch (c) {
    case kCR: s->kind = StatementKind::EndOfLine; break;
    case '=':
      s->kind = StatementKind::FnReturn;
      s->expr[0] = chain(p, kLevelOr, true);
      s->callout = s->expr[0]->callout;
      s->end = p;
      break;
    case tok::kLet: let(*s, p); break;
    case tok::kIf: if_statement(*s, p); break;
    case tok::kFor: for_statement(*s, p); break;
    case tok::kNext: next_statement(*s, p); break;
    case tok::kRepeat: s->kind = StatementKind::Repeat; break;
    case tok::kUntil:
      s->kind = StatementKind::Until;
      s->expr[0] = numeric_chain(p, true);
      s->callout = s->expr[0]->callout;
      s->end = p;
      break;
    case tok::kGoto: s->kind = StatementKind::Goto; jump(*s, p); break;
    case tok::kGosub: s->kind = StatementKind::Gosub; jump(*s, p); break;
    case tok::kReturn: s->kind = StatementKind::Return; break;
    case tok::kEndProc: s->kind = StatementKind::Endproc; break;
    case tok::kProc: proc(*s, p); break;
    case tok::kLocal: local(*s, p); break;
    case tok::kPrint: print(*s, p); break;
    default:
      if (c >= 0x80 || c == '*' || c == '[') throw Cannot{};
      // No token means an assignment without LET; the character just read belongs to the target,
      // so p steps back.
      let(*s, uint16_t(p - 1));
  }
  for (const Node* e : s->expr)
    if (e) s->pending = std::max(s->pending, e->pending);
  if (s->target.element) s->pending = std::max(s->pending, s->target.element->pending);
  if (s->target.indirect) s->pending = std::max(s->pending, s->target.indirect->pending);
  // A FN call as code in the one expression of "=", LET, IF and UNTIL.
  const bool calls = s->callout && s->expr[0] && s->expr[1] == nullptr && s->kind != StatementKind::Print;
  // Has to come before compile, which is then given this expression although it contains a call.
  // Other expressions with calls get no code.
  if (calls) prepare_fn_steps(store_, s->expr[0], s->end);
  for (int i = 0; i < 3; ++i)
    if (s->expr[i] && (!s->expr[i]->callout || calls) && !is_leaf(s->expr[i]))
      s->code[i] = compile(store_, s->expr[i]);
  // Gives the element's address rather than its value.
  if (s->target.element) s->target_code = compile(store_, s->target.element, true);
  // Such an assignment also gets one piece of code for address, value and store together. For
  // other statements and types let_code stays null.
  if (s->kind == StatementKind::Let && !s->callout &&
      (s->target.type == kTypeInteger || s->target.type == kTypeReal || s->target.type == kTypeByte ||
       s->target.type == kTypeStringVar))
    s->let_code = compile_let(store_, s->target, s->expr[0], s->end);
  return s;
}

}  // namespace

DecodeResult decode_statement(Interp& in, Store& store, uint16_t at) {
  const size_t mark = store.mark();
  try {
    Decoder d(in, store, at);
    // The statement is complete before set_form is called, so a decoding that throws is never
    // entered in the store.
    store.set_form(at, d.statement());
    return DecodeResult::Done;
  } catch (const Cannot&) {
    store.release_to(mark);
    return DecodeResult::Cannot;
  } catch (const NotYet&) {
    store.release_to(mark);
    return DecodeResult::NotYet;
  } catch (const Full&) {
    store.release_to(mark);
    return DecodeResult::Full;
  }
}

}  // namespace zrk::decoded
