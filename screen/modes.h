// Screen modes: the mode-number table, the mode class of a BIOS mode, mode
// selection (VDU 22) and the driver's initialisation for the current mode.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Class 0-9 of BIOS mode m shown with the given number of columns.
uint8_t mode_class_of(uint8_t bios_mode, uint8_t columns);
// The BIOS mode of a mode number 0-18 (after bit 7 and *EGA are applied);
// -1 for a number the table refuses.
int bios_mode_for(uint8_t n);

// VDU 22: "Bad MODE" when the mode cannot be used.
void select_mode(Interp& in, uint8_t n);
// State for the BIOS mode that is current; the screen is not touched.
void init_for_current_mode(Interp& in);

// Text columns and rows of the current mode class.
inline int class_max_column(uint8_t mode_class) { return (mode_class & 1) ? 79 : 39; }
inline int class_max_row(uint8_t mode_class) { return mode_class >= 8 ? 29 : 24; }

}  // namespace zrk
