// The 64 KB workspace segment. Its index is a 16-bit offset, so every
// access wraps at &FFFF as the 8086's would and none can reach past the
// segment (into the channel buffers above it). Reads are plain loads; every
// store tests the memory watch first, so no write reaches the segment
// without it.
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>
#include "platform/memory_watch.h"

namespace zrk {

class PC;

class Workspace {
 public:
  // The PC's workspace segment under its memory watch.
  explicit Workspace(PC& pc);
  // A 64 KB buffer outside a PC (a copy being checked).
  Workspace(uint8_t* base, MemoryWatch& watch) : bytes_(base), watch_(&watch) {}

  // One writable byte.
  class Byte {
   public:
    Byte(const Workspace& w, uint16_t a) : w_(w), a_(a) {}
    operator uint8_t() const { return w_.bytes_[a_]; }
    Byte& operator=(uint8_t v) { w_.store(a_, v); return *this; }
    Byte& operator=(const Byte& other) { return *this = uint8_t(other); }
    Byte& operator+=(int v) { return *this = uint8_t(*this + v); }
    Byte& operator-=(int v) { return *this = uint8_t(*this - v); }
    Byte& operator|=(int v) { return *this = uint8_t(*this | v); }
    Byte& operator&=(int v) { return *this = uint8_t(*this & v); }
    Byte& operator^=(int v) { return *this = uint8_t(*this ^ v); }
    Byte& operator++() { return *this += 1; }
    Byte& operator--() { return *this -= 1; }
    uint8_t operator++(int) { uint8_t v = *this; *this += 1; return v; }
    uint8_t operator--(int) { uint8_t v = *this; *this -= 1; return v; }

   private:
    const Workspace& w_;
    uint16_t a_;
  };

  uint8_t operator[](uint16_t a) const { return bytes_[a]; }
  Byte operator[](uint16_t a) { return Byte(*this, a); }
  // The segment's first byte, for reading ranges the caller has checked
  // against the segment's end.
  const uint8_t* data() const { return bytes_; }

