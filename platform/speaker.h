// PIT channel 2 and the speaker gate (port 61h): a square wave at
// 1,193,182 Hz / divisor while both low bits of port 61h are set.
// The audio thread reads the state through fill_samples.
#pragma once
#include <atomic>
#include <cstdint>

namespace zrk {

constexpr uint32_t kPitHz = 1193182;

class Speaker {
 public:
  static bool is_port(uint16_t port) { return port == 0x42 || port == 0x43 || port == 0x61; }
  void out8(uint16_t port, uint8_t value);
  uint8_t in8(uint16_t port);

  uint16_t divisor() const { return divisor_.load(std::memory_order_relaxed); }
  uint8_t port61() const { return port61_.load(std::memory_order_relaxed); }
  // Gate and data both on, with a divisor loaded.
  bool sounding() const;
  double frequency() const;  // Hz of the loaded divisor (0 stands for 65536)

  // Mixes count mono samples at rate Hz into out (square wave or silence).
  void fill_samples(int16_t* out, int count, int rate);

  // The BIOS bell: a tone of kBellHz for kBellMs, beside the port state.
  static constexpr int kBellHz = 896, kBellMs = 250;
  void bell() { bell_pending_.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<uint16_t> divisor_{0};
  std::atomic<uint8_t> port61_{0};
  uint8_t control_ = 0;     // last mode byte written to 43h for channel 2
  bool low_next_ = true;    // lobyte/hibyte access: next write is the low byte
  uint8_t low_byte_ = 0;
  uint8_t read_low_next_ = 1;
  std::atomic<bool> bell_pending_{false};
  double phase_ = 0;        // audio thread only
  int bell_samples_ = 0;    // audio thread only
  uint8_t refresh_toggle_ = 0;
};

}  // namespace zrk
