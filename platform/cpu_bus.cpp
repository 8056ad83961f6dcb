#include "platform/cpu_bus.h"

#include "platform/pc.h"

namespace zrk {

uint8_t CpuBus::slow_read8(uint32_t a) {
  return plain_ ? mem_[a & (kMemorySize - 1)] : pc_.read8(a);
}

void CpuBus::slow_write8(uint32_t a, uint8_t v) {
  if (plain_) mem_[a & (kMemorySize - 1)] = v;
  else pc_.write8(a, v);
}

}  // namespace zrk