  void store(uint16_t a, uint8_t v) const {
    watch_->store(a, bytes_[a], v);
    bytes_[a] = v;
  }
  // Single stores of 2 and 4 bytes that do not wrap (a <= &FFFE, &FFFC).
  [[gnu::always_inline]] void store16(uint16_t a, uint16_t v) const {
    watch_->store16(a, bytes_ + a, v);
    std::memcpy(bytes_ + a, &v, 2);
  }
  [[gnu::always_inline]] void store32(uint16_t a, uint32_t v) const {
    uint32_t m;
    std::memcpy(&m, watch_->marks() + a, 4);
    if (m || watch_->logging()) [[unlikely]] changing_to(a, v, 4);
    std::memcpy(bytes_ + a, &v, 4);
  }
  // The low 5 bytes of v at a (a <= &FFFB): a real's memory form.
  [[gnu::always_inline]] void store40(uint16_t a, uint64_t v) const {
    uint32_t m;
    std::memcpy(&m, watch_->marks() + a, 4);
    if ((m | watch_->marks()[a + 4]) || watch_->logging()) [[unlikely]] changing_to(a, v, 5);
    uint8_t* const p = bytes_ + a;
    const uint32_t low = uint32_t(v);
    std::memcpy(p, &low, 4);
    p[4] = uint8_t(v >> 32);
  }
  // Stores to cells no decoded form may depend on (the statement loop's
  // own: dispatch refuses a form that marks them), without the test.
  void store_unmarked(uint16_t a, uint8_t v) const {
    if (watch_->logging()) return store(a, v);
    assert(!watch_->marked(a));
    bytes_[a] = v;
  }
  void store16_unmarked(uint16_t a, uint16_t v) const {
    if (watch_->logging()) return store16(a, v);
    assert(!watch_->marked(a) && !watch_->marked(uint16_t(a + 1)));
    std::memcpy(bytes_ + a, &v, 2);
  }
  // The low 6 bytes of v at a (2 <= a <= &FFFA: the marks from a - 2 are
  // read as one word).
  [[gnu::always_inline]] void store48(uint16_t a, uint64_t v) const {
    uint64_t m;
    std::memcpy(&m, watch_->marks() + a - 2, 8);
    if ((m >> 16) || watch_->logging()) [[unlikely]] changing_to(a, v, 6);
    uint8_t* const p = bytes_ + a;
    const uint32_t low = uint32_t(v);
    const uint16_t high = uint16_t(v >> 32);
    std::memcpy(p, &low, 4);
    std::memcpy(p + 4, &high, 2);
  }
  // Up to 16 bytes from v at a, wrapping at &FFFF (its first and last
  // bytes' blocks hold all of them).
  void store_small(uint16_t a, const uint8_t* v, uint32_t n) const {
    if (a <= 0x10000 - n && !watch_->block_marked(a) && !watch_->block_marked(uint16_t(a + n - 1)) &&
        !watch_->logging()) [[likely]] {
      std::memcpy(bytes_ + a, v, n);
      return;
    }
    store_each(a, v, n);
  }
  // The n bytes at a (not wrapping) are about to be overwritten; returns
  // where to write them.
  uint8_t* overwrite(uint16_t a, uint32_t n) const {
    watch_->overwrite(a, n, bytes_ + a);
    return bytes_ + a;
  }
  // Copies n bytes into [a, a + n) (not wrapping).
  void write(uint16_t a, const void* from, uint32_t n) const {
    // A string's worth lies in at most two pages.
    if (n > 0x100 || watch_->page_marked(a) || watch_->page_marked(uint16_t(a + n - 1)) ||
        watch_->logging())
      changing(a, from, n);
    if (n <= 16) return move_small(bytes_ + a, static_cast<const uint8_t*>(from), n);
    std::memmove(bytes_ + a, from, n);
  }
  MemoryWatch& watch() const { return *watch_; }
#ifdef ZRK_CHECK_DECODED
  // The checking build puts bytes back as they were before a logged run.
  void undo(uint16_t a, uint8_t old) const { bytes_[a] = old; }
#endif

 private:
  // memmove of at most 16 bytes: both ends are read before either is written.
  [[gnu::always_inline]] static void move_small(uint8_t* to, const uint8_t* from, uint32_t n) {
    if (n >= 8) return move_ends<uint64_t>(to, from, n);
    if (n >= 4) return move_ends<uint32_t>(to, from, n);
    if (n >= 2) return move_ends<uint16_t>(to, from, n);
    if (n == 1) *to = *from;
  }
  template <typename Word>
  [[gnu::always_inline]] static void move_ends(uint8_t* to, const uint8_t* from, uint32_t n) {
    Word first, last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + n - sizeof last, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + n - sizeof last, &last, sizeof last);
  }
  [[gnu::noinline]] void store_each(uint16_t a, const uint8_t* v, uint32_t n) const {
    for (uint32_t i = 0; i < n; ++i) store(uint16_t(a + i), v[i]);
  }
  // Before the bytes at a (not wrapping) become the n bytes at v: a change
  // to a marked byte drops the decoded forms.
  [[gnu::noinline]] void changing(uint16_t a, const void* v, uint32_t n) const {
    if (!watch_->any_marked_flat(a, n) && !watch_->logging()) [[likely]] return;
    const uint8_t* p = static_cast<const uint8_t*>(v);
    for (uint32_t i = 0; i < n; ++i) watch_->store(uint16_t(a + i), bytes_[uint16_t(a + i)], p[i]);
  }
  // The same for the low n bytes of v, passed in a register.
  [[gnu::noinline]] void changing_to(uint16_t a, uint64_t v, uint32_t n) const { changing(a, &v, n); }

  uint8_t* bytes_;
  MemoryWatch* watch_;
};

}  // namespace zrk
