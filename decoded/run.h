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

// Runs form after form from `form`, the statement at in.ptr, whose start
// the statement loop has made; makes each later statement's start itself.
// Returns -1 at a statement (its start made) to be read from the text or
// when the watch has dropped the forms, kFunctionReturned when a function
// has returned.
int run_forms(Interp& in, Store& store, const Statement* form);
// The same with the room base known: kRoomForCode where the native stack
// has room for code, as a sure call has just found.
constexpr uint32_t kRoomForCode = 512;
int run_forms(Interp& in, Store& store, const Statement* form, uint32_t room);

// The statement at in.ptr, its start made, and the ones after it from their
// forms (run_forms); -1 when it is to be read from the text.
int run_decoded_at(Interp& in);

// The form of the statement at `at`, read from the text when it is due
// (the second time it runs), or null: it runs from the text.
const Statement* form_when_due(Interp& in, Store& store, uint16_t at);

}  // namespace zrk::decoded
