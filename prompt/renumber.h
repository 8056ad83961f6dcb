// RENUMBER: new line numbers for a whole program, with every line-number
// token (after GOTO, GOSUB, RESTORE, TRACE, THEN, ELSE, in ON lists)
// changed to the new number of the line it names.
#pragma once
#include <cstdint>
#include <vector>

namespace zrk {

// A line-number token that names no line; it is kept as it was.
struct MissingLine {
  uint16_t line;    // the new number of the line that holds the reference
  uint16_t target;  // the number it names
};

// Numbers the lines of image (lines, then the end marker) start, start +
// step, ... and rewrites the references. False, with image unchanged, when
// a number would pass 65535.
bool renumber_program(std::vector<uint8_t>& image, uint16_t start, uint16_t step,
                      std::vector<MissingLine>& missing);

}  // namespace zrk
