// The statement loop's way into the decoded forms: a statement is read from
// the text the first time it runs, decoded the second time, and run from its
// decoded form from then on.
#include "core/install.h"
#include "core/interp.h"
#include "core/loop.h"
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

int run_decoded(Interp& in) {
  Store& store = *static_cast<Store*>(in.decoded);
  const decoded::Statement* form = store.form(in.ptr);
  if (form == nullptr) [[unlikely]] {
    form = decode(in, store, in.ptr);
    if (form == nullptr) return -1;
  }
#ifndef ZRK_CHECK_DECODED
  if (form->kind == decoded::StatementKind::EndOfLine) {  // the commonest: nothing to keep
    in.ptr = form->end;
    return kNextLine;
  }
#endif
  Running running(store);
#ifdef ZRK_CHECK_DECODED
  // A FN call would run twice; its body's statements are checked instead.
  if (!form->callout) return decoded::run_checked(in, store, *form);
#endif
  return decoded::run_statement(in, store, *form);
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
