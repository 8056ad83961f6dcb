// The statement loop's way into the decoded forms: a statement is read from
// the text the first time it runs, decoded the second time, and run from its
// decoded form from then on.
#include "core/install.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/statement_start.h"
#include "core/workspace_map.h"
#include "decoded/forms.h"
#include "decoded/decode.h"
#include "decoded/run.h"
#include "decoded/store.h"
#include "platform/fast_paths.h"
#include "platform/memory_watch.h"
#include "platform/pc.h"

namespace zrk {

namespace {

using decoded::Store;

bool marks_statement_start(const MemoryWatch& watch) {
  return watch.marked(cell::stmt_ptr) || watch.marked(cell::stmt_ptr + 1) ||
         watch.marked(cell::escape_poll_count);
}

// Keeps a form's nodes while it runs.
struct Running {
  explicit Running(Store& s) : store(s) { store.enter(); }
  ~Running() { store.leave(); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  Store& store;
};

int run_decoded(Interp& in) { return decoded::run_decoded_at(in); }

}  // namespace

namespace decoded {

int run_decoded_at(Interp& in) {
  Store& store = *static_cast<Store*>(in.decoded);
  const Statement* form = store.form(in.ptr);
  if (form == nullptr) [[unlikely]] {
    form = form_when_due(in, store, in.ptr);
    if (form == nullptr) return -1;
  }
  Running running(store);
  return run_forms(in, store, form);
}

const Statement* form_when_due(Interp& in, Store& store, uint16_t at) {
  switch (store.state(at)) {
    case Store::Decoded: break;
    case Store::General: return nullptr;
    case Store::Unseen: store.set_seen(at); return nullptr;
    case Store::SeenOnce: {
      const DecodeResult result = decode_statement(in, store, at);
      if (marks_statement_start(store.watch())) {
        // The statement loop stores these cells unwatched: nothing may be read from them.
        store.watch().drop_all();
        store.set_general(at);
        return nullptr;
      }
      switch (result) {
        case DecodeResult::Done: break;
        case DecodeResult::Cannot: store.set_general(at); return nullptr;
        case DecodeResult::NotYet: store.retry_later(at); return nullptr;
        case DecodeResult::Full: store.full(); return nullptr;
      }
      break;
    }
  }
  return store.form(at);
}

}  // namespace decoded

void install_decoded(Interp& in) {
  if (!kFastPaths) return;  // every statement from its text
  if (in.free_decoded != nullptr) in.free_decoded(in.decoded);
  in.decoded = new Store(in.pc.watch);
  in.free_decoded = [](void* store) { delete static_cast<Store*>(store); };
  in.run_decoded = run_decoded;
}

}  // namespace zrk
