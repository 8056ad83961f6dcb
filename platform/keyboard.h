// The BIOS keyboard: ring buffer in segment 40h, shift state, the key script.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Keyboard {
 public:
  explicit Keyboard(PC& pc) : pc_(pc) {}

 private:
  PC& pc_;
};

}  // namespace zrk
