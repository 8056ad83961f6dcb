// SOUND, ENVELOPE and the sound queue.
#pragma once

namespace zrk {

struct Interp;

void stop_sound(Interp& in);

}  // namespace zrk
