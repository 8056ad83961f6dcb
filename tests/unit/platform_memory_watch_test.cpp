#include <gtest/gtest.h>

#include <memory>

#include "platform/memory_watch.h"
#include "platform/pc.h"
#include "core/workspace.h"

namespace zrk {
namespace {

struct MemoryWatchTest : ::testing::Test {
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  MemoryWatch& watch = pc->watch;
  Workspace ws{pc->workspace(), pc->watch};
  int drops = 0;
  void SetUp() override {
    watch.set_drop_listener([](void* self) { ++static_cast<MemoryWatchTest*>(self)->drops; }, this);
  }
};

TEST_F(MemoryWatchTest, OnlyAChangeToAMarkedByteDrops) {
  ws.store(0x1000, 7);
  watch.mark(0x1000);
  ws.store(0x1001, 9);  // unmarked
  ws.store(0x1000, 7);  // the same value
  EXPECT_EQ(drops, 0);
  ws.store(0x1000, 8);
  EXPECT_EQ(drops, 1);
  // The drop forgot every mark.
  ws.store(0x1000, 9);
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(watch.marked(0x1000));
}

TEST_F(MemoryWatchTest, EveryWriteRouteTestsTheMarks) {
  struct Route {
    const char* name;
    void (*write)(MemoryWatchTest&);
  };
  const Route routes[] = {
      {"word", [](MemoryWatchTest& t) { t.ws.store16(0x2FFF, 0x1234); }},
      {"dword", [](MemoryWatchTest& t) { t.ws.store32(0x2FFD, 0x12345678); }},
      {"small", [](MemoryWatchTest& t) { const uint8_t b[6] = {1, 2, 3, 4, 5, 6}; t.ws.store_small(0x2FFB, b, 6); }},
      {"block", [](MemoryWatchTest& t) { const uint8_t b[0x200] = {1}; t.ws.write(0x2F00, b, 0x1FF); }},
      {"overwrite", [](MemoryWatchTest& t) { t.ws.overwrite(0x2E00, 0x300); }},
      {"8086 bus", [](MemoryWatchTest& t) { t.pc->write8(kWorkspaceBase + 0x3000, 0x55); }},
      {"plain memory", [](MemoryWatchTest& t) { t.pc->poke(kWorkspaceBase + 0x3000, 0x55); }},
  };
  for (const Route& r : routes) {
    drops = 0;
    ws.store(0x3000, 0xEE);
    watch.mark(0x3000);
    r.write(*this);
    EXPECT_EQ(drops, 1) << r.name;
  }
}

TEST_F(MemoryWatchTest, RangesAreTestedAcrossBlocksPagesAndTheWrap) {
  watch.mark(0xFFFE);
  EXPECT_TRUE(watch.any_marked(0xFF00, 0xFF));
  EXPECT_FALSE(watch.any_marked(0xFF00, 0xFE));
  EXPECT_TRUE(watch.any_marked(0xFFFF, 0x10000));  // wraps round to &FFFE
  EXPECT_FALSE(watch.any_marked(0xFFFF, 0xFFFF));
  watch.mark(0x0010);
  EXPECT_TRUE(watch.any_marked(0xFFFF, 0x12));
  EXPECT_FALSE(watch.any_marked(0xFFFF, 0x11));
}

TEST_F(MemoryWatchTest, OutsideTheWorkspaceIsNotWatched) {
  watch.mark(0);
  pc->write8(kWorkspaceBase - 1, 1);
  pc->write8(kWorkspaceBase + 0x10000, 1);
  EXPECT_EQ(drops, 0);
  pc->write8(kWorkspaceBase, uint8_t(pc->mem[kWorkspaceBase] + 1));
  EXPECT_EQ(drops, 1);
}

}  // namespace
}  // namespace zrk
