// Decoded PROC and FN calls, LOCAL, ENDPROC and "=": the same stores in the
// same order as the handlers make them from the text.
#pragma once
#include "core/value.h"

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

class Store;
struct Instr;
struct Node;
struct Run;
struct Statement;

// A FN call run by code, with the way back to the text should the call
// change what the code was built from: the chains (or brackets) around the
// call, innermost first, each with the call's operand index in it.
struct FnStep {
  struct Level {
    const Node* node;
    uint8_t at;
  };
  const Node* call;
  uint16_t end;      // the expression's end
  uint16_t pending;  // the most bytes the expression leaves pending at once
  uint8_t depth;
  const Level* levels;
};

// Gives each FN call in the expression at n (ending at end) its FnStep
// where the code can run it: under chains and brackets only, and never
// the right operand of a string operator.
void prepare_fn_steps(Store& store, Node* n, uint16_t end);
// The FnStep's call as a step of code, acc its value. False when the rest
// of the expression has been read from the text instead (acc its value,
// in.ptr after it); true with in.ptr at the expression's end.
bool fn_step(Interp& in, const FnStep& step, Value& acc);
// The statement's expression as code holding FN calls: sets r.general when
// the code did not finish where the form ends or the forms were dropped.
Value code_with_calls(Run& r, const Instr* code, uint16_t end);

// A FN call node: with its definition the call is made here, else through
// the function handler from the text.
Value fn_call(Run& r, const Node& n);

// The statements; each returns how the statement loop goes on (StatementEnd).
int run_proc(Run& r, const Statement& s);
int run_fn_return(Run& r, const Statement& s);
// The same where every factor's room check is sure to pass.
int run_proc(Interp& in, Store& store, const Statement& s);
int run_fn_return(Interp& in, Store& store, const Statement& s);
int run_local(Interp& in, const Statement& s);
int run_endproc(Interp& in, const Statement& s);

}  // namespace zrk::decoded
