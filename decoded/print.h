// Decoded PRINT: the items as the statement prints them from the text.
#pragma once

namespace zrk::decoded {

struct Run;
struct Statement;

// Returns how the statement loop goes on (StatementEnd).
int run_print(Run& r, const Statement& s);

}  // namespace zrk::decoded
