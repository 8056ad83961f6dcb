// SOUND, ENVELOPE and the sound queue (&370-&39C, 15 slots of duration,
// pitch and control; one slot always free), played by the timer-tick
// handler (sound/sound_tick.h).
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

// SOUND channel, amplitude, pitch, duration: queues a note, waiting for
// room while the queue is full (until Escape).
Next statement_sound(Interp& in);
// ENVELOPE n, T, PI1-3, PN1-3, AA, AD, AS, AR, ALA, ALD: the first eight
// values after n are kept in envelope n's 8 bytes at &398 + 8n.
Next statement_envelope(Interp& in);

// Notes that can still be queued, 0-14 (ADVAL with a negative argument).
int sound_queue_free(const Interp& in);
// Empties the queue and silences the speaker; the tick handler stays.
void stop_sound(Interp& in);

}  // namespace zrk
