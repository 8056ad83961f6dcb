// PIT channel 2 and the speaker gate (port 61h).
#pragma once
#include <cstdint>

namespace zrk {

class Speaker {
 public:
};

}  // namespace zrk
