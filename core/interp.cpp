/*
 * Ties an Interp to its PC and frees the decoded store.
 */
#include "core/interp.h"

#include "platform/pc.h"

namespace zrk {

Interp::Interp(PC& machine) : pc(machine), ws(machine) {}

Interp::~Interp() {
  if (free_decoded != nullptr) free_decoded(decoded);
}

}  // namespace zrk
