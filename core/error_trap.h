// Error trapping: what happens to a raised error (ERR, ERL, the REPORT
// message, the control stack cut back, the ON ERROR handler or the
// untrapped path) and REPORT.
#pragma once
#include <cstdint>
#include "core/errors.h"
#include "core/interp.h"

namespace zrk {

// Records the error (message, stack, ERR, ERL). Returns true when an
// ON ERROR handler takes it, with in.ptr at the handler's first statement.
bool take_error(Interp& in, const BasicError& e);
// The untrapped path: prints the message and the line, tells the host
// (in.report_untrapped), then ends the run (end_of_run) with exit status 1.
[[noreturn]] void untrapped_error(Interp& in);

// The message REPORT prints (the last error's, or the start-up notice).
const uint8_t* report_message(const Interp& in);
void set_report_message(Interp& in, const uint8_t* message);

Next statement_report(Interp& in);  // REPORT

}  // namespace zrk
