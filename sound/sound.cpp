#include "sound/sound.h"

#include "core/interp.h"
#include "core/workspace_map.h"

namespace zrk {

void stop_sound(Interp& in) {
  in.set_word(cell::sound_read_ptr, in.word(cell::sound_write_ptr));
  in.pc.speaker.out8(0x61, in.pc.speaker.in8(0x61) & ~3);
}

}  // namespace zrk
