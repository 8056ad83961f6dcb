// Start-up: the workspace cells, the command tail with its /N switch,
// memory sizing (HIMEM, buffer_segment), the routine vectors, then the
// bound program at PAGE is checked and run.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

// Longest DOS command tail (the prefix's byte at &80 counts it).
constexpr int kMaxTailLength = 127;

// Copies the DOS command tail text (length bytes, no CR) into out, ended by
// CR, applying the switch rule: leading spaces skipped; "/N" (N not 0)
// with the spaces around N is dropped and N becomes the switch value; "/"
// with no number or 0 stays, its digits and spaces are dropped, and the
// switch value becomes 0. The last "/" decides. out needs length + 1 bytes.
// Returns the switch value.
uint32_t copy_command_tail(const uint8_t* tail, int length, uint8_t* out);

// Workspace size in bytes for a switch value: N KB for 1..63, else 64 KB.
uint32_t workspace_bytes(uint32_t switch_value);

// Steps up to the program check: cells, the tail from the program segment
// prefix into the string accumulator, HIMEM and buffer_segment, vectors,
// saved interrupt vectors, PAGE. The bound program must already be at PAGE;
// a memory switch too small for it and the 512-byte margin is ignored.
void start_up(Interp& in);

// start_up, check_program, clear_variables and the run. Ends by throwing
// ExitProgram (core/loop.h).
[[noreturn]] void start_program(Interp& in);

}  // namespace zrk
