// The VDU driver: every byte written through the built-in write-character
// routine arrives here.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void vdu_write(Interp& in, uint8_t c);
void vdu_take_over_screen(Interp& in);  // start-up: adopt the current BIOS mode
void vdu_abandon_sequence(Interp& in);  // untrapped error: drop a partial control sequence

}  // namespace zrk
