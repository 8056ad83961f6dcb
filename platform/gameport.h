// Game port 201h with nothing attached: buttons up, the axis one-shots
// never time out, so every read gives FFh.
#pragma once
#include <cstdint>

namespace zrk {

class GamePort {
 public:
  static bool is_port(uint16_t port) { return port == 0x201; }
  void out8(uint16_t, uint8_t) {}
  uint8_t in8(uint16_t) const { return 0xFF; }
};

}  // namespace zrk
