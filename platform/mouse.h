// The mouse driver (INT 33h) state.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Mouse {
 public:
  explicit Mouse(PC& pc) : pc_(pc) {}

 private:
  PC& pc_;
};

}  // namespace zrk
