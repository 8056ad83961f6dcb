// Variable entries, lookup, assignment and the space check, as seen in the
// workspace bytes.
#include "core/stack_space.h"
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

// Checks how variables are stored, found and cleared, by running assignments and then reading list
// heads, links, names and values straight from the workspace. Resident integers sit in fixed
// cells, while other names get heap entries chained from a list chosen by their first character.
// An entry is a 2-byte link, the rest of the name with a closing 0, then the value, and the free
// pointer moves past it. Later address checks therefore depend on earlier assignments in the same
// test.
TEST_F(EvalTest, ResidentIntegersHaveFixedCells) {
  run("A%=5:Z%=-1:@%=&20209");
  EXPECT_EQ(bytes(0x04, 4), std::string("\x05\0\0\0", 4));
  // The cells are 4 bytes apart from A% at 0x04, with @% just before at 0x00, so Z% is at 0x68.
  EXPECT_EQ(in.dword(0x04 + 4 * 25), 0xFFFFFFFFu);
  EXPECT_EQ(in.dword(0x00), 0x20209u);
  EXPECT_EQ(in.word(cell::free_ptr), kHeap);  // no heap entry
  run("a%=5");                                 // lower case is a dynamic variable
  EXPECT_EQ(in.word(cell::free_ptr), kHeap + 2 + 2 + 4);
}

TEST_F(EvalTest, EntryLayout) {
  run("Count=1");
  EXPECT_EQ(in.word(kHeap), 0);                               // link
  EXPECT_EQ(bytes(kHeap + 2, 5), std::string("ount\0", 5));  // name after its first letter
  EXPECT_EQ(bytes(kHeap + 7, 5), std::string("\x01\0\0\0\0", 5));
  EXPECT_EQ(in.word(0x70), kHeap);                            // the C list head
  // The entry takes 2 bytes of link, 5 of name and 5 of value, 12 in all.
  EXPECT_EQ(in.word(cell::free_ptr), 0x200C);
  // The next C name is chained to the first entry's link word.
  run("Cx%=2");
  EXPECT_EQ(in.word(kHeap), 0x200C);
  EXPECT_EQ(bytes(0x200E, 3), std::string("x%\0", 3));
  EXPECT_EQ(in.word(cell::free_ptr), 0x200C + 2 + 3 + 4);
}

TEST_F(EvalTest, ListHeadsByFirstCharacter) {
  run("_a=1:`b=1:zz=1:A=1");
  // Heads are packed: "_" takes the slot right after Z, 0x6C + 2*26 = 0xA0, with none for the four
  // character codes between them.
  EXPECT_NE(in.word(0xA0), 0);  // "_"
  EXPECT_NE(in.word(0xA2), 0);  // grave accent
  EXPECT_NE(in.word(0xA4 + 2 * 25), 0);
  EXPECT_NE(in.word(0x6C), 0);
}

TEST_F(EvalTest, RealVariablesKeepIntegersInIntegerForm) {
  run("A=5:B=0.5:C=0:D=-1");
  EXPECT_EQ(bytes(kHeap + 3, 5), std::string("\x05\0\0\0\0", 5));
  EXPECT_EQ(bytes(kHeap + 8 + 3, 5), std::string("\0\0\0\0\x7F", 5));
  EXPECT_EQ(bytes(kHeap + 16 + 3, 5), std::string(5, '\0'));
  Value v = eval("A");
  ASSERT_TRUE(v.is_int());
  EXPECT_EQ(v.integer, 5);
  EXPECT_TRUE(eval("B").is_real());
  EXPECT_EQ(eval("D").integer, -1);
}

TEST_F(EvalTest, NamesMatchExactly) {
  // ABC is created before AB on the same list, so a lookup that accepted a prefix would return 3
  // or 1 for the wrong name.
  run("ABC=1:AB=2:ABCD=3:AB%=4:AB$=\"s\":A=5");
  EXPECT_EQ(eval("ABC").integer, 1);
  EXPECT_EQ(eval("AB").integer, 2);
  EXPECT_EQ(eval("ABCD").integer, 3);
  EXPECT_EQ(eval("AB%").integer, 4);
  EXPECT_EQ(text(eval("AB$")), "s");
  EXPECT_EQ(eval("A").integer, 5);
  EXPECT_EQ(eval_error("ABCDE"), kNoSuchVariable);
  EXPECT_EQ(eval_error("Ab"), kNoSuchVariable);  // case matters
  EXPECT_EQ(eval_error("AB%(1)"), kArray);       // AB%( is yet another name
  // A name ends where the name characters end.
  EXPECT_EQ(eval("AB+ABC").integer, 3);
  run("a=1:a%=2:a$=\"s\":{DIM} a(1),a%(1),a$(1):a%(1)=7");
  EXPECT_EQ(eval("a+a%+a%(1)").integer, 10);
  EXPECT_EQ(eval("a%(0)").integer, 0);
  EXPECT_EQ(text(eval("a$+a$(1)")), "s");
}

