// TIME and TIME$ on the PC clock: TIME counts centiseconds from the clock
// reading minus time_offset (&322).
#pragma once
#include <cstdint>
#include "expr/value.h"

namespace zrk {

struct Interp;

// TIME = n: time_offset := raw clock - n.
void set_time(Interp& in, int32_t centiseconds);
// TIME$ = text: sets the date and/or time it names; text that cannot be
// read, or that DOS rejects, changes nothing.
void set_time_text(Interp& in, const Value& text);

}  // namespace zrk
