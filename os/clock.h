// TIME and TIME$ on the PC clock: TIME counts centiseconds from the clock
// reading minus time_offset (&322); TIME$ is the DOS date and time as text.
// Setting either never changes the host clock.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

struct Interp;

// Centiseconds since midnight from the DOS time of day (below 8,640,000).
uint32_t read_raw_clock(Interp& in);

// TIME: the raw clock minus time_offset; a reading whose bits 16-23 fell
// since the last one has passed midnight, and a day moves into the offset.
int32_t read_time(Interp& in);
// TIME = n: time_offset := raw clock - n.
void set_time(Interp& in, int32_t centiseconds);

// TIME$: the 24-character text ("Sat.11 Jan 1997,09:05:00") in the string
// accumulator.
Value time_text(Interp& in);
// TIME$ = text: sets the date and/or time it names; text that cannot be
// read, or that DOS rejects, changes nothing.
void set_time_text(Interp& in, const Value& text);

// Weekday (0 = Sunday) of a date in 1980-2099, counted from 1 March 1979.
int day_of_week(int year, int month, int day);

// The TIME function token: TIME, or TIME$ when a "$" follows directly.
Value time_function(Interp& in);

}  // namespace zrk
