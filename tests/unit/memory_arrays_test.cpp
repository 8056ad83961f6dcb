// Array headers, element addressing and the two forms of DIM.
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

// Runs short BASIC statements and expressions and checks both their values and the exact bytes
// they leave in the workspace, for arrays, reserved blocks and the ?, ! and $ operators. Expected
// addresses are worked out from kHeap and the sizes of the entries made so far, so the order in
// which a test creates its variables matters. Error cases compare the number raised.
TEST_F(EvalTest, OneDimensionalRealArray) {
  run("{DIM} A(3)");
  // Entry: link, "(", 0, then the header at the value address.
  uint16_t v = kHeap + 2 + 1 + 1;
  EXPECT_EQ(in.ws[v], 1);
  // The header holds the bound plus one, 4 for subscripts 0 to 3. The elements start at v + 3, and
  // four reals of 5 bytes make the 20 below.
  EXPECT_EQ(in.word(v + 1), 4);
  EXPECT_EQ(in.word(cell::free_ptr), v + 3 + 20);
  run("A(3)=2.5:A(0)=7");
  EXPECT_EQ(to_integer(eval("A(3)*2")), 5);
  EXPECT_EQ(bytes(v + 3, 5), std::string("\x07\0\0\0\0", 5));
}

TEST_F(EvalTest, TwoDimensionalIntegerArrayIsRowMajor) {
  run("{DIM} B%(2,3):B%(1,2)=&11223344");
  uint16_t v = kHeap + 2 + 3;
  EXPECT_EQ(in.ws[v], 2);
  EXPECT_EQ(in.word(v + 1), 3);
  EXPECT_EQ(in.word(v + 3), 4);
  // Element (1,2) has index 1*4 + 2 = 6, so it lies 24 bytes into the data, after a 5-byte header
  // of one count byte and two 2-byte bounds.
  EXPECT_EQ(in.dword(v + 5 + 24), 0x11223344u);
  EXPECT_EQ(in.word(cell::free_ptr), v + 5 + 48);
  EXPECT_EQ(eval("B%(1,2)").integer, 0x11223344);
  EXPECT_EQ(eval("B%(0,0)").integer, 0);
}

TEST_F(EvalTest, StringArrayElementsGetTextOnAssignment) {
  run("{DIM} C$(5)");
  uint16_t v = kHeap + 2 + 3;
  uint16_t end = v + 3 + 24;
  EXPECT_EQ(in.word(cell::free_ptr), end);
  run("C$(2)=\"hey\"");
  // Element 2 starts 8 bytes in: two bytes that both equal the text's length, then its address,
  // low byte first. The text went to the old free pointer.
  EXPECT_EQ(bytes(v + 3 + 8, 4), std::string("\x03\x03", 2) + char(end & 0xFF) + char(end >> 8));
  EXPECT_EQ(text(eval("C$(2)+C$(1)")), "hey");
}

TEST_F(EvalTest, SubscriptErrors) {
  run("{DIM} A(3),M%(2,2)");
  const struct { const char* text; int error; } cases[] = {
      {"A(4)", kSubscript}, {"A(-1)", kSubscript}, {"A(1,1)", kMissingBracket},
      {"M%(1)", kMissingComma}, {"M%(1,3)", kSubscript}, {"A(\"x\")", kTypeMismatch},
      {"X(1)", kArray},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eval_error(c.text), c.error);
  }
  EXPECT_EQ(eval("A(3.9)").integer, 0);  // subscripts truncate
}

TEST_F(EvalTest, DimReservesZeroedBlocks) {
  // This stale byte lies 7 bytes into the coming block, which starts at 0x2009, so the later check
  // for 0 shows that DIM clears memory.
  in.ws[0x2010] = 0xAA;
  run("{DIM} MC 200");
  uint16_t start = kHeap + 9;  // after MC's entry
  EXPECT_EQ(eval("MC").integer, start);
  // A size of 200 allows offsets 0 to 200, hence 201 bytes. P% 10 likewise takes 11, with no entry
  // because P% is resident.
  EXPECT_EQ(in.word(cell::free_ptr), start + 201);
  EXPECT_EQ(in.ws[0x2010], 0);
  run("{DIM} P% 10");
  EXPECT_EQ(eval("P%").integer, start + 201);
  EXPECT_EQ(in.word(cell::free_ptr), start + 212);
  run("{DIM} N% -1");  // reserves nothing
  EXPECT_EQ(in.word(cell::free_ptr), eval("N%").integer);
  // ! indirection holds the address as an integer.
  run("{DIM} !&3000 4");
  EXPECT_EQ(in.dword(0x3000), uint32_t(eval("N%").integer));
}

