// String functions, pseudo-variables and the numeric built-ins.
#include "tests/unit/eval_fixture.h"

namespace zrk::test {
namespace {

// Checks built-in functions by their visible results and by what they leave behind in the
// interpreter. Most tests walk a table whose rows are written at PAGE by the fixture, evaluated
// and compared, with errors reported as numbers through eval_error. Rows of a table share one
// interpreter, so a stack leak or damaged cell in one row can show up in a later one. The last
// tests have EVAL run text held in strings, including text that calls itself.
struct StringCase {
  const char* text;
  const char* result;
};

TEST_F(EvalTest, StringFunctions) {
  // Counts and positions are taken modulo 256: 258 acts as 2 in RIGHT$, 256 as 0 in LEFT$, and -1
  // as 255, which covers the whole string. A MID$ start of 0 acts as 1. In the last row the
  // arguments come to 3 and 4, so HELLOWORLD gives LLOW.
  const StringCase cases[] = {
      {"{LEFT$(}\"ABCDE\",2)", "AB"},
      {"{LEFT$(}\"ABCDE\",9)", "ABCDE"},
      {"{LEFT$(}\"ABCDE\",256)", ""},
      {"{LEFT$(}\"ABCDE\",-1)", "ABCDE"},
      {"{RIGHT$(}\"ABCDE\",2)", "DE"},
      {"{RIGHT$(}\"ABCDE\",0)", ""},
      {"{RIGHT$(}\"ABCDE\",258)", "DE"},
      {"{RIGHT$(}\"ABCDE\",5)", "ABCDE"},
      {"{MID$(}\"ABCDE\",2)", "BCDE"},
      {"{MID$(}\"ABCDE\",2,2)", "BC"},
      {"{MID$(}\"ABCDE\",0,2)", "AB"},
      {"{MID$(}\"ABCDE\",5)", "E"},
      {"{MID$(}\"ABCDE\",6)", ""},
      {"{MID$(}\"ABCDE\",2,0)", ""},
      {"{MID$(}\"ABCDE\",2,9)", "BCDE"},
      {"{MID$(}\"ABCDE\",257)", "ABCDE"},
      {"{STRING$(}3,\"AB\")", "ABABAB"},
      {"{STRING$(}257,\"AB\")", "AB"},
      {"{STRING$(}0,\"AB\")", ""},
      {"{STRING$(}5,\"\")", ""},
      {"{CHR$} 321", "A"},
      {"{CHR$}65+{CHR$}66", "AB"},  // CHR$ takes one factor
      {"{STR$} 255", "255"},
      {"{STR$}~255", "FF"},
      {"{STR$}~-1", "FFFFFFFF"},
      {"{STR$}-7", "-7"},
      {"{LEFT$(}\"AB\"+\"CD\",{LEN}\"xyz\")", "ABC"},  // pending strings survive
      {"{MID$(}\"HELLO\"+\"WORLD\",{LEN}{LEFT$(}\"abcd\",3),{LEN}\"abcd\")", "LLOW"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.text);
    Value v = eval(c.text);
    EXPECT_EQ(text(v), c.result);
    // Each result lands in the same buffer, so it must be read before the next evaluation.
    EXPECT_EQ(v.str_addr, 0x100);
    EXPECT_EQ(in.sp, 0);  // every pending argument popped
  }
  // 127 copies of two characters make 254, the longest that fits the 255 limit; 128 copies would
  // make 256 and raise an error.
  EXPECT_EQ(eval("{STRING$(}127,\"AB\")").str_len, 254);
}

struct IntCase {
  const char* text;
  int32_t value;
};

TEST_F(EvalTest, IntegerFunctions) {
  // INSTR counts from the start of the string even when given a start position, so searching
  // ABCABC for C from 4 gives 6. LEN and its like take one factor, leaving +1 to the outer
  // expression. NOT 1.5 drops the fraction first, and NOT 1 is -2.
  const IntCase cases[] = {
      {"{INSTR(}\"ABCABC\",\"C\")", 3},
      {"{INSTR(}\"ABCABC\",\"C\",4)", 6},
      {"{INSTR(}\"ABCABC\",\"BC\",3)", 5},
      {"{INSTR(}\"ABCABC\",\"\")", 0},
      {"{INSTR(}\"ABC\",\"A\",0)", 1},
      {"{INSTR(}\"ABC\",\"A\",4)", 0},
      {"{INSTR(}\"ABC\",\"ABCD\")", 0},
      {"{INSTR(}\"AABAB\",\"AB\")", 2},
      {"{INSTR(}\"ABC\",\"C\",65539)", 3},  // start taken modulo 65536
      {"{ASC}\"\"", -1},
      {"{ASC}\"A\"", 65},
      {"{ASC}\"\xFF\"", 255},
      {"{LEN}\"\"", 0},
      {"{LEN}\"abc\"+1", 4},
      {"{VAL}\"12\"", 12},
      {"{VAL}\"- 5\"", 0},
      {"{VAL}\"  -3X\"", -3},
      {"{VAL}\"x\"", 0},
      {"{VAL}\"&10\"", 0},
      {"{NOT} 1.5", -2},
      {"{PAGE}", 0x900},
      {"{LOMEM}", 0x2000},
      {"{HIMEM}", 65536},
      {"{TO}P", 0x2000},
      {"{ERR}", 0},
      {"{ERL}", 0},
      {"{COUNT}", 0},
      {"{ABS}-3", 3},
      {"{INT}2.5", 2},
      {"{SQR}16", 4},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    Value v = eval(c.text);
    ASSERT_FALSE(v.is_string());
    // to_integer lets a row pass whether the function returned an integer or a real.
    EXPECT_EQ(to_integer(v), c.value);
  }
}

TEST_F(EvalTest, PiAndRnd) {
  uint8_t pi[5];
  pack_real(eval("{PI}"), pi);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pi), 5), "\xA2\xDA\x0F\x49\x81");
  EXPECT_EQ(eval("{RND}(-5)").integer, -5);
  // A negative argument seeds the generator with itself: -5 is 0xFFFFFFFB, stored low byte first,
  // and the fifth byte becomes 1.
  EXPECT_EQ(bytes(cell::rnd_seed, 5), "\xFB\xFF\xFF\xFF\x01");
  for (int i = 0; i < 20; ++i) {
    int32_t r = eval("{RND}(6)").integer;
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
  }
  // Comparisons bind tighter than AND, so this checks two separate draws, one against each bound.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(eval("{RND}(1)>=0 {AND} {RND}(1)<1").integer, -1);
  eval("{RND}");  // plain RND steps the generator
  EXPECT_NE(bytes(cell::rnd_seed, 4), "\xFB\xFF\xFF\xFF");
}

