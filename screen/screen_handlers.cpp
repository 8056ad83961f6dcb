/*
 * Connects an untrapped error to dropping a half-received VDU sequence.
 */
#include "core/install.h"
#include "screen/vdu.h"

namespace zrk {

void install_screen_handlers(Interp& in) { in.hooks.vdu_abandon_sequence = vdu_abandon_sequence; }

}  // namespace zrk
