// The 8086 interpreter over the PC's memory bus.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Cpu {
 public:
  explicit Cpu(PC& pc) : pc_(pc) {}

 private:
  PC& pc_;
};

}  // namespace zrk
