// The program segment prefix as DOS leaves it for the run-time: INT 20h,
// the end of the program's memory, the two file control blocks filled
// from the first two words of the command tail, and the tail.
#pragma once
#include <cstdint>
#include <string>

namespace zrk {

// Fills an unopened file control block (drive byte, 8-character name,
// 3-character extension, blank-padded, capitals, "*" as "?"s) from the
// file name at text[i] as DOS's name parse does with leading separators
// skipped; i is left after the name.
void parse_fcb_name(const std::string& text, size_t& i, uint8_t fcb[12]);

// Writes the prefix at psp (256 bytes); memory_end is the segment after the
// program's memory; tail is at most 126 characters (its CR ends the prefix).
void build_program_prefix(uint8_t* psp, uint16_t memory_end, const std::string& tail);

}  // namespace zrk
