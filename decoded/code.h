// Decoded expressions as straight-line code: the nodes of an expression
// without a FN call laid out in evaluation order, each step specialised by
// operator and operand form. An expression whose every operand is an
// integer runs on a plain int32_t; when + - * overflow into a real it goes
// on from the same step with the general Values. Pending left operands are
// kept on the control stack only, byte for byte as the evaluator keeps them.
// The nodes stay the reference: code runs only when no factor needs its
// stack-room check.
#pragma once
#include <cstdint>
#include "core/value.h"
#include "expr/number_word.h"

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

class Store;
struct FnStep;
struct Node;
struct Target;

// An array element whose subscripts are integer variables.
struct ElementRef {
  uint16_t array;  // the array's value address
  uint8_t count;   // subscripts
  uint8_t type;    // element type
  uint16_t subscript[3];
};

struct Instr {
  uint8_t op;      // the step (Op in steps.h)
  uint8_t code;    // string operator code; Element*: subscript index or count
  uint16_t addr;   // variables, arrays
  int32_t k;       // an integer constant; ElementLoad/ElementAddress: element type
  union {
    NumberWord number;               // a constant
    const Value* value;              // Rnd's constant argument
    Value (*numeric)(const Value&);  // Numeric
    const uint8_t* bytes;            // StringLiteral
    const ElementRef* element;       // the fused element steps
    const FnStep* step;              // FnCall
  };
};

// The code of the expression at n, which holds no FN call, or with address
// of the array element n (an assignment's target); nullptr when it does not
// fit (the nodes run it then).
const Instr* compile(Store& store, const Node* n, bool address = false);
// The code of `target = value` for a number or string variable target: the
// target element's address, the value, the store, in the order the
// assignment makes them (a string's after in.ptr becomes end).
const Instr* compile_let(Store& store, const Target& target, const Node* value, uint16_t end);
// The first step of code that runs on the integer steps.
constexpr uint8_t kIntegerCode = 1;
// Runs code whose first step is kIntegerCode: all of it, or the variable
// and constant its first step holds (code not 0); or any other code.
Value run_integer_code(Interp& in, const Instr* code);
Value run_variable_and_constant(Interp& in, const Instr* code);
Value run_other_code(Interp& in, const Instr* code);
// A number's integer as the evaluator's integer reads take it (a real
// truncated, a string a Type mismatch).
int32_t integer_of(const Value& v);

// Runs it: the value, or for an element address code the address as an integer.
inline Value run_code(Interp& in, const Instr* code) {
  if (code->op == kIntegerCode) {
    if (code->code != 0) return run_variable_and_constant(in, code);
    return run_integer_code(in, code);
  }
  return run_other_code(in, code);
}
// Runs it for an integer (a condition, a subscript, an integer target).
inline int32_t run_integer(Interp& in, const Instr* code) {
  const Value v = run_code(in, code);
  return v.is_int() ? v.integer : integer_of(v);
}

// NOT of a number (the numeric function the integer steps run themselves).
Value not_of(const Value& v);

}  // namespace zrk::decoded
