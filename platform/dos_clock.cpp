/*
 * Connects the DOS date and time functions to the PC's clock, with arguments and results passed in
 * the live CPU registers; install_dos_clock must run before INT 21h can reach them.
 */
#include "platform/dos_clock.h"

#include "platform/pc.h"

namespace zrk {

namespace {

void get_date(PC& pc) {
  Registers& r = pc.cpu.regs;
  DosDate d = pc.clock.date();
  r.cx = d.year;
  r.set_dh(d.month);
  r.set_dl(d.day);
  r.set_al(d.weekday);
}

void set_date(PC& pc) {
  Registers& r = pc.cpu.regs;
  // AL reports whether the clock took the date: 00h accepted, FFh refused.
  r.set_al(pc.clock.set_date(r.cx, r.dh(), r.dl()) ? 0x00 : 0xFF);
}

void get_time(PC& pc) {
  Registers& r = pc.cpu.regs;
  DosTime t = pc.clock.time();
  r.set_ch(t.hour);
  r.set_cl(t.minute);
  r.set_dh(t.second);
  r.set_dl(t.hundredths);
}

void set_time(PC& pc) {
  Registers& r = pc.cpu.regs;
  r.set_al(pc.clock.set_time(r.ch(), r.cl(), r.dh(), r.dl()) ? 0x00 : 0xFF);
}

}  // namespace

void install_dos_clock(PC& pc) {
  pc.dos.register_function(0x2A, get_date);
  pc.dos.register_function(0x2B, set_date);
  pc.dos.register_function(0x2C, get_time);
  pc.dos.register_function(0x2D, set_time);
}

}  // namespace zrk
