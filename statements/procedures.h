// PROC and FN calls, parameters, LOCAL, ENDPROC and the function return.
// Definitions are found by scanning the program for DEF lines and are kept
// in the fn_head / proc_head lists in the heap.
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/value.h"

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

// PROC call from an ON ... PROC list: in.ptr just after the chosen PROC
// token; the procedure returns to the end of the ON statement.
Next statement_proc_in_list(Interp& in);

Next statement_proc(Interp& in);     // PROC name[(args)]
Next statement_endproc(Interp& in);  // ENDPROC
Next statement_local(Interp& in);    // LOCAL var {, var}

}  // namespace zrk
