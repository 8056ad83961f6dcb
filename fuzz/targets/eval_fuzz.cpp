// EVAL on arbitrary strings (the first 255 bytes, read from a file).
#include <algorithm>
#include <string_view>

#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  fuzz::reset_scratch_drive();
  // Written after the reset, which would delete it. A file carries bytes, such as line ends, that
  // a quoted string in a listing could not; 255 is the longest string S$ can hold.
  fuzz::put_drive_file("E.ZRK", std::string_view(reinterpret_cast<const char*>(data), std::min<size_t>(size, 255)));
  fuzz::run_listing(
      "10 F%=OPENIN\"E\":S$=\"\"\n"
      "20 REPEAT:IF NOT EOF#F% THEN S$=S$+CHR$(BGET#F%)\n"
      "30 UNTIL EOF#F%:CLOSE#F%:A%=2:X=1.5:T$=\"AB\":DIM C% 40\n"
      "40 PRINT EVAL(S$)\n"
      "50 DEF FNf(A%)=A%+1\n");
  return 0;
}
