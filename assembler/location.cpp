/*
 * Keeps the assembler's counters in the workspace cells of P% and O%, so the program's own
 * variables are the state.
 */
#include "assembler/location.h"

#include "core/interp.h"
#include "core/workspace_map.h"

namespace zrk {

namespace {
const uint16_t kP = cell::resident_int('P');
const uint16_t kO = cell::resident_int('O');
}  // namespace

uint8_t opt_value(const Interp& in) { return opt::value(in.ws[cell::opt_flags]); }

void set_opt_value(Interp& in, uint8_t v) {
  in.ws[cell::opt_flags] = opt::with_value(in.ws[cell::opt_flags], v);
}

uint16_t location(const Interp& in) { return in.word(kP); }

uint16_t store_address(const Interp& in) {
  return (opt_value(in) & opt::offset) ? in.word(kO) : in.word(kP);
}

// P% advances even when bytes go to O%, so labels keep the address meant for running while the
// code is stored elsewhere.
void emit_byte(Interp& in, uint8_t b) {
  in.ws[store_address(in)] = b;
  if (opt_value(in) & opt::offset) in.set_word(kO, uint16_t(in.word(kO) + 1));
  in.set_word(kP, uint16_t(in.word(kP) + 1));
}

}  // namespace zrk
