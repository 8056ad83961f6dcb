/*
 * Brings the machine up from zeroed memory, then sends each port access to the first device that
 * claims the port; a write that none claims is dropped.
 */
#include "platform/pc.h"

#include "platform/bios_services.h"

namespace zrk {

PC::PC()
    : cpu(*this), video(*this), video_bios(*this), keyboard(*this), mouse(*this), clock(),
      speaker(), timer(*this), dos(*this) {
  // Must come before the resets, since it would wipe the vectors and stubs that cpu.reset()
  // writes.
  std::memset(mem_, 0, sizeof mem_);
  cpu.reset();  // interrupt table and trap stubs first: the BIOS points vectors at its fonts
  keyboard.reset();
  video_bios.reset();
  timer.reset();
  install_bios_services(*this);
}

uint8_t PC::in8(uint16_t port) {
  if (Video::is_port(port)) return video.in8(port);
  if (Speaker::is_port(port)) return speaker.in8(port);
  if (GamePort::is_port(port)) return game_port.in8(port);
  return 0xFF;
}

void PC::out8(uint16_t port, uint8_t value) {
  if (Video::is_port(port)) video.out8(port, value);
  else if (Speaker::is_port(port)) speaker.out8(port, value);
  else if (GamePort::is_port(port)) game_port.out8(port, value);
}

}  // namespace zrk
