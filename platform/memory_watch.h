// The memory watch: which bytes of the 64 KB workspace decoded forms were
// built from. A store that changes a marked byte drops every decoded form at
// once; a store to an unmarked byte (values, strings, the stack) costs one
// load and one test.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace zrk {

class MemoryWatch {
 public:
  using DropListener = void (*)(void* context);

  MemoryWatch();
  MemoryWatch(const MemoryWatch&) = delete;
  MemoryWatch& operator=(const MemoryWatch&) = delete;

  // A decoded form depends on the n bytes from a (wrapping at &FFFF).
  void mark(uint16_t a, uint32_t n = 1);
  bool marked(uint16_t a) const { return marks_[a] != 0; }
  // Whether any byte of a's 256-byte page is marked.
  bool page_marked(uint16_t a) const { return page_blocks_[a >> 8] != 0; }
  // Whether any byte of a's 16-byte block is marked.
  bool block_marked(uint16_t a) const { return blocks_[a >> kBlockBits] != 0; }
  // Whether any byte of [a, a + n) is marked (n <= 0x10000).
  bool any_marked(uint16_t a, uint32_t n) const;
  // The same for a range that does not wrap (a + n <= 0x10000).
  bool any_marked_flat(uint16_t a, uint32_t n) const {
    if (!any_ || n == 0) return false;
    if (n <= 16 && a <= 0x10000 - 16) return few_marked(a, n);
    if (n <= 0x100 && !blocks_marked(a, n)) return false;
    return any_marked_within(a, uint32_t(a) + n);
  }

  // Called before byte a changes from old to v.
  void store(uint16_t a, uint8_t old, uint8_t v) {
#ifdef ZRK_CHECK_DECODED
    if (log_) log_->push_back({a, old, v, false});
#endif
    if (marks_[a] && old != v) [[unlikely]] drop_all();
  }
  // Called before the word at a (a < &FFFF), now the two bytes at old,
  // becomes v: one test covers both marks.
  [[gnu::always_inline]] void store16(uint16_t a, const uint8_t* old, uint16_t v) {
    uint16_t m;
    std::memcpy(&m, marks_ + a, 2);
    if (m || logging()) [[unlikely]] store_each(a, old, v);
  }
  // Called before the n bytes at a, now `old`, are overwritten by values
  // not known yet.
  void overwrite(uint16_t a, uint32_t n, [[maybe_unused]] const uint8_t* old) {
#ifdef ZRK_CHECK_DECODED
    if (log_)
      for (uint32_t i = 0; i < n; ++i) log_->push_back({uint16_t(a + i), old[i], 0, true});
#endif
    if (any_marked(a, n)) drop_all();
  }

#ifdef ZRK_CHECK_DECODED
  // The checking build records every store while a log is set.
  struct Write {
    uint16_t addr;
    uint8_t old;
    uint8_t value;
    bool unknown;  // an overwrite: the value is read when the log is closed
  };
  void log_to(std::vector<Write>* log) { log_ = log; }
  bool logging() const { return log_ != nullptr; }
#else
  static constexpr bool logging() { return false; }
#endif

  // Forgets every mark and tells the listener.
  [[gnu::cold]] void drop_all();
  // Counts the drops, so a form that runs across a call can tell whether
  // the bytes it was built from may have changed meanwhile.
  uint32_t drops() const { return drops_; }

  void set_drop_listener(DropListener listener, void* context) {
    listener_ = listener;
    context_ = context;
  }
  const uint8_t* marks() const { return marks_; }

 private:
  // Whether any 16-byte block that [a, a + n) touches holds a mark
  // (0 < n <= 256, not wrapping): the blocks' bits of at most two pages.
  bool blocks_marked(uint16_t a, uint32_t n) const {
    const uint32_t first = a >> kBlockBits, last = uint16_t(a + n - 1) >> kBlockBits;
    uint32_t bits = page_blocks_[first >> 4];
    if (last >> 4 != first >> 4) bits |= uint32_t(page_blocks_[last >> 4]) << 16;
    bits >>= first & 15;
    const uint32_t count = last - first + 1;
    return (count >= 32 ? bits : bits & ((1u << count) - 1)) != 0;
  }
  // The marks of [a, a + n) (0 < n <= 16, a + 16 <= 0x10000) as one or two words.
  bool few_marked(uint16_t a, uint32_t n) const {
    uint64_t first, last;
    std::memcpy(&first, marks_ + a, 8);
    if (n < 8) return (first & (~uint64_t(0) >> (64 - 8 * n))) != 0;
    std::memcpy(&last, marks_ + a + n - 8, 8);
    return (first | last) != 0;
  }
  [[gnu::noinline]] void store_each(uint16_t a, const uint8_t* old, uint16_t v);
  bool any_marked_within(uint32_t a, uint32_t end) const;
  bool marked_in_block(uint32_t a, uint32_t end) const;

  static constexpr int kBlockBits = 4;
  static constexpr uint32_t kBlockBytes = 1u << kBlockBits;
  static constexpr int kBlocks = 0x10000 >> kBlockBits;
  uint8_t marks_[0x10000];
  uint8_t blocks_[kBlocks + 8];  // per 16-byte block: any byte marked; 8 spare, never set
  uint16_t page_blocks_[0x100];  // per 256-byte page: bit i, its block i marked
  bool any_ = false;
  uint32_t drops_ = 0;
  DropListener listener_ = nullptr;
  void* context_ = nullptr;
#ifdef ZRK_CHECK_DECODED
  std::vector<Write>* log_ = nullptr;
#endif
};

}  // namespace zrk
