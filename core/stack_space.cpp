/*
 * Raises the error out of line, leaving stack_space_check just the tests.
 */
#include "core/stack_space.h"

#include "core/errors.h"

namespace zrk {

void raise_no_room() { raise_error(kNoRoom); }

}  // namespace zrk
