// Video speed: frames rendered per second (what the window can show at
// most), bytes per second through the EGA registers, and BIOS characters
// per second in a graphics mode.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/pc.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  using namespace zrk;
  auto pc = std::make_unique<PC>();
  for (uint8_t mode : {0x03, 0x04, 0x10, 0x12}) {
    pc->video_bios.set_mode(mode);
    const VideoMode& m = pc->video.mode();
    // The buffer is sized after set_mode, from the mode now in force, because width and height
    // differ between the modes.
    std::vector<uint32_t> pixels(size_t(m.width) * m.height);
    int frames = 0;
    auto start = std::chrono::steady_clock::now();
    // The clock is read once per frame, so a run overshoots the half second a little. The rate is
    // therefore divided by the time really elapsed, not by 0.5.
    while (seconds_since(start) < 0.5) {
      pc->video.render(pixels.data(), true);
      ++frames;
    }
    std::printf("render mode %02Xh (%dx%d): %.0f frames/s\n", mode, m.width, m.height,
                frames / seconds_since(start));
  }

  // Mode 10h has 640 x 350 pixels at eight per byte address, so a full screen is 80 * 350 = 28000
  // addresses, the range walked below.
  pc->video_bios.set_mode(0x10);
  uint64_t bytes = 0;
  auto start = std::chrono::steady_clock::now();
  while (seconds_since(start) < 0.5) {
    // The drawing engine's OR/XOR pixel write: read (latches), write; twice.
    for (uint32_t a = 0; a < 28000; ++a) {
      (void)pc->read8(0xA0000 + a);
      pc->write8(0xA0000 + a, 0xFF);
    }
    // A read and write pair counts as one byte, so the number of bus accesses is twice the printed
    // figure.
    bytes += 28000;
  }
  std::printf("EGA latch read + write through the registers: %.1f M bytes/s\n",
              bytes / seconds_since(start) / 1e6);

  uint64_t chars = 0;
  start = std::chrono::steady_clock::now();
  while (seconds_since(start) < 0.5) {
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        // The cursor is set for each cell, so its cost is part of the measured rate.
        pc->video_bios.set_cursor(0, uint8_t(row), uint8_t(col));
        pc->video_bios.write_char_attr(0, uint8_t('A' + col % 26), 14, 1);
      }
    chars += 2000;
  }
  std::printf("BIOS characters in mode 10h: %.0f chars/s\n", chars / seconds_since(start));
  start = std::chrono::steady_clock::now();
  uint64_t reads = 0;
  while (seconds_since(start) < 0.5) {
    // Row and column advance together, so the walk repeats after 400 cells, the least common
    // multiple of 25 and 80. Those cells hold letters because the write loop above finishes whole
    // screens.
    pc->video_bios.set_cursor(0, uint8_t(reads % 25), uint8_t(reads % 80));
    (void)pc->video_bios.read_char_attr(0);
    ++reads;
  }
  std::printf("BIOS character reads (glyph matching) in mode 10h: %.0f chars/s\n",
              reads / seconds_since(start));
}
