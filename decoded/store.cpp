/*
 * Keeps a state, a form pointer and a try count for each 16-bit address, with nodes bump-allocated
 * from one arena. The constructor registers drop() with the memory watch, and drop() clears the
 * slots. The arena restarts at once if no form is running; otherwise stale_ defers that until the
 * outermost leave() calls reset().
 */
#include "decoded/store.h"

#include <cstring>

#include "platform/memory_watch.h"

namespace zrk::decoded {

namespace {

constexpr size_t kSlots = 0x10000;
constexpr uint8_t kTries = 4;

}  // namespace

Store::Store(MemoryWatch& watch, size_t arena_bytes)
    : watch_(watch),
      state_(new uint8_t[kSlots]()),
      forms_(new const Statement*[kSlots]()),
      tries_(new uint8_t[kSlots]()),
      arena_(new uint8_t[arena_bytes]),
      capacity_(arena_bytes) {
  watch_.set_drop_listener([](void* self) { static_cast<Store*>(self)->drop(); }, this);
}

Store::~Store() { watch_.set_drop_listener(nullptr, nullptr); }

void Store::retry_later(uint16_t at) {
  any_ = true;
  // Since the last drop, the first three calls leave the slot Unseen and the fourth makes it
  // General.
  state_[at] = ++tries_[at] >= kTries ? General : Unseen;
}

void Store::set_form(uint16_t at, const Statement* s) {
  any_ = true;
  forms_[at] = s;
  decoded_at_.push_back(at);
  state_[at] = Decoded;
}

void* Store::allocate(size_t bytes) {
  // Rounded up to 16: with used_ at 20 the block starts at 32. A refusal leaves used_ as it was.
  const size_t start = (used_ + 15) & ~size_t(15);
  if (start + bytes > capacity_) return nullptr;
  used_ = start + bytes;
  if (used_ > peak_) peak_ = used_;
  return arena_.get() + start;
}

void Store::drop() {
  if (any_) {
    std::memset(state_.get(), 0, kSlots);
    std::memset(tries_.get(), 0, kSlots);
    for (uint16_t at : decoded_at_) forms_[at] = nullptr;
    decoded_at_.clear();
    any_ = false;
  }
  // The forms are unreachable now; a running one still reads its nodes.
  if (active_ == 0) used_ = 0;
  else stale_ = true;
}

void Store::full() {
  if (active_ == 0) watch_.drop_all();
  else stale_ = true;
}

void Store::reset() {
  stale_ = false;
  watch_.drop_all();  // forms built since the drop go too, with their marks
}

}  // namespace zrk::decoded
