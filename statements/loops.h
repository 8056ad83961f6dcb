// FOR ... NEXT and REPEAT ... UNTIL.
#pragma once
#include "core/interp.h"
#include "memory/variables.h"

namespace zrk {

Next statement_for(Interp& in);
Next statement_next(Interp& in);
Next statement_repeat(Interp& in);
Next statement_until(Interp& in);

// The steps of FOR, NEXT and UNTIL after their text has been read.
// FOR after the start value is stored: TO, STEP and the frame.
void for_limits(Interp& in, VarRef var);
// FOR: the frame, with in.ptr at the end of the statement.
void push_for_frame(Interp& in, VarRef var, const Value& limit, const Value& step);
// NEXT: the frame on top must be a ForFrame ("No FOR").
void next_frame(Interp& in);
// NEXT with a name (named) or not: steps the loop; true when it continues
// (in.ptr set to its start), false when it has ended and its frame is dropped.
bool next_step(Interp& in, bool named, bool known, uint16_t addr);
// UNTIL: the frame on top must be a RepeatFrame.
void until_frame(Interp& in);
void until_branch(Interp& in, bool done);

}  // namespace zrk
