// Running decoded statements.
#pragma once
#include <cstdint>

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

class Store;
struct Statement;

// Runs the statement as the handler would from its text; says how the
// statement loop goes on (StatementEnd, core/loop.h).
int run_statement(Interp& in, Store& store, const Statement& s);

}  // namespace zrk::decoded
