// The assembler on arbitrary statement text: each input line becomes a
// program line between "[" and "]", assembled in both passes.
#include <string>

#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  constexpr int kMaxLines = 16;
  std::string listing =
      "10 DIM C% 6000:ON ERROR PRINT ERR:END\n"
      "20 FOR pass%=0 TO 2 STEP 2:P%=C%\n"
      "30 [OPT pass%\n";
  std::string text;
  int lines = 0;
  for (size_t i = 0; i <= size && lines < kMaxLines; ++i) {
    if (i == size || data[i] == '\n') {
      listing += std::to_string(100 + lines) + " " + text + "\n";
      text.clear();
      ++lines;
    } else if (data[i] != '\r') {
      text += char(data[i]);
    }
  }
  listing += "900 ]\n910 NEXT\n";
  fuzz::run_listing(listing);
  return 0;
}
