// Video hardware: text and CGA memory, EGA/VGA planes behind the sequencer
// and graphics controller, palette and DAC registers.
#pragma once
#include <cstdint>

namespace zrk {

class PC;

class Video {
 public:
  explicit Video(PC& pc) : pc_(pc) {}
  // CPU access to the EGA window (offset from A0000h).
  uint8_t read_plane(uint32_t offset);
  void write_plane(uint32_t offset, uint8_t value);

 private:
  PC& pc_;
};

}  // namespace zrk
