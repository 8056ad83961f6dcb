// Whole BASIC programs from fuzz bytes: each byte chooses the next
// statement form or one of its operands, so a mutation of the bytes is a
// program that still parses, mostly. The forms reach assignments, string
// functions, indirection into the workspace, DIM, PROC/FN, ON ERROR,
// VDU/PLOT with extreme values, files, the built-in star commands and
// CALL/USR on bytes from the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zrk::fuzz {

// A listing ("<number> <text>" lines) made from size bytes at data.
std::string program_from_bytes(const uint8_t* data, size_t size);

}  // namespace zrk::fuzz
