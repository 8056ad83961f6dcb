/*
 * Each edit copies the store out with program_image, changes the copy and hands it to
 * set_program_image, which writes it back whole. Nothing in the workspace is written until the
 * room check has passed. Lines are walked by adding the length byte until a zero one, so
 * program_image first refuses lengths that would break the walk.
 */
#include "prompt/store_edit.h"

#include <algorithm>

#include "core/errors.h"
#include "core/interp.h"
#include "core/program.h"
#include "core/stack_space.h"
#include "core/workspace_map.h"
#include "memory/variables.h"

namespace zrk {

namespace {

constexpr uint8_t kEndMarker[3] = {0x00, 0xFF, 0xFF};
constexpr uint8_t kLineOverhead = 4;  // length byte, line number, CR

uint16_t number_of(const uint8_t* line) { return uint16_t(line[1] | line[2] << 8); }

}  // namespace

void raise_bad_program() {
  static const char kBadProgram[] = "\x03program";  // fragment 3 is "Bad "
  raise_error_text(kNoRoom, kBadProgram);
}

std::vector<uint8_t> program_image(Interp& in) {
  const uint16_t page = in.word(cell::page);
  const uint16_t top = program_end(in.ws, page);
  if (top == 0 || top <= page) raise_bad_program();
  // Every line holds its header and CR (the run-time's own check lets a
  // shorter one pass).
  for (uint32_t p = page; in.ws[p] != 0; p += in.ws[p])
    if (in.ws[p] < kLineOverhead) raise_bad_program();
  std::vector<uint8_t> image(in.ws.data() + page, in.ws.data() + top);
  // The walk above tests only the zero length byte, so the two bytes after it are set in the copy.
  std::copy(std::begin(kEndMarker), std::end(kEndMarker), image.end() - 3);
  return image;
}

void set_program_image(Interp& in, const std::vector<uint8_t>& image) {
  const uint32_t page = in.word(cell::page);
  // The sum is wider than 16 bits, so a large image cannot wrap round and pass.
  if (page + image.size() + kStackMargin > stack_top(in)) raise_error(kNoRoom);
  in.ws.write(uint16_t(page), image.data(), uint32_t(image.size()));
  in.set_word(cell::top, uint16_t(page + image.size()));
  clear_variables(in);
}

void put_program_line(Interp& in, const uint8_t* line) {
  std::vector<uint8_t> image = program_image(in);
  size_t p = 0;
  while (image[p] != 0 && number_of(&image[p]) < number_of(line)) p += image[p];
  if (image[p] != 0 && number_of(&image[p]) == number_of(line))
    image.erase(image.begin() + long(p), image.begin() + long(p + image[p]));
  image.insert(image.begin() + long(p), line, line + line[0]);
  set_program_image(in, image);
}

int delete_program_lines(Interp& in, uint16_t from, uint16_t to) {
  std::vector<uint8_t> image = program_image(in);
  std::vector<uint8_t> kept;
  int removed = 0;
  for (size_t p = 0; image[p] != 0; p += image[p]) {
    const uint16_t n = number_of(&image[p]);
    if (n >= from && n <= to) ++removed;
    else kept.insert(kept.end(), &image[p], &image[p] + image[p]);
  }
  kept.insert(kept.end(), std::begin(kEndMarker), std::end(kEndMarker));
  // Written back even when no line matched, so the variables are cleared then as well.
  set_program_image(in, kept);
  return removed;
}

}  // namespace zrk
