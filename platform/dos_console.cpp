/*
 * Registers handlers for DOS functions 05h and 06h, which take their input from the CPU registers;
 * direct_console also leaves its answer there.
 */
#include "platform/dos_console.h"

#include <cstdio>

#include "platform/pc.h"

namespace zrk {

bool dos_direct_console_input(PC& pc, uint8_t& ch) { return pc.keyboard.dos_direct_input(ch); }

namespace {

void printer_output(PC& pc) {
  if (std::FILE* f = pc.dos.printer()) std::fputc(pc.cpu.regs.dl(), f);
}

void direct_console(PC& pc) {
  Registers& r = pc.cpu.regs;
  if (r.dl() == 0xFF) {
    uint8_t ch = 0;
    bool ready = dos_direct_console_input(pc, ch);
    r.set_al(ready ? ch : 0);
    // AL is 0 with no key and also for character 0, so this flag tells them apart.
    r.set_zero(!ready);
    return;
  }
  // Output goes to the console device, the BIOS teletype.
  pc.video_bios.teletype(r.dl(), 7);
  r.set_al(r.dl());
}

}  // namespace

void install_dos_console(PC& pc) {
  pc.dos.register_function(0x05, printer_output);
  pc.dos.register_function(0x06, direct_console);
}

}  // namespace zrk
