#include "core/vectors.h"

#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/cpu.h"
#include "platform/pc.h"

namespace zrk {

namespace {

uint16_t resident_low(const Interp& in, char letter) { return in.word(cell::resident_int(letter)); }

}  // namespace

Registers machine_code_registers(Interp& in) {
  Registers r;
  r.ax = resident_low(in, 'A');
  r.bx = resident_low(in, 'B');
  r.cx = resident_low(in, 'C');
  r.dx = resident_low(in, 'D');
  uint16_t f = resident_low(in, 'F');
  r.flags = uint16_t(((f & 0x0FD5) | flag::fixed_ones | flag::intr) & ~flag::tf);
  r.cs = r.ds = r.es = r.ss = seg::workspace;
  r.bp = cell::call_block;
  r.sp = in.sp;
  return r;
}

bool vector_is_builtin(const Interp& in, uint16_t cell) {
  uint16_t off = in.word(cell), seg = in.word(uint16_t(cell + 2));
  // 0000:0000 is the interrupt table, never a routine: a vector cleared
  // by a program falls back to the built-in instead of running the table.
  if (seg == 0 && off == 0) return true;
  return seg == rom::segment && off == rom::routine_stub(rom::routine_for_vector(cell));
}

void call_vector(Interp& in, uint16_t cell, Registers& r) {
  Cpu& cpu = in.pc.cpu;
  if (vector_is_builtin(in, cell)) {
    cpu.call_routine(rom::routine_for_vector(cell), r);
    return;
  }
  // 8086 code: below the stack of code already running, else below the
  // control stack.
  r.ds = r.es = seg::workspace;
  if (cpu.running()) {
    r.ss = cpu.regs.ss;
    r.sp = cpu.regs.sp;
  } else {
    r.ss = seg::workspace;
    r.sp = in.sp;
  }
  r.flags = uint16_t(flag::fixed_ones | flag::intr);
  cpu.call_far(in.word(uint16_t(cell + 2)), in.word(cell), r);
}

}  // namespace zrk
