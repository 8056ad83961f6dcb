// zrk list and CHAIN on arbitrary tokenized files.
#include <string_view>
#include <vector>

#include "fuzz/fuzz_run.h"
#include "prompt/listing.h"
#include "tools/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  std::vector<uint8_t> bytes(data, data + size), program;
  // The lister takes the raw bytes first, whether or not they form a program, and then the program
  // store if one is recognised.
  list_program(bytes.data(), bytes.size());
  if (as_tokenized_program(bytes, program)) list_program(program.data(), program.size());
  fuzz::reset_scratch_drive();
  fuzz::put_drive_file("NEXT.ZRK", std::string_view(reinterpret_cast<const char*>(data), size));
  // The error handler ends the program when CHAIN refuses the file.
  fuzz::run_listing("10 ON ERROR PRINT ERR:END\n20 CHAIN \"NEXT\"\n");
  return 0;
}
