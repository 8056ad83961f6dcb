// Decoded expressions as straight-line code: the nodes of an expression
// without a FN call laid out in evaluation order, run by one loop with the
// pending left operands kept in registers as well as on the control stack.
// The nodes stay the reference: code runs only when no factor needs its
// stack-room check.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

class Store;
struct Node;

enum class Op : uint8_t {
  End,
  Constant, IntVar, RealVar, StringVar, StringLiteral,
  Pend,          // the value waits as a pending number
  Binary,        // the waiting number op the value
  // Pend, a constant or an integer variable, Binary: in one step.
  BinaryConstant, BinaryIntVar,
  PendString,    // the value waits as a pending string (with code)
  Concatenate, CompareStrings,
  Negate, Numeric, Len, Asc, Chr,
  Left, Right, Mid,  // with the string pending
  MidPosition, MidCount,  // MID$ with a count: the position waits while it is read
  ElementBegin, ElementNext, ElementIndex, ElementLoad, ElementAddress,
};

struct Instr {
  Op op;
  uint8_t code;    // operator code; Element*: subscript index or count; StringLiteral: length
  uint8_t type;    // ElementLoad/ElementAddress: element type
  uint16_t addr;   // variables, arrays
  union {
    const Value* value;              // Constant
    Value (*numeric)(const Value&);  // Numeric
    const uint8_t* bytes;            // StringLiteral
  };
};

// The code of the expression at n, which holds no FN call, or with address
// of the array element n (an assignment's target); nullptr when it does not
// fit (the nodes run it then).
const Instr* compile(Store& store, const Node* n, bool address = false);
// Runs it: the value, or for an element address code the address as an integer.
Value run_code(Interp& in, const Instr* code);

}  // namespace zrk::decoded
