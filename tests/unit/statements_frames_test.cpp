// Control-stack frame layouts as programs see them with ? and !, and the
// save and restore of LOCAL variables.
#include "statements/control_stack.h"
#include "statements/loops.h"
#include "statements/procedures.h"
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

// Pushes frames onto the control stack, checks their bytes in workspace memory at fixed offsets,
// then pops them and checks that variables and trap cells have their old values back. The stack
// grows down from 65536, which the 16-bit sp holds as 0, so a first frame of n bytes starts at
// 0x10000 - n and sp returns to 0 when it is popped. Names and statements are placed with
// put_text, and find_or_create or statement_for then parses them from there.
class FrameTest : public EvalTest {
 protected:
  // The stack is empty at HIMEM 65536 (sp 0).
  uint16_t top() const { return in.sp; }
};

TEST_F(FrameTest, NumericLocalFrameSavesAndRestoresEachType) {
  const struct { const char* set; const char* name; uint8_t type; const char* change; } cases[] = {
      {"A%=&12345678", "A%", kTypeInteger, "A%=-1"},
      {"R=0.5", "R", kTypeReal, "R=123"},
      {"R=77", "R", kTypeReal, "R=1.5"},
      {"?&3000=200", "?&3000", kTypeByte, "?&3000=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.set);
    put_text(c.name);
    VarRef ref = find_or_create(in);
    ASSERT_EQ(ref.type, c.type);
    std::string before = bytes(ref.addr, 5);
    push_local_frame(in, ref);
    uint16_t f = top();
    EXPECT_EQ(f, 0x10000 - kNumericLocalFrameSize);
    EXPECT_EQ(in.word(f), kFrameLocal);
    EXPECT_EQ(in.word(f + 2), ref.addr);
    EXPECT_EQ(in.ws[f + 5], c.type);
    // The high word comes first: &12345678 is kept as &1234 at f + 6 and &5678 at f + 8, so a
    // plain dword read at f + 6 would give the halves swapped.
    uint32_t saved = uint32_t(in.word(f + 6)) << 16 | in.word(f + 8);
    if (c.type == kTypeByte) {
      EXPECT_EQ(saved, in.ws[ref.addr]);
      EXPECT_EQ(in.ws[f + 4], 0);
    } else {
      EXPECT_EQ(saved, in.dword(ref.addr));
      // A real needs five bytes, and its fifth goes into the spare byte ahead of the type; for an
      // integer that byte is 0.
      EXPECT_EQ(in.ws[f + 4], c.type == kTypeReal ? in.ws[ref.addr + 4] : 0);
    }
    run(c.change);
    restore_local_frame(in);
    EXPECT_EQ(top(), 0);
    // Five bytes were captured whatever the type, but only those belonging to the variable are
    // compared: 1 for a byte, 4 for an integer, 5 for a real.
    size_t size = c.type == kTypeByte ? 1 : c.type == kTypeInteger ? 4 : 5;
    EXPECT_EQ(bytes(ref.addr, int(size)), before.substr(0, size));
  }
}

TEST_F(FrameTest, StringLocalFrameHoldsTheCharacters) {
  run("S$=\"hey\"");
  put_text("S$");
  VarRef ref = find_or_create(in);
  push_local_frame(in, ref);
  uint16_t f = top();
  EXPECT_EQ(f, 0x10000 - 9);  // 6 + length: frames are not aligned
  EXPECT_EQ(in.word(f + 2), ref.addr);
  EXPECT_EQ(in.ws[f + 4], 3);
  EXPECT_EQ(in.ws[f + 5], kTypeStringVar);
  EXPECT_EQ(bytes(f + 6, 3), "hey");
  run("S$=\"a much longer value\"");
  // Both the length and the characters must come back, here from 19 characters to 3.
  restore_local_frame(in);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(text(eval("S$")), "hey");

  // A $ string is saved up to its CR and written back with one.
  run("$&3000=\"abc\"");
  put_text("$&3000");
  ref = find_or_create(in);
  push_local_frame(in, ref);
  EXPECT_EQ(in.ws[top() + 4], 3);
  EXPECT_EQ(in.ws[top() + 5], kTypeStringAt);
  run("$&3000=\"xy\"");
  restore_local_frame(in);
  EXPECT_EQ(bytes(0x3000, 4), "abc\r");
}

TEST_F(FrameTest, ErrorLocalFramesRestoreTheTrapCellsWhenUnwound) {
  in.set_word(cell::error_stack_mark, 0x1111);
  in.set_word(cell::error_handler_ptr, 0x2222);
  push_frame(in, kReturnFrameSize, kFrameRepeat);
  push_error_local_frame(in);
  uint16_t f = top();
  EXPECT_EQ(f, 0x10000 - 4 - kErrorLocalFrameSize);
  EXPECT_EQ(in.word(f + 2), 0x1111);
  EXPECT_EQ(in.word(f + 4), 0x2222);
  in.set_word(cell::error_stack_mark, f);
  in.set_word(cell::error_handler_ptr, 0x3333);
  // The second frame saves f and 0x3333, the values the cells hold by now, so the two frames form
  // a chain back to 0x1111 and 0x2222.
  push_error_local_frame(in);
  in.set_word(cell::error_stack_mark, top());
  in.set_word(cell::error_handler_ptr, 0x4444);

  // Frames come off newest first, so the oldest one is restored last and its values are the ones
  // that remain.
  unwind_error_local_frames(in);
  EXPECT_EQ(top_frame_kind(in), kFrameRepeat);
  EXPECT_EQ(in.word(cell::error_stack_mark), 0x1111);
  EXPECT_EQ(in.word(cell::error_handler_ptr), 0x2222);
  unwind_error_local_frames(in);  // stops at a frame of another kind
  EXPECT_EQ(top_frame_kind(in), kFrameRepeat);
  drop_frame(in, kReturnFrameSize);
  EXPECT_TRUE(stack_empty(in));
  // An empty stack reports kind 0 instead of reading a word beyond its end.
  EXPECT_EQ(top_frame_kind(in), 0);
}

TEST_F(FrameTest, ForFrameHoldsStepAndLimitWithTheVariableType) {
  put_text("I%=1 \xB8 7 \x88 3:");
  statement_for(in);
  uint16_t f = top();
  EXPECT_EQ(f, 0x10000 - kForFrameSize);
  EXPECT_EQ(in.word(f), kFrameFor);
  EXPECT_EQ(in.word(f + 2), cell::resident_int('I'));
  EXPECT_EQ(in.ws[in.word(f + 4)], ':');  // the end of the FOR statement
  // Step sits before limit, although the statement gives the limit 7 first. Each takes six bytes:
  // four of value with the low byte first, a fifth that is 0 for whole numbers, and the variable's
  // type. The explicit length 6 keeps the embedded zeros in the string.
  EXPECT_EQ(bytes(f + 6, 6), std::string("\x03\0\0\0\0\x04", 6));
  EXPECT_EQ(bytes(f + 12, 6), std::string("\x07\0\0\0\0\x04", 6));

  // Resetting sp discards the first FOR frame, so the next one lands at the same address.
  in.sp = 0;
  put_text("X=0 \xB8 1 \x88 0.5:");
  statement_for(in);
  f = top();
  EXPECT_EQ(bytes(f + 6, 6), std::string("\0\0\0\0\x7F\x05", 6));  // 0.5 as a real
  // The whole number 1 keeps its integer form with a zero fifth byte, though its type byte says
  // real as X is.
  EXPECT_EQ(bytes(f + 12, 6), std::string("\x01\0\0\0\0\x05", 6));
}

TEST_F(FrameTest, PendingArgumentsHoldTheFormalAndTheValueUntilAssigned) {
  const struct { const char* name; const char* value; std::string data; const char* reset; } cases[] = {
      {"A%", "&12345678", std::string("\x78\x56\x34\x12\0", 5), "A%=0"},
      {"R", "-0.5", std::string("\0\0\0\x80\x7F", 5), "R=0"},
      {"S$", "\"hey\"", "hey", "S$=\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.reset);
    put_text(c.name);
    const VarRef formal = find_or_create(in);
    const Value v = eval(c.value);
    for (const bool read_back : {true, false}) {
      // Numbers are popped in two ways: by reading the value back from the stack, or by passing it
      // in again as v.
      if (v.is_string() && !read_back) continue;  // a string is always read back
      push_argument(in, formal, v);
      const uint16_t sp = top();
      // A pending argument has a 4-byte header with no frame kind: the formal's address, its type
      // and a string length. Numbers add five bytes, giving sp 0xFFF7; "hey" adds three, giving
      // 0xFFF9.
      EXPECT_EQ(sp, 0x10000 - 4 - c.data.size());
      EXPECT_EQ(in.word(sp), formal.addr);
      EXPECT_EQ(in.ws[sp + 2], formal.type);
      EXPECT_EQ(in.ws[sp + 3], v.is_string() ? c.data.size() : 0);
      EXPECT_EQ(bytes(sp + 4, int(c.data.size())), c.data);
      if (read_back) assign_top_argument(in);
      else assign_top_number(in, formal, v);
      EXPECT_EQ(top(), 0);
      const int size = formal.type == kTypeReal ? 5 : 4;
      if (v.is_string()) EXPECT_EQ(text(eval(c.name)), "hey");
      else EXPECT_EQ(bytes(formal.addr, size), c.data.substr(0, size));
      // Without this reset the second pass would find the value left by the first and succeed even
      // if nothing were assigned.
      run(c.reset);
    }
  }
}

TEST_F(FrameTest, FramesNeedRoomAboveTheHeap) {
  in.set_word(cell::free_ptr, 0xFD00);
  // The first push ends at 0xFF00, exactly 512 bytes above free_ptr, and is accepted; the second
  // would end at 0xFEFC and must raise the error.
  in.sp = 0xFD00 + 512 + 4;
  EXPECT_EQ(push_frame(in, 4, kFrameGosub), 0xFD00 + 512);
  try {
    push_frame(in, 4, kFrameGosub);
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kNoRoom);
  }
}

}  // namespace
}  // namespace zrk::test