TEST_F(EvalTest, DimErrors) {
  const struct { const char* text; int error; } cases[] = {
      {"{DIM} A(-1)", kBadDim},
      {"{DIM} A(65535)", kDimSpace},
      {"{DIM} A(255,255)", kDimSpace},   // 65536 elements
      {"{DIM} A%(20000)", kDimSpace},    // 80004 bytes
      {"{DIM} S$ 10", kBadDim},
      {"{DIM} ?&3000 10", kBadDim},
      {"{DIM} 5", kBadDim},
      {"{DIM} X -2", kDimSpace},
      {"{DIM} X 70000", kDimSpace},
      {"{DIM} A(3", kMissingBracket},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A and X recur in the table, so the workspace is reset to keep one case from affecting the
    // next.
    SetUp();
    EXPECT_EQ(run_error(c.text), c.error);
  }
}

TEST_F(EvalTest, RedimensioningAnArray) {
  run("{DIM} A(3)");
  EXPECT_EQ(run_error("{DIM} A(2)"), kBadDim);
  EXPECT_EQ(run_error("{DIM} A(5)"), kSubscript);
  run("Y=1");
  EXPECT_EQ(run_error("{DIM} A(1)"), kBadDim);
  EXPECT_EQ(run_error("{DIM} !(Y) 3"), kBadDim);
}

TEST_F(EvalTest, FailedDimLeavesTheArrayUndimensioned) {
  // Lowers the ceiling: 2001 reals need 10005 bytes, which would fit below 65536 but not below
  // 0x3000.
  in.sp = 0x3000;
  EXPECT_EQ(run_error("{DIM} Big(2000)"), kDimSpace);
  EXPECT_EQ(eval_error("Big(0)"), kArray);
  uint16_t after_entry = in.word(cell::free_ptr);
  EXPECT_EQ(after_entry, kHeap + 2 + 3 + 1 + 5);  // only the entry was made
  // Items before the failing one stay done.
  EXPECT_EQ(run_error("{DIM} Sm(2),Huge(5000)"), kDimSpace);
  EXPECT_EQ(eval("Sm(2)").integer, 0);
}

TEST_F(EvalTest, IndirectionOperators) {
  run("!&3000=&12345678");
  EXPECT_EQ(bytes(0x3000, 4), "\x78\x56\x34\x12");
  EXPECT_EQ(eval("?&3000").integer, 0x78);
  run("X=&3000");
  EXPECT_EQ(eval("X?1").integer, 0x56);
  // Reads the bytes 56 34 12 at 0x3001 and the still zero byte at 0x3004, low byte first.
  EXPECT_EQ(eval("X!1").integer, 0x00123456);
  EXPECT_EQ(eval("?X+1").integer, 0x79);      // (?X)+1
  EXPECT_EQ(eval("?(X+1)").integer, 0x56);
  run("X?2=0:X!4=-1");
  EXPECT_EQ(in.dword(0x3000), 0x12005678u);
  EXPECT_EQ(in.dword(0x3004), 0xFFFFFFFFu);
  run("A%=&3001");
  EXPECT_EQ(eval("A%?0").integer, 0x56);
  run("!&FFFE=&01020304");  // addresses wrap within the workspace
  EXPECT_EQ(in.ws[0xFFFE], 4);
  EXPECT_EQ(in.ws[0x0001], 1);
  EXPECT_EQ(eval("!&FFFE").integer, 0x01020304);
  run("{DIM} E%(2):E%(1)=&3000");
  EXPECT_EQ(eval("E%(1)?1").integer, 0x56);
}

TEST_F(EvalTest, DollarStrings) {
  run("$&3000=\"AB\"");
  EXPECT_EQ(bytes(0x3000, 3), "AB\r");
  EXPECT_EQ(text(eval("$&3000")), "AB");
  run("$&3000=\"\"");
  EXPECT_EQ(in.ws[0x3000], '\r');
  EXPECT_EQ(in.ws[0x3001], 'B');
  std::memset(in.ws.overwrite(0x4000, 300), 'x', 300);
  Value v = eval("$&4000");
  EXPECT_EQ(v.str_len, 255);
  EXPECT_EQ(v.str_addr, 0x100);
  // Strings wrap at the end of the workspace.
  run("$&FFFE=\"ABCD\"");
  EXPECT_EQ(in.ws[0xFFFF], 'B');
  EXPECT_EQ(bytes(0x0000, 3), "CD\r");
  EXPECT_EQ(text(eval("$&FFFE")), "ABCD");
  // A source overlapping the accumulator is copied intact.
  in.ws.write(0xF0, "0123456789abcdefghij\r", 21);
  // The text runs from 0xF0 to 0x103, across the accumulator at 0x100. A plain forward copy would
  // overwrite the g at 0x100 before reading it.
  EXPECT_EQ(text(eval("$&F0")), "0123456789abcdefghij");
}

}  // namespace
}  // namespace zrk::test
