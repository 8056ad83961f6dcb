/*
 * Fills the trap area with two-byte stubs and builds the interrupt table at address 0, so a vector
 * nobody has changed leads to a trap.
 */
#include "platform/rom.h"

#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint8_t kTrapByte = 0xF1;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kRetf = 0xCB;

void put_stub(PC& pc, uint16_t offset, uint8_t return_opcode) {
  uint32_t at = uint32_t(rom::segment) * 16 + offset;
  pc.mem[at] = kTrapByte;
  pc.mem[at + 1] = return_opcode;  // for disassembly only: the trap returns itself
}

}  // namespace

void install_trap_stubs(PC& pc) {
  for (int v = 0; v < 256; ++v) {
    put_stub(pc, rom::interrupt_stub(uint8_t(v)), kIret);
    // An entry is offset then segment, low bytes first: vector 21h at 0084h holds 84 00 00 F0.
    uint32_t entry = uint32_t(v) * 4;
    pc.mem[entry] = uint8_t(rom::interrupt_stub(uint8_t(v)));
    pc.mem[entry + 1] = uint8_t(rom::interrupt_stub(uint8_t(v)) >> 8);
    pc.mem[entry + 2] = uint8_t(rom::segment);
    pc.mem[entry + 3] = uint8_t(rom::segment >> 8);
  }
  for (int r = 0; r < rom::kRoutines; ++r) put_stub(pc, rom::routine_stub(rom::Routine(r)), kRetf);
  for (int h = 0; h < rom::kHandlers; ++h) put_stub(pc, rom::handler_stub(rom::Handler(h)), kIret);
  // Offset 0440h lies clear of the routine stubs before it and the handler stubs from 0480h.
  put_stub(pc, rom::return_stub, kRetf);
}

}  // namespace zrk
