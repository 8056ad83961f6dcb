/*
 * Port writes set a divisor and a gate, and fill_samples turns them into a square wave. The two
 * sides share only atomics; relaxed order is enough because each value is used by itself. A bell
 * crosses as a flag, and its remaining length is then counted in samples on the audio side.
 */
#include "platform/speaker.h"

namespace zrk {

void Speaker::out8(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      if ((value & 0xC0) == 0x80) {  // channel 2
        if ((value & 0x30) == 0) break;  // latch command: nothing to latch here
        control_ = value;
        low_next_ = true;
        read_low_next_ = 1;
      }
      break;
    case 0x42: {
      // After mode byte B6h access is 3, low byte then high: A9h, 04h load 04A9h (1193), about
      // 1000 Hz. The divisor is stored only with the second byte, so the audio thread never plays
      // a half-loaded value.
      uint8_t access = (control_ >> 4) & 3;
      if (access == 1) {
        divisor_.store(value, std::memory_order_relaxed);
      } else if (access == 2) {
        divisor_.store(uint16_t(value << 8), std::memory_order_relaxed);
      } else if (low_next_) {
        low_byte_ = value;
        low_next_ = false;
      } else {
        divisor_.store(uint16_t(low_byte_ | value << 8), std::memory_order_relaxed);
        low_next_ = true;
      }
      break;
    }
    case 0x61:
      port61_.store(value, std::memory_order_relaxed);
      break;
    default:
      break;
  }
}

uint8_t Speaker::in8(uint16_t port) {
  switch (port) {
    case 0x42: {
      uint16_t d = divisor();
      uint8_t b = read_low_next_ ? uint8_t(d) : uint8_t(d >> 8);
      read_low_next_ ^= 1;
      return b;
    }
    case 0x61:
      // Bit 4 toggles with the memory refresh, as programs use for delays.
      refresh_toggle_ ^= 0x10;
      return uint8_t((port61() & 0x0F) | refresh_toggle_);
    default:
      return 0xFF;
  }
}

bool Speaker::sounding() const { return (port61() & 3) == 3; }

double Speaker::frequency() const {
  uint32_t d = divisor();
  if (d == 0) d = 65536;
  return double(kPitHz) / d;
}

void Speaker::fill_samples(int16_t* out, int count, int rate) {
  if (rate <= 0) return;
  // The exchange takes a request once; at 44100 Hz the bell lasts 11025 samples. A port tone takes
  // precedence, but the bell's time still runs down.
  if (bell_pending_.exchange(false, std::memory_order_relaxed)) bell_samples_ = rate * kBellMs / 1000;
  double f = 0;
  if (sounding()) f = frequency();
  else if (bell_samples_ > 0) f = kBellHz;
  if (f > rate / 2.0) f = 0;  // above what the output can carry: silence
  const double step = f / rate;
  constexpr int16_t kLevel = 6000;
  for (int i = 0; i < count; ++i) {
    out[i] = f == 0 ? 0 : (phase_ < 0.5 ? kLevel : int16_t(-kLevel));
    // The phase carries over between calls so that blocks join smoothly.
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  bell_samples_ = bell_samples_ > count ? bell_samples_ - count : 0;
}

}  // namespace zrk
