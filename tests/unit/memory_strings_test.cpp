// String variables: descriptors and the capacity rule.
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

// Watches the 4-byte descriptor of A$ (length, capacity, text address) while assignments of
// different lengths run. Text that fits the capacity is rewritten where it is; longer text extends
// in place if the old text ends at free_ptr, and otherwise moves to free_ptr. The fixture's
// descriptor() uses a fixed address, so A$ has to be the first heap entry a test creates.
struct Descriptor {
  uint8_t length, capacity;
  uint16_t text;
};

class StringStoreTest : public EvalTest {
 protected:
  static constexpr uint16_t kDescriptor = kHeap + 2 + 2;  // A$: link, "$", 0
  Descriptor descriptor() {
    return {in.ws[kDescriptor], in.ws[kDescriptor + 1], in.word(kDescriptor + 2)};
  }
};

TEST_F(StringStoreTest, CapacityGrowsInPlaceWhileTheTextIsLast) {
  run("A$=\"ABC\"");
  uint16_t text_at = kDescriptor + 4;
  Descriptor d = descriptor();
  EXPECT_EQ(d.length, 3);
  EXPECT_EQ(d.capacity, 3);
  EXPECT_EQ(d.text, text_at);
  EXPECT_EQ(in.word(cell::free_ptr), text_at + 3);
  run("A$=\"AB\"");
  d = descriptor();
  EXPECT_EQ(d.length, 2);
  EXPECT_EQ(d.capacity, 3);
  EXPECT_EQ(d.text, text_at);
  run("A$=\"ABCD\"");  // extends in place
  d = descriptor();
  EXPECT_EQ(d.capacity, 4);
  EXPECT_EQ(d.text, text_at);
  EXPECT_EQ(in.word(cell::free_ptr), text_at + 4);
  EXPECT_EQ(text(eval("A$")), "ABCD");
}

TEST_F(StringStoreTest, TextMovesWhenSomethingFollowsIt) {
  run("A$=\"ABC\":B=1");
  uint16_t free = in.word(cell::free_ptr);
  run("A$=A$+\"D\"");
  Descriptor d = descriptor();
  // B's entry now follows the old text, so the four characters go to the free space, and free_ptr
  // does not win back the old three bytes.
  EXPECT_EQ(d.text, free);
  EXPECT_EQ(d.capacity, 4);
  EXPECT_EQ(in.word(cell::free_ptr), free + 4);
  EXPECT_EQ(text(eval("A$")), "ABCD");
  run("A$=\"\"");
  d = descriptor();
  EXPECT_EQ(d.length, 0);
  EXPECT_EQ(d.capacity, 4);
  EXPECT_EQ(d.text, free);
}

TEST_F(StringStoreTest, ValueOfAStringVariableRefersToItsText) {
  run("A$=\"hello\"");
  Value v = eval("A$");
  EXPECT_EQ(v.str_addr, descriptor().text);
  EXPECT_EQ(v.str_len, 5);
  run("B$=A$:A$=\"x\"");
  EXPECT_EQ(text(eval("B$")), "hello");
}

TEST_F(StringStoreTest, GrowingIntoTheMarginIsNoRoom) {
  in.sp = 0x2300;
  run("A$=\"\"");
  // The text would run from 0x2008 to 0x2102, past the limit of sp - 512 = 0x2100.
  EXPECT_EQ(run_error("A$={STRING$(}250,\"x\")"), kNoRoom);
}

}  // namespace
}  // namespace zrk::test
