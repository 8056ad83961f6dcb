// A writable window on a fixed region of the PC's memory that lies outside
// the workspace segment, so its stores need no memory watch. It is indexed
// by linear address; an address outside the window is a fault of the caller
// and stops the run-time before any byte is written.
#pragma once
#include <cstdint>

namespace zrk {

struct MemoryRegion {
  uint32_t start;
  uint32_t size;

  constexpr uint32_t end() const { return start + size; }
};

class MemoryView {
 public:
  MemoryView(uint8_t* memory, MemoryRegion region) : memory_(memory), region_(region) {}

  uint8_t& operator[](uint32_t addr) const { return memory_[checked(addr, 1)]; }
  // The n bytes from addr, all inside the window.
  uint8_t* bytes(uint32_t addr, uint32_t n) const { return memory_ + checked(addr, n); }
  uint16_t word(uint32_t addr) const {
    const uint8_t* p = bytes(addr, 2);
    return uint16_t(p[0] | p[1] << 8);
  }
  void set_word(uint32_t addr, uint16_t v) const {
    uint8_t* p = bytes(addr, 2);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
  MemoryRegion region() const { return region_; }

 private:
  uint32_t checked(uint32_t addr, uint32_t n) const {
    if (uint64_t(addr - region_.start) + n > region_.size) [[unlikely]]
      outside(addr, n);
    return addr;
  }
  [[noreturn, gnu::cold]] void outside(uint32_t addr, uint32_t n) const;

  uint8_t* memory_;
  MemoryRegion region_;
};

}  // namespace zrk
