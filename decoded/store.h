// Where the decoded forms live: one slot per workspace address (the start of
// a statement) and an arena for the nodes, bounded; the memory watch drops
// them all at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "decoded/forms.h"

namespace zrk {
class MemoryWatch;
}

namespace zrk::decoded {

class Store {
 public:
  explicit Store(MemoryWatch& watch, size_t arena_bytes = kDefaultArena);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  static constexpr size_t kDefaultArena = 4u << 20;

  // What is known of the statement at an address.
  enum State : uint8_t { Unseen, SeenOnce, General, Decoded };
  State state(uint16_t at) const { return State(state_[at]); }
  // The statement's form, or null.
  const Statement* form(uint16_t at) const { return forms_[at]; }
  // Every slot's form, by address; the array stays while the store lives.
  const Statement* const* forms() const { return forms_.get(); }
  void set_general(uint16_t at) {
    any_ = true;
    state_[at] = General;
  }
  void set_seen(uint16_t at) {
    any_ = true;
    state_[at] = SeenOnce;
  }
  // A name not found yet may be created later: a few more tries.
  void retry_later(uint16_t at);
  void set_form(uint16_t at, const Statement* s);

  // Arena allocation while decoding; nullptr when full.
  void* allocate(size_t bytes);
  size_t mark() const { return used_; }
  void release_to(size_t mark) { used_ = mark; }
  size_t bytes_used() const { return used_; }
  size_t peak_bytes() const { return peak_; }

  // A form is running: its nodes stay while it runs, even across a drop.
  void enter() { ++active_; }
  void leave() {
    if (--active_ == 0 && stale_) reset();
  }
  // The watch dropped the forms.
  void drop();
  // The arena is full: every form is dropped and built again as it runs.
  void full();
  MemoryWatch& watch() const { return watch_; }

  // The current run of decoded code has handed over to the general path
  // (the text changed under it, or a FN gave a value of the other type).
  bool general = false;

 private:
  void reset();

  MemoryWatch& watch_;
  std::unique_ptr<uint8_t[]> state_;
  std::unique_ptr<const Statement*[]> forms_;
  std::vector<uint16_t> decoded_at_;  // the slots forms_ has set
  std::unique_ptr<uint8_t[]> tries_;
  std::unique_ptr<uint8_t[]> arena_;
  size_t capacity_;
  size_t used_ = 0;
  size_t peak_ = 0;
  int active_ = 0;
  bool stale_ = false;  // dropped while a form was running: the arena is reset later
  bool any_ = false;    // some slot is set
};

}  // namespace zrk::decoded
