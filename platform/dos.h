// DOS services over a host folder: files, directories, handles.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Dos {
 public:
  explicit Dos(PC& pc) : pc_(pc) {}

 private:
  PC& pc_;
};

}  // namespace zrk
