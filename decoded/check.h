// The checking build: a decoded statement that calls no FN is run twice,
// from its form and from its text, with the workspace put back in between;
// any difference in the stores (addresses, values, order), the pointers, the
// result or the error aborts the run.
#pragma once

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

class Store;
struct Statement;

// Returns how the loop goes on, as the text path decided it.
int run_checked(Interp& in, Store& store, const Statement& s);

}  // namespace zrk::decoded
