/*
 * Renders the screen without its cursor, hashes the pixels together with the mode number, and
 * compares hash and character count with those kept from the last call.
 */
#include "platform/screen_watch.h"

#include "platform/pc.h"

namespace zrk {

namespace {

uint64_t fingerprint(const std::vector<uint32_t>& pixels, uint8_t mode) {
  // The mode seeds the hash, so equal pixels in another mode still differ.
  uint64_t h = 0xCBF29CE484222325ull ^ mode;
  for (uint32_t p : pixels) h = (h ^ p) * 0x100000001B3ull;
  return h;
}

}  // namespace

bool ScreenWatch::changed() {
  const VideoMode& m = pc_.video.mode();
  pixels_.resize(size_t(m.width) * m.height);
  pc_.video.render(pixels_.data(), false);
  const uint64_t picture = fingerprint(pixels_, m.number);
  const uint64_t characters = pc_.transcript.count();
  const bool changed = !seen_ || picture != picture_ || characters != characters_;
  seen_ = true;
  picture_ = picture;
  characters_ = characters;
  return changed;
}

}  // namespace zrk
