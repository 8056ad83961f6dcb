// HIMEM=: the "No room" rule against free_ptr and the move of an empty stack.
#include "statements/control_stack.h"
#include "statements/memory_limits.h"
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

class HimemTest : public EvalTest {
 protected:
  // Runs HIMEM=value; returns the error number or -1.
  int set_himem(const std::string& value) {
    put_text("=" + value);
    try {
      statement_himem(in);
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
};

TEST_F(HimemTest, AcceptsOnlyValuesAboveTheHeapMargin) {
  const struct { uint16_t free; const char* value; bool accepted; uint16_t stored; } cases[] = {
      {0x2000, "&2200", true, 0x2200},    // exactly free_ptr + 512
      {0x2000, "&21FF", false, 0},
      {0x2000, "0", false, 0},
      {0x2000, "65536", true, 0},         // 65536 is stored as 0
      {0xFDFF, "65536", true, 0},
      {0xFE00, "65536", false, 0},        // free_ptr must be below &FE00
      {0x2000, "&13000", true, 0x3000},   // the high bits are not examined
      {0x2000, "&10100", false, 0},       // low bits 0100 are below the margin
      {0x2000, "-1", true, 0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    in.set_word(cell::free_ptr, c.free);
    in.set_word(cell::himem, 0);  // 65536, with an empty stack
    in.sp = 0;
    int error = set_himem(c.value);
    if (c.accepted) {
      EXPECT_EQ(error, -1);
      EXPECT_EQ(in.word(cell::himem), c.stored);
      EXPECT_EQ(in.sp, c.stored);  // an empty stack moves with HIMEM
    } else {
      EXPECT_EQ(error, kNoRoom);
      EXPECT_EQ(in.word(cell::himem), 0);
    }
  }
}

TEST_F(HimemTest, FramesStayWhereTheyAre) {
  in.set_word(cell::himem, 0x8000);
  in.sp = 0x8000;
  push_frame(in, kReturnFrameSize, kFrameProc);
  ASSERT_EQ(set_himem("&9000"), -1);
  EXPECT_EQ(in.word(cell::himem), 0x9000);
  EXPECT_EQ(in.sp, 0x8000 - kReturnFrameSize);
  EXPECT_EQ(top_frame_kind(in), kFrameProc);
}

}  // namespace
}  // namespace zrk::test
