// Operator priority, associativity, integer routines and the type rules.
#include "tests/unit/eval_fixture.h"
#include "core/tokens.h"

namespace zrk::test {
namespace {

struct IntCase {
  const char* text;
  int32_t value;
};

TEST_F(EvalTest, IntegerExpressions) {
  const IntCase cases[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"2^3^2", 64},            // ^ is left-associative
      {"-2^2", 4},              // unary minus binds its factor
      {"-2^3", -8},
      {"{NOT} 2^2", 9},
      {"10-4-3", 3},
      {"7 {DIV} 2", 3},
      {"-7 {DIV} 2", -3},
      {"7 {MOD} 3", 1},
      {"-7 {MOD} 3", -1},
      {"6 {AND} 3", 2},
      {"6 {OR} 3", 7},
      {"6 {EOR} 3", 5},
      {"1 {OR} 2 {AND} 0", 1},  // AND binds tighter than OR
      {"3=3 {AND} 2<3", -1},
      {"1=2=3", 0},             // "=3" left unread
      {"1<2", -1}, {"2<1", 0}, {"1<=1", -1}, {"1=<1", -1}, {"2>=3", 0}, {"3=>3", -1},
      {"1<>2", -1}, {"1><1", 0}, {"2>1", -1}, {"-1<1", -1},
      {"&FF", 255},
      {"&FFFFFFFFF", -1},       // digits beyond eight push the first ones out
      {"&7FFFFFFF", 2147483647},
      {"-&80000000", INT32_MIN},
      {"+5", 5},
      {"{NOT} 0", -1},
      {"{TRUE}", -1},
      {"{FALSE}", 0},
      {"  1  +  2  ", 3},
      {"2*-3", -6},
      {"1 {OR} 2=2", -1},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    Value v = eval(c.text);
    ASSERT_TRUE(v.is_int());
    EXPECT_EQ(v.integer, c.value);
  }
}

TEST_F(EvalTest, OnlyOneComparisonPerLevel) {
  eval("1=2=3");
  EXPECT_EQ(in.ws[in.ptr], '=');
  EXPECT_EQ(in.ws[in.ptr + 1], '3');
  // After AND, a second comparison is left as well.
  eval("1 {AND} 2=3=4");
  EXPECT_EQ(in.ws[in.ptr], '=');
  EXPECT_EQ(in.ws[in.ptr + 1], '4');
}

TEST_F(EvalTest, LiteralsAndTheLineNumberToken) {
  Value v = eval("1e2");  // only an upper-case E starts an exponent
  EXPECT_EQ(v.integer, 1);
  EXPECT_EQ(in.ws[in.ptr], 'e');
  EXPECT_EQ(eval("\x8D\x54\x74\x52").integer, 4660);
  EXPECT_EQ(eval("123456789").integer, 123456789);
  EXPECT_EQ(eval("2147483647").integer, 2147483647);
  EXPECT_TRUE(eval("2147483648").is_real());
  EXPECT_TRUE(eval("1.0").is_real());
  EXPECT_TRUE(eval("1.").is_int());
  // A remembered literal is not reused once the text at its address changes.
  EXPECT_EQ(to_integer(eval("2.5*2")), 5);
  EXPECT_EQ(to_integer(eval("3.5*2")), 7);
  EXPECT_EQ(to_integer(eval("2.5E1")), 25);
}

TEST_F(EvalTest, StringLeftOperandEndsTheNumericLevels) {
  Value v = eval("\"A\"-1");
  EXPECT_EQ(text(v), "A");
  EXPECT_EQ(in.ws[in.ptr], '-');
  v = eval("\"A\" {AND} 1");
  EXPECT_EQ(text(v), "A");
  EXPECT_EQ(in.ws[in.ptr], tok::kAnd);
}

TEST_F(EvalTest, IntegerOverflowBecomesReal) {
  const char* cases[] = {"2147483647+1", "65536*32768", "-2147483647-2"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    Value v = eval(c);
    EXPECT_TRUE(v.is_real());
  }
  // The rule is about the product's magnitude: -2^31 is a real here.
  EXPECT_TRUE(eval("-65536*32768").is_real());
  EXPECT_TRUE(eval("-2147483647-1").is_int());
  EXPECT_EQ(to_integer(eval("(2147483647+1)/2")), 1073741824);
}

TEST_F(EvalTest, MixedOperandsUseReals) {
  EXPECT_EQ(eval("1.5 {AND} 3").integer, 1);
  EXPECT_EQ(eval("7.9 {DIV} 2").integer, 3);
  EXPECT_EQ(eval("1.5<2").integer, -1);
  EXPECT_EQ(eval("2=2.0").integer, -1);
  EXPECT_TRUE(eval("1/2").is_real());
  Value zero = eval("0.5-0.5");  // a zero result is the integer 0
  ASSERT_TRUE(zero.is_int());
  EXPECT_EQ(zero.integer, 0);
  EXPECT_TRUE(eval("4/2").is_real());  // "/" is always real
}

TEST_F(EvalTest, ApplyOperatorEveryCode) {
  // Codes as NEXT and the evaluator use them, on integers and on reals.
  const struct { int code; int32_t a, b, result; } cases[] = {
      {0, 12, 10, 8}, {1, -7, 2, -3}, {2, 12, 10, 6}, {3, -7, 2, -1}, {4, 12, 10, 14},
      {5, 2, 2, -1}, {6, 2, 2, 0}, {7, 1, 2, 0}, {8, 1, 2, -1}, {9, 3, 3, -1},
      {10, 6, 7, 42}, {11, 6, 7, 13}, {12, 3, 2, -1}, {13, 6, 7, -1}, {14, 2, 10, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(to_integer(apply_operator(in, c.code, Value::of_int(c.a), Value::of_int(c.b))), c.result);
    // The same through reals gives the same value.
    Value ra = to_real(c.a), rb = to_real(c.b);
    EXPECT_EQ(to_integer(apply_operator(in, c.code, ra, rb)), c.result);
  }
  Value half = apply_operator(in, 15, Value::of_int(1), Value::of_int(2));
  ASSERT_TRUE(half.is_real());
  EXPECT_EQ(half.real.exponent, 0x7F);
  EXPECT_TRUE(apply_operator(in, 11, Value::of_int(INT32_MAX), Value::of_int(1)).is_real());
  EXPECT_TRUE(apply_operator(in, 13, Value::of_int(INT32_MIN), Value::of_int(1)).is_real());
}

struct ErrorCase {
  const char* text;
  int error;
};

TEST_F(EvalTest, Errors) {
  const ErrorCase cases[] = {
      {"1+\"A\"", kTypeMismatch},
      {"\"A\"+1", kTypeMismatch},
      {"-\"A\"", kTypeMismatch},
      {"+\"A\"", kTypeMismatch},
      {"1=\"A\"", kTypeMismatch},
      {"\"A\"=1", kTypeMismatch},
      {"\"A\"*2", kTypeMismatch},
      {"1 {AND} \"A\"", kTypeMismatch},
      {"1==2", kSyntaxError},
      {"1<<2", kSyntaxError},
      {"1>>2", kSyntaxError},
      {"&ff", kBadHex},
      {"&", kBadHex},
      {"(1+2", kMissingBracket},
      {"\"abc", kMissingQuote},
      {"1+", kSyntaxError},
      {"", kSyntaxError},
      {"{AND}", kSyntaxError},
      {"{DIM}", kSyntaxError},
      {"{TO} P", kSyntaxError},
      {"1E10 {AND} 1", kTooBig},
      {"1/0", kDivisionByZero},
      {"1 {DIV} 0", kDivisionByZero},
      {"undefined", kNoSuchVariable},
      {"X(1)", kArray},
      {"#", kSyntaxError},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eval_error(c.text), c.error);
  }
}

TEST_F(EvalTest, StringsConcatenateAndCompare) {
  EXPECT_EQ(text(eval("\"AB\"+\"CD\"+\"E\"")), "ABCDE");
  EXPECT_EQ(text(eval("\"\"\"\"")), "\"");  // a doubled quote is one quote
  EXPECT_EQ(text(eval("\"a\"\"b\"")), "a\"b");
  const IntCase cases[] = {
      {"\"\"<\"a\"", -1},
      {"\"ab\"<\"abc\"", -1},
      {"\"abc\"=\"abc\"", -1},
      {"\"abc\"<>\"abd\"", -1},
      {"\"b\">\"abc\"", -1},
      {"\"\x80\">\"a\"", -1},  // bytes compare unsigned
      {"\"A\"+\"B\"=\"AB\"", -1},
      {"\"x\">=\"x\"", -1},
      {"\"x\"<=\"w\"", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eval(c.text).integer, c.value);
  }
}

TEST_F(EvalTest, ConcatenationLimit) {
  std::string a(200, 'a'), b(55, 'b');
  EXPECT_EQ(text(eval("\"" + a + "\"+\"" + b + "\"")), a + b);
  EXPECT_EQ(eval_error("\"" + a + "\"+\"" + b + "c\""), kStringTooLong);
}

TEST_F(EvalTest, PendingOperandsLiveOnTheStackAndArePopped) {
  in.sp = 0x8000;
  EXPECT_EQ(eval("1+(2*(3-(\"x\"=\"x\")))").integer, 9);
  EXPECT_EQ(in.sp, 0x8000);
  // Pending operands make room checks fail where the stack meets the heap.
  in.set_word(cell::free_ptr, 0x8000 - 520);
  EXPECT_EQ(eval("1").integer, 1);
  EXPECT_EQ(eval_error("1+(2+3)"), kNoRoom);
}

}  // namespace
}  // namespace zrk::test
