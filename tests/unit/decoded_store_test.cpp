/*
 * Checks when the store of decoded forms reuses its fixed arena: straight after full(), but only
 * after leave() when a watched write drops the forms mid-run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "decoded/store.h"
#include "core/workspace.h"
#include "platform/pc.h"

namespace zrk::decoded {
namespace {

TEST(DecodedStore, AFullArenaDropsEveryFormAndBuildsAgain) {
  auto pc = std::make_unique<PC>();
  Store store(pc->watch, 1024);
  static const Statement form{};
  store.set_form(0x900, &form);
  EXPECT_NE(store.allocate(1000), nullptr);
  // 1000 + 100 bytes exceed the arena's 1024, so this must fail.
  EXPECT_EQ(store.allocate(100), nullptr);
  store.full();
  EXPECT_EQ(store.form(0x900), nullptr);
  EXPECT_NE(store.allocate(1000), nullptr);
}

TEST(DecodedStore, ARunningFormKeepsItsNodesAcrossADrop) {
  auto pc = std::make_unique<PC>();
  Store store(pc->watch, 1024);
  void* nodes = store.allocate(500);
  static const Statement form{};
  store.set_form(0x900, &form);
  // The drop depends on this mark: the write below must hit a watched cell.
  pc->watch.mark(0x10);
  store.enter();
  Workspace(*pc).store(0x10, 1);  // drops the forms while one runs
  EXPECT_EQ(store.form(0x900), nullptr);
  // 500 + 500 fits in 1024, so this succeeds without a reset.
  EXPECT_NE(store.allocate(500), nodes);  // the running form's bytes are not reused
  store.leave();
  EXPECT_EQ(store.allocate(500), nodes);  // reset once nothing runs
}

}  // namespace
}  // namespace zrk::decoded
