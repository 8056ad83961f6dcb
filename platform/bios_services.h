// Registers the BIOS and device services of the virtual PC with the CPU
// (INT 10h video, INT 16h keyboard, INT 33h mouse, the instruction poll)
// and the DOS console and clock functions with the DOS dispatcher.
#pragma once

namespace zrk {

class PC;
struct Registers;

void install_bios_services(PC& pc);

// The services themselves, for callers that have registers at hand.
void int10_video(PC& pc, Registers& r);
void int16_keyboard(PC& pc, Registers& r);
void int33_mouse(PC& pc, Registers& r);

}  // namespace zrk
