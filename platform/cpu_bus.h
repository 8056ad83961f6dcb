// Memory as the 8086 core sees it. Addresses are a segment base plus an
// offset, before the wrap at 1 MB. Plain RAM below the EGA window is read
// and written in place, a word at a time; the rest (the EGA planes, ROM,
// the wrap at 1 MB, a word that crosses the end of its segment) goes
// through the PC's bus a byte at a time.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include "platform/memory_watch.h"

namespace zrk {

class PC;

class CpuBus {
 public:
  // plain: every address is RAM (test vectors): no EGA window, no ROM.
  // Stores into the 64 KB at watched go through the memory watch.
  CpuBus(PC& pc, uint8_t* mem, bool plain, MemoryWatch& watch, uint32_t watched)
      : pc_(pc), mem_(mem), plain_(plain), watch_(watch), watched_(watched) {}

  // Before the byte at linear address a (in plain RAM) becomes v.
  void storing(uint32_t a, uint8_t v) {
    const uint32_t w = a - watched_;
    if (w < 0x10000) [[unlikely]] watch_.store(uint16_t(w), mem_[a], v);
  }
  // Before the word at linear addresses a and a + 1 (in plain RAM) becomes v.
  void storing16(uint32_t a, uint16_t v) {
    const uint32_t w = a - watched_;
    if (w < 0xFFFF) watch_.store16(uint16_t(w), mem_ + a, v);
    else if (w + 1 <= 0x10000) [[unlikely]] storing_apart(a, a + 1, v);  // across an end
  }
  // Whether a store at linear address a (in plain RAM; W: of a word)
  // concerns the memory watch: a marked byte, a word across an end of the
  // workspace, or any store while the watch logs.
  template <bool W>
  [[gnu::always_inline]] bool watched(uint32_t a) const {
    const uint32_t w = a - watched_;
    if (!W) return w < 0x10000 && (watch_.marked(uint16_t(w)) || watch_.logging());
    if (w >= 0xFFFF) return w + 1 <= 0x10000;  // across an end, or outside
    uint16_t m;
    std::memcpy(&m, watch_.marks() + w, 2);
    return m != 0 || watch_.logging();
  }
  // Before the bytes at linear addresses a and b become v's low and high bytes.
  [[gnu::noinline]] void storing_apart(uint32_t a, uint32_t b, uint16_t v) {
    storing(a, uint8_t(v));
    storing(b, uint8_t(v >> 8));
  }

  uint8_t read8(uint32_t base, uint16_t off) {
    uint32_t a = base + off;
    return a < kDirectEnd ? mem_[a] : slow_read8(a);
  }
  void write8(uint32_t base, uint16_t off, uint8_t v) {
    uint32_t a = base + off;
    if (a < kDirectEnd) {
      storing(a, v);
      mem_[a] = v;
    } else {
      slow_write8(a, v);
    }
  }
  uint16_t read16(uint32_t base, uint16_t off) {
    uint32_t a = base + off;
    if (a < kDirectEnd - 1 && off != 0xFFFF) {
      uint16_t v;
      std::memcpy(&v, mem_ + a, 2);
      return v;
    }
    return slow_read16(base, off);
  }
  void write16(uint32_t base, uint16_t off, uint16_t v) {
    uint32_t a = base + off;
    if (a < kDirectEnd - 1 && off != 0xFFFF) {
      storing16(a, v);
      std::memcpy(mem_ + a, &v, 2);
      return;
    }
    slow_write16(base, off, v);
  }

  bool plain() const { return plain_; }
  void set_plain(bool plain) { plain_ = plain; }

  // A segment whose 64 KB all lie in plain RAM below the EGA window:
  // accesses inside it need none of the checks above.
  static constexpr bool direct_segment(uint32_t base) { return base <= kDirectEnd - 0x10000; }
  // A segment that can be read in place (code): plain RAM, text memory or
  // ROM, clear of the EGA window and of the wrap at 1 MB.
  static constexpr bool readable_segment(uint32_t base) {
    return direct_segment(base) || (base >= kEgaEnd && base <= kMemoryTop - 0xFFFF);
  }
  // The first byte of such a segment, and its words (the word at FFFFh
  // takes its high byte from offset 0).
  uint8_t* segment(uint32_t base) { return mem_ + base; }
  [[gnu::always_inline]] static uint16_t read16_in(const uint8_t* segment, uint16_t off) {
    if (off == 0xFFFF) return uint16_t(segment[off] | segment[0] << 8);
    uint16_t v;
    std::memcpy(&v, segment + off, 2);
    return v;
  }

 private:
  static_assert(std::endian::native == std::endian::little, "words are read in place");
  // Below the EGA window every address is plain RAM.
  static constexpr uint32_t kDirectEnd = 0xA0000;
  static constexpr uint32_t kEgaEnd = 0xB0000;
  static constexpr uint32_t kMemoryTop = 0xFFFFF;

  [[gnu::noinline]] uint8_t slow_read8(uint32_t a);
  [[gnu::noinline]] void slow_write8(uint32_t a, uint8_t v);
  [[gnu::noinline]] uint16_t slow_read16(uint32_t base, uint16_t off);
  [[gnu::noinline]] void slow_write16(uint32_t base, uint16_t off, uint16_t v);

  PC& pc_;
  uint8_t* mem_;
  bool plain_;
  MemoryWatch& watch_;
  uint32_t watched_;
};

}  // namespace zrk
