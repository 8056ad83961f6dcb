// Editing the program store at PAGE from the prompt. Every edit leaves the
// lines in order with their end marker, sets TOP and clears the variables
// as RUN does; an edit that does not fit raises "No room" and changes
// nothing.
#pragma once
#include <cstdint>
#include <vector>

namespace zrk {

struct Interp;

// Room kept free between the program (or the heap) and the control stack.
constexpr uint32_t kStackMargin = 512;

// The lines from PAGE and the end marker (TOP - PAGE bytes). A store that
// is not well formed raises "Bad program".
std::vector<uint8_t> program_image(Interp& in);

// Replaces the store with image (lines, then &00 &FF &FF).
void set_program_image(Interp& in, const std::vector<uint8_t>& image);

// The program line at line (length byte first) replaces the line with its
// number, or goes in before the first line with a higher number.
void put_program_line(Interp& in, const uint8_t* line);

// Removes the lines numbered from to to (both included); returns how many.
int delete_program_lines(Interp& in, uint16_t from, uint16_t to);

// Raises error 0 with the message "Bad program".
[[noreturn]] void raise_bad_program();

}  // namespace zrk
