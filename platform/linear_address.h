// Real-mode addresses: segment:offset as the 20-bit linear address the
// 8086 forms, wrapping at 1 MB.
#pragma once
#include <cstdint>

namespace zrk {

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & 0xFFFFF;
}

// A far pointer as an interrupt vector holds it.
struct FarPointer {
  uint16_t offset;
  uint16_t segment;
};

}  // namespace zrk
