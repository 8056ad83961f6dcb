/*
 * Works in two passes over the image: the first maps old numbers to new and can still refuse, the
 * second rewrites references and line headers in place, so no line changes length.
 */
#include "prompt/renumber.h"

#include <map>

#include "core/program.h"
#include "core/tokens.h"
#include "prompt/listing.h"

namespace zrk {

bool renumber_program(std::vector<uint8_t>& image, uint16_t start, uint16_t step,
                      std::vector<MissingLine>& missing) {
  std::map<uint16_t, uint16_t> renamed;  // old number -> new (the first line of a number)
  uint32_t next = start;
  for (size_t p = 0; image[p] != 0; p += image[p]) {
    // Tested before the image is touched; next is 32 bits wide, so 65530 + 10 gives 65540 here
    // instead of wrapping to 4.
    if (next > 0xFFFF) return false;
    renamed.emplace(uint16_t(image[p + 1] | image[p + 2] << 8), uint16_t(next));
    next += step;
  }
  next = start;
  for (size_t p = 0; image[p] != 0; p += image[p], next += step) {
    uint8_t* line = &image[p];
    const size_t end = line[0] - 1u;
    TextScan scan;
    for (size_t i = 3; i < end; ++i) {
      if (!scan.code(line[i]) || line[i] != tok::kLineNumber || i + 3 >= end) continue;
      const uint16_t target = decode_line_number(line + i + 1);
      const auto found = renamed.find(target);
      if (found != renamed.end()) encode_line_number(found->second, line + i);
      else missing.push_back({uint16_t(next), target});
      // Steps over the token's three number bytes, which TextScan must not be fed.
      i += 3;
    }
    line[1] = uint8_t(next);
    line[2] = uint8_t(next >> 8);
  }
  return true;
}

}  // namespace zrk
