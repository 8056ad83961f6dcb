// Key input: the key poll (extended-key translation, function-key and
// Alt-letter expansion), the built-in read-character and timed-read
// routines behind rdch_vector and inkey_vector, the Escape look-ahead and
// the flush of keyboard input.
#pragma once
#include <cstdint>
#include "input/function_keys.h"

namespace zrk {

struct Interp;

// A key as the poll gives it: flag equals code for a character (typed or
// from an expansion) and is 0 for an extended code.
struct Key {
  uint8_t code;
  uint8_t flag;
  bool extended() const { return flag == 0 && code >= 0x80; }
};

// One key poll without waiting; false when no key is ready.
bool key_poll(Interp& in, Key& key);

// Through rdch_vector: the next byte of the *EXEC file, else the next key,
// waiting for it (27 sets the Escape flag unless Escape is disabled).
Key read_key(Interp& in);
uint8_t read_char(Interp& in);
// Through inkey_vector: a key within the limit, -1 when the time runs out.
// Measured on the time of day, waiting without burning the host's core.
int read_key_timed(Interp& in, uint16_t centiseconds);

// The Escape look-ahead behind escape_lookahead (core/poll.h): sets the
// Escape flag when the first key typed since the last look is an Escape;
// nothing is removed from the BIOS buffer.
void key_lookahead(Interp& in);
// Discards the keys typed so far and the rest of an expansion (keys a
// script has not typed yet stay), then one look-ahead.
void flush_key_input(Interp& in);
// flush_key_input, then the sound queue emptied and the speaker silenced.
void flush_keyboard(Interp& in);

// The built-in routines behind rdch_vector and inkey_vector as the CPU's
// routine services (for 8086 code that calls their ROM addresses), the
// Alt-letter texts in ROM, the run's end when a key can never come, and
// the Escape look-ahead hook.
void install_key_routines(Interp& in);

}  // namespace zrk
