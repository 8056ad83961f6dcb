// The listing loader and tokenizer on arbitrary bytes, and the lister and
// the tokenizer again on what they accept. (The second pass may refuse: a
// keyword abbreviated before letters, "RE.copy", lists as "RETURNcopy",
// which reads as a name, and such lines can grow past a line's length.)
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "prompt/listing.h"
#include "tools/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  ListingResult r = tokenize_listing(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r.error.empty()) return 0;
  tokenize_listing(list_program(r.program.data(), r.program.size()));
  std::vector<uint8_t> checked;
  if (!as_tokenized_program(r.program, checked) || checked != r.program) {
    std::fprintf(stderr, "a tokenized listing is not a well-formed program store\n");
    std::abort();
  }
  return 0;
}