TEST_F(EvalTest, PseudoVariablesReadTheirCells) {
  in.set_word(cell::himem, 0x8000);
  in.set_word(cell::top, 0);
  in.ws[cell::err] = 200;
  in.set_word(cell::erl, 1234);
  in.ws[cell::count] = 17;
  EXPECT_EQ(eval("{HIMEM}").integer, 0x8000);
  // As with HIMEM, a zero cell reads as 65536, not 0.
  EXPECT_EQ(eval("{TO}P").integer, 65536);
  EXPECT_EQ(eval("{ERR}").integer, 200);
  EXPECT_EQ(eval("{ERL}").integer, 1234);
  EXPECT_EQ(eval("{COUNT}").integer, 17);
}

TEST_F(EvalTest, FunctionArgumentErrors) {
  // {TO} P fails because the P must follow the token directly, with no space. STR$~ needs a value
  // that fits 32 bits, which 1E10 does not.
  const struct { const char* text; int error; } cases[] = {
      {"{STRING$(}128,\"AB\")", kStringTooLong},
      {"{LEFT$(}\"A\" 1)", kMissingComma},
      {"{LEFT$(}\"A\",1", kMissingBracket},
      {"{LEFT$(}1,1)", kTypeMismatch},
      {"{LEFT$(}\"A\",\"B\")", kTypeMismatch},
      {"{LEN} 5", kTypeMismatch},
      {"{CHR$} \"A\"", kTypeMismatch},
      {"{SQR} \"A\"", kTypeMismatch},
      {"{STR$}~1E10", kTooBig},
      {"{TO} P", kSyntaxError},
      {"{INSTR(}\"A\")", kMissingComma},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eval_error(c.text), c.error);
  }
}

}  // namespace
}  // namespace zrk::test

namespace zrk::test {
namespace {

TEST_F(EvalTest, EvalTokenizesAndEvaluates) {
  EXPECT_EQ(eval("{EVAL}\"1+2*3\"").integer, 7);
  EXPECT_EQ(text(eval("{EVAL}\"\"\"A\"\"+\"\"B\"\"\"")), "AB");
  EXPECT_EQ(to_integer(eval("{EVAL}\"SQR 16\"")), 4);   // keywords in the text become tokens
  EXPECT_EQ(eval("{EVAL}\"6 AND 3\"").integer, 2);
  EXPECT_EQ(eval("{EVAL}\"1 2\"").integer, 1);         // text after the expression is ignored
  EXPECT_EQ(eval("{EVAL}\"PAGE\"").integer, 0x900);
  EXPECT_EQ(eval("{EVAL}\"EVAL\"\"3\"\"\"+1").integer, 4);
  run("A%=5:B$=\"A%*2\"");
  // EVAL takes only B$ as its operand: A%*2 gives 10, and the outer text adds 1.
  EXPECT_EQ(eval("{EVAL}B$+1").integer, 11);
  EXPECT_EQ(in.sp, 0);
  EXPECT_EQ(in.ptr, kText + 5);  // the pointer is back in the outer text, on its CR
  EXPECT_EQ(eval_error("{EVAL}\"\""), kSyntaxError);
  EXPECT_EQ(eval_error("{EVAL}\"1+\"\"x\"\"\""), kTypeMismatch);
  EXPECT_EQ(eval_error("{EVAL} 1"), kTypeMismatch);
}

// A$ evaluates itself, so each level takes more room until the room check raises an error; without
// that check the recursion would have no end.
TEST_F(EvalTest, EndlessEvalNestingRunsOutOfRoom) {
  run("A$=\"EVAL A$\"");
  EXPECT_EQ(eval_error("{EVAL}A$"), kNoRoom);
}

}  // namespace
}  // namespace zrk::test
