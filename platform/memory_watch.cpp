#include "platform/memory_watch.h"

#include <algorithm>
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
  const uint32_t end = uint32_t(a) + n;  // may pass &FFFF: the addresses wrap
  for (uint32_t b = a; b < end;) {
    const uint32_t page_end = std::min(end, (b & ~uint32_t(0xFF)) + 0x100);
    if (pages_[(b >> 8) & 0xFF]) {
      for (uint32_t c = b; c < page_end;) {
        const uint32_t block_end = std::min(page_end, (c & ~uint32_t(0xF)) + 16);
        if (blocks_[(c & 0xFFFF) >> kBlockBits])
          for (uint32_t d = c; d < block_end; ++d)
            if (marks_[d & 0xFFFF]) return true;
        c = block_end;
      }
    }
    b = page_end;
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
