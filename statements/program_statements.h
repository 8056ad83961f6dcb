// The statements that belong to the statement loop: END, STOP, RUN, CHAIN,
// TRACE, OSCLI, the skipped REM/DATA/DEF lines and the refused
// immediate-mode commands.
#pragma once
#include "core/interp.h"

namespace zrk {

// Evaluates a string expression ("Type mismatch" for a number) into the
// string accumulator, ended by CR.
void string_to_accumulator(Interp& in);

Next statement_end(Interp& in);
Next statement_stop(Interp& in);
Next statement_run(Interp& in);
Next statement_chain(Interp& in);
Next statement_trace(Interp& in);
Next statement_oscli(Interp& in);
Next statement_skip_line(Interp& in);        // REM, DATA, DEF
Next statement_immediate_only(Interp& in);   // AUTO, DELETE, LOAD, LIST, NEW, OLD, RENUMBER, SAVE

}  // namespace zrk
