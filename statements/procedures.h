// PROC and FN calls, parameters, LOCAL, ENDPROC and the function return.
// Definitions are found by scanning the program for DEF lines and are kept
// in the fn_head / proc_head lists in the heap.
#pragma once
#include <cstdint>
#include "core/errors.h"
#include "core/interp.h"
#include "core/value.h"
#include "core/workspace_map.h"
#include "memory/strings.h"
#include "memory/variables.h"
#include "statements/control_stack.h"

namespace zrk {

// FN call: in.ptr just after the FN token. Pushes an FnFrame, binds the
// arguments and runs the body with a nested statement_loop until "=";
// returns the function's result with in.ptr after the call.
Value call_function(Interp& in);

// "=" at a statement start (in.ptr just after the "="): evaluates the
// result, restores the function's locals, pops its FnFrame and sets in.ptr
// and stmt_ptr to the call's return position. The statement loop returns
// to call_function after it. Raises "No FN" outside a function body.
void return_from_function(Interp& in);
// The steps of a call whose definition and formals are already known (a
// decoded call site), in the order the call makes them: the ProcFrame or
// FnFrame; a LocalFrame for each formal (push_local_frame); each argument
// pending with its formal; then each pending argument assigned, the last
// first.
uint16_t push_call_frame(Interp& in, bool is_fn);
void push_argument(Interp& in, VarRef formal, const Value& v);
void assign_top_argument(Interp& in);

// Pending arguments on the control stack: variable address, type, string
// length, then the five number bytes or the characters.
constexpr uint16_t kArgHeader = 4;

// push_argument of a number with the room already checked.
[[gnu::always_inline]] inline void place_number_argument(Interp& in, VarRef formal, const Value& v) {
  const uint16_t sp = uint16_t(in.sp - kArgHeader - 5);
  // The header and the number's low four bytes in one store, then its exponent.
  const uint64_t fields = formal.addr | uint64_t(formal.type) << 16 | uint64_t(packed_low(v)) << 32;
  in.ws.store_small(sp, reinterpret_cast<const uint8_t*>(&fields), 8);
  in.ws[uint16_t(sp + kArgHeader + 4)] = packed_exponent(v);
  in.sp = sp;
}
// assign_top_argument of a number pending on top that was pushed from v
// for formal: nothing between has changed it, so it is not read back.
[[gnu::always_inline]] inline void assign_top_number(Interp& in, VarRef formal, const Value& v) {
  // store_number's own path for an integer into an integer variable
  if (formal.type == kTypeInteger && v.is_int() && formal.addr <= 0xFFFC)
    in.ws.store32(formal.addr, uint32_t(v.integer));
  else store_number(in, formal, v);
  in.sp = uint16_t(in.sp + kArgHeader + 5);
}
// FN: the FnFrame's return position set, the body run from in.ptr = body
// until its "="; the result.
Value run_function_body(Interp& in, uint16_t frame, uint16_t after, uint16_t body);
// in.fn_depth counts the FN bodies running, so "=" outside one is "No FN".
class FunctionBody {
 public:
  explicit FunctionBody(Interp& in) : in_(in) { ++in_.fn_depth; }
  ~FunctionBody() { --in_.fn_depth; }
  FunctionBody(const FunctionBody&) = delete;
  FunctionBody& operator=(const FunctionBody&) = delete;

 private:
  Interp& in_;
};
// In the handler of an error raised in the body of the FN whose frame is
// `frame`: an ON ERROR LOCAL of this body (or of one it called) keeps the
// frame and takes the error (in.ptr at its handler); any other is thrown on.
void trap_body_error(Interp& in, uint16_t frame, const BasicError& e);
// The body of that FN from the statement at in.ptr until its "="; the result.
Value function_body_from(Interp& in, uint16_t frame);

// ENDPROC: the locals restored, the ProcFrame popped, in.ptr at its return position.
[[gnu::always_inline]] inline void return_from_procedure(Interp& in) {
  if (unwind_locals(in) != kFrameProc) raise_error(kNoProc);
  in.ptr = in.word(uint16_t(in.sp + frame::position));
  in.sp = uint16_t(in.sp + kReturnFrameSize);
}

// "=" after its expression.
[[gnu::always_inline]] inline void return_value(Interp& in, Value v) {
  if (v.is_string()) v = copy_to_accumulator(in, v);
  if (unwind_locals(in) != kFrameFn || in.fn_depth == 0) raise_error(kNoFn);
  const uint16_t pos = in.word(uint16_t(in.sp + frame::position));
  in.sp = uint16_t(in.sp + kReturnFrameSize);
  in.set_word(cell::stmt_ptr, pos);
  in.ptr = pos;
  in.fn_result = v;
}

// The steps of LOCAL with its variables known (a decoded LOCAL), in the
// order it makes them: the check that a PROC, FN or LOCAL frame is on top
// ("Not LOCAL"); a LocalFrame for each variable (push_local_frame); then
// each variable set to 0 or the empty string.
void check_local_allowed(Interp& in);
inline void set_to_zero(Interp& in, VarRef ref) {
  if (ref.type == kTypeInteger) in.set_dword(ref.addr, 0);
  else if (is_string_type(ref.type)) store_value(in, ref, Value::of_string(cell::string_accumulator, 0));
  else store_number(in, ref, Value::of_int(0));
}

// PROC call from an ON ... PROC list: in.ptr just after the chosen PROC
// token; the procedure returns to the end of the ON statement.
Next statement_proc_in_list(Interp& in);

Next statement_proc(Interp& in);     // PROC name[(args)]
Next statement_endproc(Interp& in);  // ENDPROC
Next statement_local(Interp& in);    // LOCAL var {, var}

}  // namespace zrk
