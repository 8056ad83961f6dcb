#include <cstring>

#include "core/interp.h"
#include "core/workspace_map.h"
#include "input/keys.h"

namespace zrk {

namespace {

constexpr int kKeys = 24;
constexpr int kAreaSize = 256;

// Offset of each entry's length byte; false when the walk leaves the area.
bool walk_entries(const uint8_t* area, int offsets[kKeys + 1]) {
  int p = 0;
  for (int k = 0; k < kKeys; ++k) {
    if (p >= kAreaSize) return false;
    offsets[k] = p;
    p += 1 + area[p];
  }
  if (p > kAreaSize) return false;
  offsets[kKeys] = p;
  return true;
}

}  // namespace

int define_function_key(Interp& in, uint8_t key, const uint8_t* text, int length) {
  uint8_t* area = in.ws + cell::fkey_area;
  int offsets[kKeys + 1];
  if (!walk_entries(area, offsets)) {
    std::memset(area, 0, kKeys);
    walk_entries(area, offsets);
  }
  // Keep the texts of the later keys, then rebuild behind the new text.
  uint8_t later[kAreaSize];
  int later_start = offsets[key] + 1 + area[offsets[key]];
  int later_length = offsets[kKeys] - later_start;
  std::memcpy(later, area + later_start, size_t(later_length));
  int room = kAreaSize - offsets[key] - 1 - later_length;
  int stored = length < room ? length : room;
  std::memcpy(area + offsets[key] + 1, text, size_t(stored));
  area[offsets[key]] = uint8_t(stored);
  std::memcpy(area + offsets[key] + 1 + stored, later, size_t(later_length));
  return stored;
}

}  // namespace zrk
