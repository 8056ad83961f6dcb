// The statement loop's way into the decoded forms: a statement is read from
// the text the first time it runs, decoded the second time, and run from its
// decoded form from then on.
#include "core/install.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/statement_start.h"
#include "decoded/forms.h"
#include "decoded/check.h"
#include "decoded/decode.h"
#include "decoded/run.h"
#include "decoded/store.h"
#include "platform/fast_paths.h"
#include "platform/memory_watch.h"
#include "platform/pc.h"

namespace zrk {

namespace {

using decoded::Store;

// Keeps a form's nodes while it runs.
struct Running {
  explicit Running(Store& s) : store(s) { store.enter(); }
  ~Running() { store.leave(); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  Store& store;
};

// Reads the statement at `at` into its form when it is time to.
[[gnu::noinline]] const decoded::Statement* decode(Interp& in, Store& store, uint16_t at) {
  switch (store.state(at)) {
    case Store::Decoded: break;
    case Store::General: return nullptr;
    case Store::Unseen: store.set_seen(at); return nullptr;
    case Store::SeenOnce:
      switch (decoded::decode_statement(in, store, at)) {
        case decoded::DecodeResult::Done: break;
        case decoded::DecodeResult::Cannot: store.set_general(at); return nullptr;
        case decoded::DecodeResult::NotYet: store.retry_later(at); return nullptr;
        case decoded::DecodeResult::Full: store.full(); return nullptr;
      }
      break;
  }
  return store.form(at);
}

#ifdef ZRK_CHECK_DECODED
constexpr bool kChecking = true;
#else
constexpr bool kChecking = false;
#endif

// The form of the statement at in.ptr, or null: from the text.
inline const decoded::Statement* form_at(Interp& in, Store& store) {
  const decoded::Statement* form = store.form(in.ptr);
  if (form == nullptr) [[unlikely]] return decode(in, store, in.ptr);
  return form;
}

inline int run_form(Interp& in, Store& store, const decoded::Statement& form) {
#ifdef ZRK_CHECK_DECODED
  // A FN call would run twice; its body's statements are checked instead.
  if (!form.callout) return decoded::run_checked(in, store, form);
#endif
  return decoded::run_statement(in, store, form);
}

// From the statement at in.ptr, whose start the loop has made, form after
// form with each statement's start made here as the loop makes it. Returns
// at a statement without a form (its start made: it is read from the text),
// when a function returns, or when the watch has dropped the forms.
int run_decoded(Interp& in) {
  Store& store = *static_cast<Store*>(in.decoded);
  const decoded::Statement* form = form_at(in, store);
  if (form == nullptr) return -1;
  const MemoryWatch& watch = store.watch();
  const uint32_t drops = watch.drops();
  Running running(store);
  for (;;) {
    if (form->kind == decoded::StatementKind::EndOfLine && !kChecking) {
      in.ptr = form->end;
      begin_line(in);
    } else {
      const int next = run_form(in, store, *form);
      if (next == kFunctionReturned) return next;
      if (next == kNextLine) begin_line(in);
    }
    begin_statement(in);
    // The forms dropped: the general loop reads the statement and comes back.
    if (watch.drops() != drops) [[unlikely]] return -1;
    form = form_at(in, store);
    if (form == nullptr) return -1;
  }
}

}  // namespace

void install_decoded(Interp& in) {
  if (!kFastPaths) return;  // every statement from its text
  if (in.free_decoded != nullptr) in.free_decoded(in.decoded);
  in.decoded = new Store(in.pc.watch);
  in.free_decoded = [](void* store) { delete static_cast<Store*>(store); };
  in.run_decoded = run_decoded;
}

}  // namespace zrk
