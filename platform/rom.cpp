/*
 * Fills the trap area with two-byte stubs and points each interrupt vector at its own, so that an
 * interrupt left unhooked ends in a CPU trap.
 */
#include "platform/rom.h"

#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint8_t kTrapByte = 0xF1;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kRetf = 0xCB;

void put_stub(PC& pc, uint16_t offset, uint8_t return_opcode) {
  const uint32_t at = linear(rom::segment, offset);
  // The bus ignores writes to the ROM, so the stubs go in through this window.
  const MemoryView rom = pc.rom_memory();
  rom[at] = kTrapByte;
  rom[at + 1] = return_opcode;  // for disassembly only: the trap returns itself
}

}  // namespace

void install_trap_stubs(PC& pc) {
  for (int v = 0; v < 256; ++v) {
    put_stub(pc, rom::interrupt_stub(uint8_t(v)), kIret);
    // Vector 21h, for example, becomes F000:0084.
    pc.set_vector(uint8_t(v), FarPointer{rom::interrupt_stub(uint8_t(v)), rom::segment});
  }
  for (int r = 0; r < rom::kRoutines; ++r) put_stub(pc, rom::routine_stub(rom::Routine(r)), kRetf);
  for (int h = 0; h < rom::kHandlers; ++h) put_stub(pc, rom::handler_stub(rom::Handler(h)), kIret);
  put_stub(pc, rom::return_stub, kRetf);
}

}  // namespace zrk
