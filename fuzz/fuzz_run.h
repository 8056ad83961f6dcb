// Fuzz inputs on the run-time: a fresh headless PC over a scratch drive,
// with the command processor off, a clock that moves only when the program
// waits, and budgets that end endless programs and runaway machine code.
// Anything that escapes the run other than its normal end aborts, so the
// fuzzer reports it as a crash.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::fuzz {

// Statements a run may start, and 64K-instruction slices its machine code
// may run, before the exit path ends it.
constexpr uint64_t kStatementBudget = 5000;
constexpr uint32_t kMachineCodeSlices = 4;

// The drive folder of this process. Beside it lies a folder the drive must
// never reach; the drive holds links to it (OUT, LEAK.ZRK).
const std::string& scratch_drive();
// Empties the drive (the links stay) and aborts if anything outside it
// changed.
void reset_scratch_drive();
void put_drive_file(const std::string& name, std::string_view bytes);

// Runs a program image (lines and end marker) from PAGE as zrk run does.
void run_image(const std::vector<uint8_t>& program, uint64_t statements = kStatementBudget);
// Tokenizes listing text and runs it; false when the listing is refused.
bool run_listing(std::string_view listing, uint64_t statements = kStatementBudget);

}  // namespace zrk::fuzz
