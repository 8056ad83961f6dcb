// The assembler's location counters (P%, O%) and the OPT value.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// OPT value bits.
constexpr uint8_t kOptListing = 1;
constexpr uint8_t kOptErrors = 2;
constexpr uint8_t kOptOffset = 4;

uint8_t opt_value(const Interp& in);       // the high nibble of opt_flags
void set_opt_value(Interp& in, uint8_t v);  // low four bits of v; the low nibble is kept

uint16_t location(const Interp& in);       // the low word of P%
uint16_t store_address(const Interp& in);  // where the next byte goes: O% with OPT bit 2, else P%

// Stores b at the store address; the low words of P% (and of O% with OPT
// bit 2) advance by one without carry into their high words.
void emit_byte(Interp& in, uint8_t b);

}  // namespace zrk
