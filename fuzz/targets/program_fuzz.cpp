// Whole programs from the statement grammar, each with a statement budget.
#include "fuzz/fuzz_run.h"
#include "fuzz/program_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  fuzz::reset_scratch_drive();
  fuzz::put_drive_file("G.ZRK", "10 PRINT \"chained\"\n");
  fuzz::run_listing(fuzz::program_from_bytes(data, size));
  return 0;
}
