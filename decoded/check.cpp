/*
 * Logs the workspace writes of a statement's decoded run, undoes them, logs the run from the text
 * and compares the two outcomes. The text run comes last, so its writes, its result and its error
 * are the ones that stand.
 */
#include "decoded/check.h"

#ifdef ZRK_CHECK_DECODED

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/program.h"
#include "core/workspace_map.h"
#include "decoded/forms.h"
#include "decoded/run.h"
#include "decoded/store.h"
#include "platform/memory_watch.h"

namespace zrk::decoded {

namespace {

using Log = std::vector<MemoryWatch::Write>;

struct Outcome {
  int next = 0;
  int error = -1;  // the error raised, or -1
  std::optional<BasicError> raised;
  uint16_t ptr = 0, sp = 0;
  Value result{};
  Log stores;
};

// A BASIC error is part of the outcome, so it is kept for comparing. Other exceptions pass
// through, but the watch is detached first because its log dies with o.
template <typename F>
Outcome logged(Interp& in, F run) {
  Outcome o;
  MemoryWatch& watch = in.ws.watch();
  watch.log_to(&o.stores);
  try {
    o.next = run();
  } catch (const BasicError& e) {
    o.error = e.number;
    o.raised = e;
  } catch (...) {
    watch.log_to(nullptr);
    throw;
  }
  watch.log_to(nullptr);
  // A write logged without its value gets what the cell holds after the run, which is the later
  // value if the cell was written again.
  for (MemoryWatch::Write& w : o.stores)
    if (w.unknown) w.value = in.ws[w.addr];
  o.ptr = in.ptr;
  o.sp = in.sp;
  o.result = in.fn_result;
  return o;
}

bool same_value(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  if (a.is_int()) return a.integer == b.integer;
  // Strings are compared by place and length; writes to their bytes are compared as stores.
  if (a.is_string()) return a.str_addr == b.str_addr && a.str_len == b.str_len;
  return a.real.mantissa == b.real.mantissa && a.real.exponent == b.real.exponent &&
         a.real.negative == b.real.negative;
}

[[noreturn]] void differ(Interp& in, uint16_t at, const char* what) {
  std::fprintf(stderr, "decoded statement at &%04X (line %u) differs from its text: %s\n", at,
               unsigned(line_number_at(in, at)), what);
  std::abort();
}

void compare(Interp& in, uint16_t at, const Outcome& d, const Outcome& t) {
  if (d.error != t.error) differ(in, at, "error");
  // After an error only its number and the stores have to agree.
  if (d.error < 0) {
    if (d.next != t.next) differ(in, at, "where the loop goes on");
    if (d.ptr != t.ptr) differ(in, at, "program pointer");
    if (d.sp != t.sp) differ(in, at, "stack pointer");
    if (d.next == kFunctionReturned && !same_value(d.result, t.result)) differ(in, at, "FN result");
  }
  if (d.stores.size() != t.stores.size()) differ(in, at, "number of stores");
  for (size_t i = 0; i < d.stores.size(); ++i)
    if (d.stores[i].addr != t.stores[i].addr || d.stores[i].value != t.stores[i].value)
      differ(in, at, "a store");
}

}  // namespace

int run_checked(Interp& in, Store& store, const Statement& s) {
  const uint16_t at = in.ptr, sp = in.sp;
  const Value result = in.fn_result;
  const Outcome decoded = logged(in, [&] { return run_statement(in, store, s); });
  // Backwards, so that a cell written twice ends with its first old value: 5 to 6 to 7 goes back
  // to 6, then to 5.
  for (auto w = decoded.stores.rbegin(); w != decoded.stores.rend(); ++w) in.ws.undo(w->addr, w->old);
  // These three are not workspace cells, so undoing the stores leaves them changed.
  in.ptr = at;
  in.sp = sp;
  in.fn_result = result;
  const Outcome text = logged(in, [&] { return statement_from_text(in); });
  compare(in, at, decoded, text);
  // Thrown only after the comparison, so the caller meets the error once, as from a single run.
  if (text.raised) throw *text.raised;
  return text.next;
}

}  // namespace zrk::decoded

#endif
