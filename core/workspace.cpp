/*
 * Binds a Workspace to a PC's segment and watch; the PC must outlive it.
 */
#include "core/workspace.h"

#include "platform/pc.h"

namespace zrk {

Workspace::Workspace(PC& pc) : bytes_(pc.workspace({})), watch_(&pc.watch) {}

}  // namespace zrk
