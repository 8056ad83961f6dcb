// Whether anything new has been displayed since the last look: the visible
// picture (palette and mode applied) and the characters the VDU driver has
// displayed, which also catches text that scrolls into the same picture.
#pragma once
#include <cstdint>
#include <vector>

namespace zrk {

class PC;

class ScreenWatch {
 public:
  explicit ScreenWatch(PC& pc) : pc_(pc) {}
  // True when the screen differs from the previous call's (and on the first).
  bool changed();

 private:
  PC& pc_;
  std::vector<uint32_t> pixels_;
  uint64_t picture_ = 0;
  uint64_t characters_ = 0;
  bool seen_ = false;
};

}  // namespace zrk
