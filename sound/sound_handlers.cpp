/*
 * Links the two statements and the tick routine; SOUND itself points the interrupt at it later.
 */
#include "core/install.h"
#include "core/tokens.h"
#include "sound/sound.h"
#include "sound/sound_tick.h"

namespace zrk {

void install_sound_handlers(Interp& in) {
  set_statement(in, tok::kSound, statement_sound);
  set_statement(in, tok::kEnvelope, statement_envelope);
  install_sound_tick(in);
}

}  // namespace zrk
