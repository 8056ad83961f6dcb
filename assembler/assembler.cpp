#include "assembler/assembler.h"

#include "core/errors.h"

namespace zrk {

// Interim entry until the assembler is built: "[" is refused.
void assemble(Interp&) { raise_error(kSyntaxError); }

}  // namespace zrk