TEST_F(EvalTest, IntegerAssignmentTruncates) {
  run("A%=2.7:B%=-2.7:?&3000=300");
  EXPECT_EQ(eval("A%").integer, 2);
  EXPECT_EQ(eval("B%").integer, -2);
  // A byte store keeps the low 8 bits: 300 - 256 = 44.
  EXPECT_EQ(in.ws[0x3000], 44);
  EXPECT_EQ(run_error("A%=3E9"), kTooBig);
}

TEST_F(EvalTest, AssignmentErrors) {
  const struct { const char* text; int error; } cases[] = {
      {"A=\"X\"", kTypeMismatch},
      {"A$=1", kTypeMismatch},
      {"A 5", kMistake},
      {"A$?1=5", kMistake},
      {"X(1)=5", kArray},
      {"1=2", kSyntaxError},
      {"@=1", kSyntaxError},
      {"A=B", kNoSuchVariable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(run_error(c.text), c.error);
  }
}

TEST_F(EvalTest, LetTokenAndStatementsWithoutColon) {
  // The expression for A ends where B begins, and B starts a new statement though no colon
  // separates them.
  run("{LET} A=1 B=A+1");
  EXPECT_EQ(eval("B").integer, 2);
}

TEST_F(EvalTest, FindOrCreate) {
  put_text("New%");
  VarRef r = find_or_create(in);
  EXPECT_EQ(r.type, kTypeInteger);
  EXPECT_EQ(r.addr, kHeap + 2 + 4);
  put_text("Q$(");
  EXPECT_THROW(find_or_create(in), BasicError);
  EXPECT_NE(in.word(0x6C + 2 * ('Q' - 'A')), 0);  // the entry stays created
  put_text("+");
  // EXPECT_THROW checks just the type, so the exception is caught here to look at its number.
  try {
    find_or_create(in);
    ADD_FAILURE();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kSyntaxError);
  }
}

TEST_F(EvalTest, ClearVariablesEmptiesTheListsOnly) {
  run("A%=7:B=1:C$=\"x\"");
  in.set_word(cell::top, 0x3000);
  clear_variables(in);
  EXPECT_EQ(in.word(cell::lomem), 0x3000);
  EXPECT_EQ(in.word(cell::free_ptr), 0x3000);
  // The range includes proc_head. A% survives because its cell lies outside the lists, whereas B
  // can no longer be reached.
  for (uint16_t a = cell::var_heads; a <= cell::proc_head; a += 2) EXPECT_EQ(in.word(a), 0);
  EXPECT_EQ(eval("A%").integer, 7);
  EXPECT_EQ(eval_error("B"), kNoSuchVariable);
}

TEST_F(EvalTest, StackSpaceCheck) {
  in.sp = 0x4000;
  // The gap between free pointer and stack must exceed 512 bytes: 513 passes and 512 raises the
  // error.
  in.set_word(cell::free_ptr, 0x4000 - 513);
  EXPECT_NO_THROW(stack_space_check(in));
  in.set_word(cell::free_ptr, 0x4000 - 512);
  EXPECT_THROW(stack_space_check(in), BasicError);
  in.sp = 0;  // empty stack at HIMEM 65536
  // With sp 0 standing for 65536, the gap is 0x10000 - 0xFDFF = 513, the same limit as above.
  in.set_word(cell::free_ptr, 0xFDFF);
  EXPECT_NO_THROW(stack_space_check(in));
  in.set_word(cell::free_ptr, 0xFE00);
  EXPECT_THROW(stack_space_check(in), BasicError);
  // The heap running into the margin on creation is "No room".
  in.sp = 0x2100;
  in.set_word(cell::free_ptr, 0x2100 - 520);
  // The gap of 520 is enough at first, but the entry takes 2 + 8 + 5 = 15 bytes and leaves 505.
  EXPECT_EQ(run_error("LongName=1"), kNoRoom);
}

TEST_F(EvalTest, ACycleInAListIsAnErrorNotAHang) {
  run("A=1");
  in.set_word(kHeap, kHeap);  // the entry's link poked to point at itself
  // A matches at the first entry, before its link is followed. Ab does not match and has to follow
  // the loop.
  EXPECT_EQ(eval("A").integer, 1);
  EXPECT_EQ(eval_error("Ab"), kNoRoom);
}

TEST_F(EvalTest, UndefinedNameDuringAssemblyReadsPercentP) {
  // With this setting an unknown name yields P% instead of kNoSuchVariable, so label+1 is 0x1234 +
  // 1.
  in.ws[cell::opt_flags] = 0x10;
  in.set_dword(cell::resident_int('P'), 0x1234);
  EXPECT_EQ(eval("label+1").integer, 0x1235);
}

}  // namespace
}  // namespace zrk::test
