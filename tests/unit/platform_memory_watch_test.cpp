#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/cpu_bus.h"
#include "platform/memory_watch.h"
#include "platform/pc.h"
#include "core/workspace.h"

namespace zrk {
namespace {

// No store reaches the workspace past the watch: outside the 8086 core and
// Workspace, the PC's memory is read through const pointers only.
template <class Key>
concept HandedOut = requires(PC& pc) {
  pc.bus_memory(Key{});
}
|| requires(PC& pc) { pc.workspace(Key{}); };
static_assert(!HandedOut<BusAccess> && !HandedOut<WorkspaceAccess>);
static_assert(!std::is_default_constructible_v<BusAccess> &&
              !std::is_default_constructible_v<WorkspaceAccess>);
static_assert(std::is_same_v<decltype(std::declval<PC&>().memory()), const uint8_t*>);
static_assert(std::is_same_v<decltype(std::declval<Workspace&>().data()), const uint8_t*>);

struct MemoryWatchTest : ::testing::Test {
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  MemoryWatch& watch = pc->watch;
  Workspace ws{*pc};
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

// The five- and six-byte stores test their marks as words: a marked byte
// among theirs drops, one beside them (read with them) does not, and the
// bytes written are the low ones of the value.
TEST_F(MemoryWatchTest, RealAndPendingStoresTestExactlyTheirBytes) {
  struct Store {
    int size;
    void (*write)(Workspace&, uint16_t, uint64_t);
  };
  const Store stores[] = {
      {5, [](Workspace& w, uint16_t a, uint64_t v) { w.store40(a, v); }},
      {6, [](Workspace& w, uint16_t a, uint64_t v) { w.store48(a, v); }},
  };
  for (const Store& s : stores) {
    for (const uint16_t at : {uint16_t(2), uint16_t(0x4000), uint16_t(0x10000 - s.size)}) {
      for (int offset = -2; offset <= s.size; ++offset) {
        const uint16_t marked = uint16_t(at + offset);
        if (offset >= s.size && at + offset > 0xFFFF) continue;
        drops = 0;
        ws.store(marked, 0xEE);
        watch.mark(marked);
        s.write(ws, at, 0x1122334455667788ull);
        EXPECT_EQ(drops, offset >= 0 && offset < s.size ? 1 : 0)
            << s.size << " bytes at " << at << ", marked " << offset;
        for (int i = 0; i < s.size; ++i) EXPECT_EQ(ws[uint16_t(at + i)], 0x88 - 0x11 * i);
        watch.drop_all();
      }
    }
  }
}

// A word is tested with one look at both marks, except where its bytes
// fall on either side of an end of the workspace or of their segment.
TEST_F(MemoryWatchTest, WordStoresOfTheCpuTestBothBytesExactly) {
  struct Case {
    const char* name;
    uint32_t base;  // the segment's base
    uint16_t off;
    uint16_t marks[2];  // workspace offsets marked (a repeat is harmless)
    uint16_t value;     // over the bytes 11h (low) and 22h (high)
    bool drops;
  };
  constexpr uint32_t ws = kWorkspaceBase;
  const Case cases[] = {
      {"low byte changes", ws, 0x1000, {0x1000, 0x1000}, 0x2233, true},
      {"high byte changes", ws, 0x1000, {0x1001, 0x1001}, 0x2311, true},
      {"marked byte kept", ws, 0x1000, {0x1001, 0x1001}, 0x2233, false},
      {"neighbours marked", ws, 0x1000, {0x0FFF, 0x1002}, 0x3344, false},
      {"high byte wraps to offset 0", ws, 0xFFFF, {0x0000, 0x0000}, 0x2311, true},
      {"low byte at the segment end", ws, 0xFFFF, {0xFFFF, 0xFFFF}, 0x2233, true},
      {"across the workspace start", ws - 16, 0x000F, {0x0000, 0x0000}, 0x2311, true},
      {"before the workspace start", ws - 16, 0x000E, {0xFFFF, 0xFFFE}, 0x3344, false},
      {"across the workspace end", ws + 16, 0xFFEF, {0xFFFF, 0xFFFF}, 0x2233, true},
      {"past the workspace end", ws + 16, 0xFFEF, {0xFFFF, 0x0000}, 0x2311, false},
  };
  // Outside the workspace, with the stack there too: the word stored by
  // mov [bx],ax; by mov [bx],al and mov [bx+1],ah; and by push ax with
  // SS:SP just above it.
  constexpr uint16_t kCodeSegment = 0x8000, kBytes = 0x10, kPush = 0x20;
  const uint8_t word_code[] = {0x89, 0x07, 0xCB};
  const uint8_t byte_code[] = {0x88, 0x07, 0x88, 0x67, 0x01, 0xCB};
  const uint8_t push_code[] = {0x8E, 0xD2,   // mov ss, dx
                               0x89, 0xDC,   // mov sp, bx
                               0x50,         // push ax
                               0x8E, 0xD1,   // mov ss, cx
                               0x89, 0xF4,   // mov sp, si
                               0xCB};
  auto put = [&](uint16_t at, const uint8_t* bytes, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) pc->poke(kCodeSegment * 16 + at + i, bytes[i]);
  };
  put(0, word_code, sizeof word_code);
  put(kBytes, byte_code, sizeof byte_code);
  put(kPush, push_code, sizeof push_code);
  static constexpr auto run = [](MemoryWatchTest& t, const Case& c, uint16_t at) {
    Registers r;
    r.ds = uint16_t(c.base >> 4);
    r.bx = c.off;
    r.ax = c.value;
    r.ss = r.cx = kCodeSegment;
    r.sp = 0x1000;
    r.si = 0x1000 - 4;  // below the return address
    if (at == kPush) {
      r.dx = r.ds;
      r.bx = uint16_t(c.off + 2);
    }
    t.pc->cpu.call_far(kCodeSegment, at, r);
  };
  // The bus over memory of its own, watched as the PC's is.
  std::vector<uint8_t> ram(kMemorySize);
  CpuBus bus(*pc, ram.data(), false, watch, kWorkspaceBase);
  struct Route {
    const char* name;
    void (*write)(MemoryWatchTest&, CpuBus&, const Case&);
    const uint8_t* memory;
  };
  const Route routes[] = {
      {"bus", [](MemoryWatchTest&, CpuBus& b, const Case& c) { b.write16(c.base, c.off, c.value); },
       ram.data()},
      {"8086 word", [](MemoryWatchTest& t, CpuBus&, const Case& c) { run(t, c, 0); }, pc->memory()},
      {"8086 bytes", [](MemoryWatchTest& t, CpuBus&, const Case& c) { run(t, c, kBytes); },
       pc->memory()},
      {"8086 push", [](MemoryWatchTest& t, CpuBus&, const Case& c) { run(t, c, kPush); },
       pc->memory()},
  };
  for (const Route& route : routes) {
    for (const Case& c : cases) {
      const uint32_t low = c.base + c.off, high = c.base + uint16_t(c.off + 1);
      pc->poke(low, 0x11);
      pc->poke(high, 0x22);
      ram[low] = 0x11;
      ram[high] = 0x22;
      for (uint16_t m : c.marks) watch.mark(m);
      drops = 0;
      route.write(*this, bus, c);
      EXPECT_EQ(drops, c.drops ? 1 : 0) << route.name << ": " << c.name;
      EXPECT_EQ(route.memory[low] | route.memory[high] << 8, c.value)
          << route.name << ": " << c.name;
      watch.drop_all();
    }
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

// A range is marked exactly when one of its bytes is: ranges that start and
// end at every offset inside and around marked 16-byte blocks.
TEST_F(MemoryWatchTest, RangesAgreeWithTheirBytes) {
  const uint16_t marks[] = {0x1237, 0x1240, 0x124F, 0x12FF, 0x1300, 0xFFF8};
  for (uint16_t m : marks) watch.mark(m);
  const uint16_t starts[] = {0x1200, 0x1230, 0x1260, 0x12F0, 0xFFE0};
  for (uint16_t base : starts) {
    for (uint32_t from = 0; from < 48; ++from) {
      for (uint32_t n = 1; n <= 300; n += (n < 40 ? 1 : 37)) {
        const uint16_t a = uint16_t(base + from);
        bool any = false;
        for (uint32_t i = 0; i < n; ++i) any |= watch.marked(uint16_t(a + i));
        ASSERT_EQ(watch.any_marked(a, n), any) << std::hex << a << " +" << std::dec << n;
        if (uint32_t(a) + n <= 0x10000) {
          ASSERT_EQ(watch.any_marked_flat(a, n), any) << std::hex << a << " +" << std::dec << n;
        }
      }
    }
  }
}

TEST_F(MemoryWatchTest, OutsideTheWorkspaceIsNotWatched) {
  watch.mark(0);
  pc->write8(kWorkspaceBase - 1, 1);
  pc->write8(kWorkspaceBase + 0x10000, 1);
  EXPECT_EQ(drops, 0);
  pc->write8(kWorkspaceBase, uint8_t(pc->memory()[kWorkspaceBase] + 1));
  EXPECT_EQ(drops, 1);
}

TEST(MemoryView, WritesOnlyInsideItsRegion) {
  auto pc = std::make_unique<PC>();
  const MemoryView bda = pc->bios_data();
  bda.set_word(0x4FE, 0x1234);
  EXPECT_EQ(pc->memory()[0x4FE] | pc->memory()[0x4FF] << 8, 0x1234);
  EXPECT_DEATH(bda.set_word(0x4FF, 0), "outside the memory window");
  EXPECT_DEATH(bda[0x3FF] = 0, "outside the memory window");
  EXPECT_DEATH(pc->video_memory().bytes(0xBFFF0, 0x11), "outside the memory window");
}

}  // namespace
}  // namespace zrk
