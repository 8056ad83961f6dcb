// The 64 KB workspace segment. Its index is a 16-bit offset, so every
// access wraps at &FFFF as the 8086's would and none can reach past the
// segment (into the channel buffers above it).
#pragma once
#include <cstdint>

namespace zrk {

class Workspace {
 public:
  explicit Workspace(uint8_t* base) : base_(base) {}
  uint8_t& operator[](uint16_t offset) const { return base_[offset]; }
  // The segment's first byte, for copies whose range the caller has
  // checked against the segment's end.
  uint8_t* data() const { return base_; }

 private:
  uint8_t* base_;
};

}  // namespace zrk
