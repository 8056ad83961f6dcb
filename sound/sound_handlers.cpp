/*
 * Binds &D4 to SOUND and &E2 to ENVELOPE, and installs the tick service.
 */
#include "core/install.h"
#include "sound/sound.h"
#include "sound/sound_tick.h"

namespace zrk {

void install_sound_handlers(Interp& in) {
  set_statement(in, 0xD4, statement_sound);
  set_statement(in, 0xE2, statement_envelope);
  install_sound_tick(in);
}

}  // namespace zrk
