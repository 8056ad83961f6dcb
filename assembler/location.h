// The assembler's location counters (P%, O%) and the OPT value.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

uint8_t opt_value(const Interp& in);       // opt::value of opt_flags
void set_opt_value(Interp& in, uint8_t v);  // low four bits of v (opt::with_value)

uint16_t location(const Interp& in);       // the low word of P%
uint16_t store_address(const Interp& in);  // where the next byte goes: O% with OPT bit 2, else P%

// Stores b at the store address; the low words of P% (and of O% with OPT
// bit 2) advance by one without carry into their high words.
void emit_byte(Interp& in, uint8_t b);

}  // namespace zrk
