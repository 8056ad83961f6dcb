#include "platform/memory_watch.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zrk {

MemoryWatch::MemoryWatch() {
  std::memset(marks_, 0, sizeof marks_);
  std::memset(blocks_, 0, sizeof blocks_);
  std::memset(pages_, 0, sizeof pages_);
}

void MemoryWatch::mark(uint16_t a, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t b = uint16_t(a + i);
    marks_[b] = 1;
    blocks_[b >> kBlockBits] = 1;
    pages_[b >> 8] = 1;
  }
  if (n != 0) any_ = true;
}

bool MemoryWatch::any_marked(uint16_t a, uint32_t n) const {
  if (!any_ || n == 0) return false;
  const uint32_t end = uint32_t(a) + std::min(n, uint32_t(0x10000));
  if (end <= 0x10000) return any_marked_within(a, end);
  return any_marked_within(a, 0x10000) || any_marked_within(0, end - 0x10000);  // wraps
}

// [a, end) inside the segment: the flags of eight blocks read at once, the
// marks of a marked block eight at a time (its edges masked to the range).
bool MemoryWatch::any_marked_within(uint32_t a, uint32_t end) const {
  const uint32_t last = (end - 1) >> kBlockBits;
  for (uint32_t b = a >> kBlockBits; b <= last; b += 8) {
    uint64_t flags;
    std::memcpy(&flags, blocks_ + b, 8);  // past the last block: the spare, clear bytes
    if (last - b < 7) flags &= ~uint64_t(0) >> 8 * (7 - (last - b));
    while (flags != 0) {
      const int bit = std::countr_zero(flags) & ~7;
      flags &= ~(uint64_t(0xFF) << bit);
      const uint32_t start = (b + uint32_t(bit >> 3)) << kBlockBits;
      for (uint32_t half = start; half < start + 16; half += 8) {
        const uint32_t below = a > half ? a - half : 0, above = half + 8 > end ? half + 8 - end : 0;
        if (below + above >= 8) continue;  // none of the eight inside [a, end)
        uint64_t marks;
        std::memcpy(&marks, marks_ + half, 8);
        // Little-endian: the bytes from below up to 8 - above.
        if (marks << 8 * above >> 8 * (above + below) != 0) return true;
      }
    }
  }
  return false;
}

void MemoryWatch::store_each(uint16_t a, const uint8_t* old, uint16_t v) {
  store(a, old[0], uint8_t(v));
  store(uint16_t(a + 1), old[1], uint8_t(v >> 8));
}

void MemoryWatch::drop_all() {
  ++drops_;
  if (any_) {
    for (int page = 0; page < 0x100; ++page) {
      if (!pages_[page]) continue;
      std::memset(marks_ + (page << 8), 0, 0x100);
      std::memset(blocks_ + (page << (8 - kBlockBits)), 0, 1u << (8 - kBlockBits));
      pages_[page] = 0;
    }
    any_ = false;
  }
  if (listener_) listener_(context_);
}

}  // namespace zrk
