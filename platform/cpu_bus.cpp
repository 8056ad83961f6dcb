/*
 * Handles the accesses the inline paths turn down, wrapping addresses into RAM in plain mode and
 * passing them on unmasked otherwise.
 */
#include "platform/cpu_bus.h"

#include "platform/pc.h"

namespace zrk {

uint8_t CpuBus::slow_read8(uint32_t a) {
  return plain_ ? mem_[a & (kMemorySize - 1)] : pc_.read8(a);
}

void CpuBus::slow_write8(uint32_t a, uint8_t v) {
  if (plain_) {
    a &= kMemorySize - 1;
    storing(a, v);
    mem_[a] = v;
  } else {
    pc_.write8(a, v);
  }
}

uint16_t CpuBus::slow_read16(uint32_t base, uint16_t off) {
  // The second offset wraps within the segment: a word at FFFFh takes its high byte from 0000h.
  return uint16_t(read8(base, off) | read8(base, uint16_t(off + 1)) << 8);
}

void CpuBus::slow_write16(uint32_t base, uint16_t off, uint16_t v) {
  write8(base, off, uint8_t(v));
  write8(base, uint16_t(off + 1), uint8_t(v >> 8));
}

}  // namespace zrk
