#include "platform/memory_watch.h"

#include <algorithm>
#include <cstring>

namespace zrk {

MemoryWatch::MemoryWatch() {
  std::memset(marks_, 0, sizeof marks_);
  std::memset(blocks_, 0, sizeof blocks_);
  std::memset(page_blocks_, 0, sizeof page_blocks_);
}

void MemoryWatch::mark(uint16_t a, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t b = uint16_t(a + i);
    marks_[b] = 1;
    blocks_[b >> kBlockBits] = 1;
    page_blocks_[b >> 8] |= uint16_t(1u << ((b >> kBlockBits) & 15));
  }
  if (n != 0) any_ = true;
}

bool MemoryWatch::any_marked(uint16_t a, uint32_t n) const {
  if (!any_ || n == 0) return false;
  const uint32_t end = uint32_t(a) + std::min(n, uint32_t(0x10000));
  if (end <= 0x10000) return any_marked_within(a, end);
  return any_marked_within(a, 0x10000) || any_marked_within(0, end - 0x10000);  // wraps
}

namespace {

// The first k bytes of a 16-byte block as two little-endian word masks.
struct BlockMask {
  uint64_t low, high;
};
constexpr BlockMask first_bytes(uint32_t k) {
  return {k >= 8 ? ~uint64_t(0) : (uint64_t(1) << 8 * k) - 1,
          k <= 8 ? 0 : k == 16 ? ~uint64_t(0) : (uint64_t(1) << 8 * (k - 8)) - 1};
}
constexpr BlockMask kFirstBytes[17] = {
    first_bytes(0),  first_bytes(1),  first_bytes(2),  first_bytes(3),  first_bytes(4),
    first_bytes(5),  first_bytes(6),  first_bytes(7),  first_bytes(8),  first_bytes(9),
    first_bytes(10), first_bytes(11), first_bytes(12), first_bytes(13), first_bytes(14),
    first_bytes(15), first_bytes(16)};

}  // namespace

// Whether a byte of [a, end) is marked, the range inside one block.
[[gnu::always_inline]] inline bool MemoryWatch::marked_in_block(uint32_t a, uint32_t end) const {
  const uint32_t start = a & ~uint32_t(kBlockBytes - 1);
  uint64_t low, high;
  std::memcpy(&low, marks_ + start, 8);
  std::memcpy(&high, marks_ + start + 8, 8);
  const BlockMask to = kFirstBytes[end - start], from = kFirstBytes[a - start];
  return ((low & to.low & ~from.low) | (high & to.high & ~from.high)) != 0;
}

// [a, end) inside the segment: its first and last blocks byte by byte, the
// blocks between by their flags (a block wholly inside is marked when its
// flag is), eight flags at once.
bool MemoryWatch::any_marked_within(uint32_t a, uint32_t end) const {
  const uint32_t first = a >> kBlockBits, last = (end - 1) >> kBlockBits;
  if (first == last) return blocks_[first] && marked_in_block(a, end);
  if (blocks_[first] && marked_in_block(a, (first + 1) << kBlockBits)) return true;
  if (blocks_[last] && marked_in_block(last << kBlockBits, end)) return true;
  for (uint32_t b = first + 1; b < last; b += 8) {
    uint64_t flags;
    std::memcpy(&flags, blocks_ + b, 8);  // past the last block: the spare, clear bytes
    if (last - b < 8) flags &= ~uint64_t(0) >> 8 * (8 - (last - b));
    if (flags != 0) return true;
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
      if (!page_blocks_[page]) continue;
      std::memset(marks_ + (page << 8), 0, 0x100);
      std::memset(blocks_ + (page << (8 - kBlockBits)), 0, 1u << (8 - kBlockBits));
      page_blocks_[page] = 0;
    }
    any_ = false;
  }
  if (listener_) listener_(context_);
}

}  // namespace zrk
