// The timer-tick handler (INT 1Ch) that plays the sound queue: it loads
// the note's divisor into PIT channel 2, gates the speaker, counts the
// duration down and steps pitch envelopes, then passes the tick on to the
// vector saved at start-up (saved_int1c).
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;
struct Registers;

// The PIT divisor of pitch p: 1,193,182 / (440 * 2^((p - 88) / 48)), rounded.
uint16_t pitch_divisor(uint8_t pitch);

// One tick; r are the registers the interrupt arrived with.
void sound_tick(Interp& in, Registers& r);

// Points INT 1Ch at the handler's ROM stub (done by a flushing SOUND).
void hook_sound_tick(Interp& in);
// Makes the handler's stub run sound_tick.
void install_sound_tick(Interp& in);

}  // namespace zrk
