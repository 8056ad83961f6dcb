// Decoded forms: a statement read once from the tokenized text into nodes
// with the names resolved to value addresses, constants converted, jump
// targets found and operator precedence settled. Running a form makes the
// same workspace stores in the same order as the evaluator and the
// statement handlers do on the text.
#pragma once
#include <cstdint>
#include "core/value.h"
#include "memory/variables.h"

namespace zrk::decoded {

struct Instr;
struct Call;
struct FnStep;

enum class Kind : uint8_t {
  // Expression nodes
  Constant,       // value
  StringLiteral,  // bytes copied into the accumulator
  IntVar,         // the integer at addr
  RealVar,        // the real variable at addr
  StringVar,      // the string descriptor at addr
  Element,        // array element: value address addr, element type, subscripts
  Negate,         // unary minus of kids[0]
  Bracket,        // "(" kids[0] ")"
  Chain,          // kids[0], then (terms[i], kids[i + 1]) left to right
  FnCall,         // a FN call through the function handler; the text may change
  Numeric,        // numeric(kids[0]): a function of one numeric factor
  Len, Asc, Chr,  // of the factor kids[0]
  Left, Right, Mid,  // "(" string, count [, count] ")"
  // ?, ! or $ (type: byte, integer or string at an address): count 1, at
  // kids[0]; count 2, at the value of the variable or element kids[0] plus kids[1]
  Indirect,
  Rnd,  // RND (count 0), or RND(n) with n (kids[0]) a constant or an integer variable
  Str,       // STR$ kids[0] (type 1: STR$~)
  Val,       // VAL kids[0]
  StringOf,  // STRING$(kids[0], kids[1])
  Instr,     // INSTR(kids[0], kids[1] [, kids[2]]): count arguments
};

// One binary operator of a chain.
struct Term {
  uint8_t code;
  uint8_t level;
  uint8_t highest;  // the highest level a later operator of the chain may have
  bool string;      // the left operand is a string
  bool holds;       // a string's: the left one need not be pushed when it lies in the heap
};

struct Node {
  Kind kind;
  uint8_t type;   // Element: element type; Chain: the lowest level; StringLiteral: length
  uint8_t count;  // Chain: terms; Element: subscripts; Mid: 2 or 3 arguments
  bool callout;   // a FnCall is inside: the text may change while it runs
  bool string;    // the result is a string (as decoded; a FnCall can surprise)
  bool holds;     // Left, Right, Mid: the string need not be pushed when it lies in the heap
  uint16_t pending;  // the most bytes it leaves pending on the control stack at once
  uint16_t addr;  // variables and arrays: value address; FnCall: text after the token
  Value value;    // Constant
  union {
    Value (*numeric)(const Value&);  // Numeric
    const uint8_t* bytes;            // StringLiteral
    const Call* call;                // FnCall with its definition (else null: the handler)
  };
  Node** kids;
  union {
    const Term* terms;    // Chain
    const FnStep* step;   // FnCall: how code runs it, else null
  };
};

enum class StatementKind : uint8_t {
  EndOfLine,  // CR: the next line
  Let,        // target = kids[0]
  If,
  For,
  Next,
  Repeat,
  Until,
  Goto,
  Gosub,
  Return,
  Endproc,
  FnReturn,   // "=" expression
  Proc,       // PROC name [(arguments)]
  Local,      // LOCAL of the plain variables local[0 .. items)
  Print,      // PRINT of the items print[0 .. items)
};

// A PROC or FN call site with its definition.
constexpr int kMaxCallFormals = 32;
struct Call {
  uint16_t body;   // where the body starts
  uint16_t after;  // the call site after its name or argument list
  uint8_t count;   // formals, one argument each
  VarRef* formals;
  Node** args;
  const Instr** code;  // the arguments as code, where they fit
  bool numbers;        // every formal a number and every argument as code
  uint16_t room;       // the most bytes the frames, arguments and operands take
};

// An assignment target or loop variable.
struct Target {
  uint16_t addr;  // value address (Element: the array's)
  uint8_t type;
  Node* element;  // an array element, else null
  Node* indirect;  // an Indirect node (type: its type), else null
};

// A PRINT item: ~ ; , or ' (mark), or an expression.
struct PrintItem {
  uint8_t mark;  // 0: the expression
  Node* expr;
  const Instr* code;
};

struct NextItem {
  bool named;
  uint16_t addr;
  // The ForFrame it steps: its first four bytes under frame_mask (the kind
  // word, and for a named item the control variable) equal frame_head.
  uint32_t frame_head, frame_mask;
};

struct Statement {
  StatementKind kind;
  bool callout;        // a FnCall is inside, or the statement prints (either runs once)
  uint16_t pending;    // the most bytes its expressions leave pending at once
  uint16_t start;      // where the handler starts reading (after the keyword)
  uint16_t end;        // in.ptr after the statement
  uint16_t after_start;  // For: in.ptr after the start value
  Target target;       // Let, For
  Node* expr[3];       // Let: value; If/Until/FnReturn: condition or value; For: start, limit, step
  // The same as code, where they hold no FN call.
  const Instr* target_code;
  const Instr* code[3];
  const Instr* let_code;  // Let of a number or string variable: target, value and store in one code
  // If: where each branch goes on.
  uint16_t then_ptr, else_ptr;
  uint8_t then_kind, else_kind;  // 0: next statement at *_ptr, 1: line at *_ptr
  // Goto/Gosub: the line's length byte; Next: the items.
  uint16_t line;
  uint8_t items;
  NextItem item[4];
  VarRef local[4];
  Call* call;  // Proc
  PrintItem* print;
};

}  // namespace zrk::decoded
