#include "input/function_keys.h"

#include <cstring>

#include "core/interp.h"
#include "core/workspace_map.h"

namespace zrk {

namespace {

constexpr int kAreaSize = 256;

// Offset of each entry's length byte, and the end of the last text; false
// when the walk leaves the area.
bool walk_entries(const uint8_t* area, int offsets[kFunctionKeys + 1]) {
  int p = 0;
  for (int k = 0; k < kFunctionKeys; ++k) {
    if (p >= kAreaSize) return false;
    offsets[k] = p;
    p += 1 + area[p];
  }
  if (p > kAreaSize) return false;
  offsets[kFunctionKeys] = p;
  return true;
}

}  // namespace

bool function_key_text(const Interp& in, int key, uint16_t& text, uint8_t& length) {
  int offsets[kFunctionKeys + 1];
  const uint8_t* area = in.ws.data() + cell::fkey_area;
  if (!walk_entries(area, offsets)) return false;
  text = uint16_t(cell::fkey_area + offsets[key] + 1);
  length = area[offsets[key]];
  return true;
}

int define_function_key(Interp& in, uint8_t key, const uint8_t* text, int length) {
  uint8_t* area = in.ws.overwrite(cell::fkey_area, 0x100);
  int offsets[kFunctionKeys + 1];
  if (!walk_entries(area, offsets)) {
    std::memset(area, 0, kFunctionKeys);
    walk_entries(area, offsets);
  }
  // Keep the texts of the later keys, then rebuild behind the new text.
  uint8_t later[kAreaSize];
  int later_start = offsets[key] + 1 + area[offsets[key]];
  int later_length = offsets[kFunctionKeys] - later_start;
  std::memcpy(later, area + later_start, size_t(later_length));
  int room = kAreaSize - offsets[key] - 1 - later_length;
  int stored = length < room ? length : room;
  std::memmove(area + offsets[key] + 1, text, size_t(stored));
  area[offsets[key]] = uint8_t(stored);
  std::memcpy(area + offsets[key] + 1 + stored, later, size_t(later_length));
  return stored;
}

}  // namespace zrk
