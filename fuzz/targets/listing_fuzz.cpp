// The listing loader and tokenizer on arbitrary bytes: a listing that is
// accepted lists back to text that is accepted again. (Not always to the
// same bytes: a keyword abbreviated before letters, "RE.copy", lists as
// "RETURNcopy", which reads as a name.)
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/listing.h"
#include "tools/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  ListingResult r = tokenize_listing(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r.error.empty()) return 0;
  const std::string text = list_program(r.program.data(), r.program.size());
  ListingResult again = tokenize_listing(text);
  if (!again.error.empty()) {
    std::fprintf(stderr, "listing round trip differs: %s\n", again.error.c_str());
    std::abort();
  }
  std::vector<uint8_t> checked;
  if (!as_tokenized_program(r.program, checked) || checked != r.program) {
    std::fprintf(stderr, "a tokenized listing is not a well-formed program store\n");
    std::abort();
  }
  return 0;
}
