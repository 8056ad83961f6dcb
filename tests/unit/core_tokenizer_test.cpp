/*
 * Feeds source text to the tokenizer and compares the bytes that come out with strings built from
 * tk() and line_token(). The same tokenizer serves program lines and EVAL, and the tests pin down
 * where the two differ: whether the first character starts a statement, and what happens to a line
 * number of 0. Failures arrive as a thrown BasicError, which error_of turns into its number. The
 * last test goes through the interpreter's workspace instead of a separate output buffer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "core/program.h"
#include "core/tokenizer.h"
#include "platform/pc.h"
#include "tests/unit/token_text.h"

namespace zrk {
namespace {

using namespace tok;

// Adds the CR that ends the source. The returned length does not count a CR, so expected strings
// are written without one.
std::string tokenized(const std::string& text, bool program_line) {
  const std::string source = text + "\r";
  uint8_t out[kMaxTokenizedText + 5];
  const size_t n = tokenize_text(reinterpret_cast<const uint8_t*>(source.c_str()), out,
                                 program_line ? TokenizeFor::ProgramLine : TokenizeFor::Eval);
  return std::string(reinterpret_cast<const char*>(out), n);
}

// Gives the four bytes that stand for a line number in tokenized text: the token and three coded
// bytes.
std::string line_token(uint16_t n) {
  uint8_t b[4];
  encode_line_number(n, b);
  return std::string(reinterpret_cast<const char*>(b), 4);
}

// Tokenizes as a program line and gives -1 if no error is thrown.
int error_of(const std::string& text) {
  try {
    tokenized(text, true);
  } catch (const BasicError& e) {
    return e.number;
  }
  return -1;
}

TEST(Tokenizer, KeywordsNamesAndLiterals) {
  struct Case {
    std::string text;
    bool program_line;
    std::string expected;
  };
  // PAGE, TIME and PTR have a second token for use at the start of a statement, which may follow a
  // colon, REPEAT or ON ERROR as well as the start of a program line. Some keywords match with
  // letters directly after them, as in PRINTA, while TIMEX stays a name. After FN or PROC the name
  // is copied as it is, so PROCPRINT holds no PRINT token.
  const Case cases[] = {
      {"PRINTA", true, tk(kPrint) + "A"},
      {"APRINT", true, "APRINT"},  // the name began with A
      {"PAGE", false, tk(kPage)},  // EVAL's text is no statement start
      {"PAGE=1", true, tk(kPageStatement) + "=1"},
      {"A=1:PAGE=2", true, "A=1:" + tk(kPageStatement) + "=2"},
      {"TIME=0:PRINT TIME", true, tk(kTimeStatement) + "=0:" + tk(kPrint) + " " + tk(kTime)},
      {"&FE", false, "&FE"},  // hex digits are not matched
      {"&FEOR1", false, "&FE" + tk(kOr) + "1"},  // O ends the hex number
      {"PRINT \"PRINT\"", true, tk(kPrint) + " \"PRINT\""},
      {"REM PRINT \"", true, tk(kRem) + " PRINT \""},
      {"DATA GOTO,PRINT", true, tk(kData) + " GOTO,PRINT"},
      {"*FX 15:PRINT 1", true, "*FX 15:PRINT 1"},  // star line: rest literal
      {"A*PRINT", false, "A*" + tk(kPrint)},  // "*" inside an expression
      {"FNfoo(TO)", false, tk(kFn) + "foo(" + tk(kTo) + ")"},
      {"PROCPRINT", true, tk(kProc) + "PRINT"},
      {"1E5", false, "1E5"},
      {"TIMEX", false, "TIMEX"},
      {"X=TOP", true, "X=" + tk(kTo) + "P"},
      {"P.\"A\"", true, tk(kPrint) + "\"A\""},
      {"IF A THEN PRINT", true, tk(kIf) + " A " + tk(kThen) + " " + tk(kPrint)},
      {"REPEAT PAGE=1", true, tk(kRepeat) + " " + tk(kPageStatement) + "=1"},
      {"ON ERROR PTR#1=0", true, tk(kOn) + " " + tk(kError) + " " + tk(kPtrStatement) + "#1=0"},
      // A token already there is kept, but a statement start still applies.
      {tk(kPrint) + " PAGE", true, tk(kPrint) + " " + tk(kPage)},
      {"A:" + tk(kPage) + "=1", false, "A:" + tk(kPageStatement) + "=1"},
      {tk(kTime), false, tk(kTime)},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenized(c.text, c.program_line), c.expected) << c.text;
}

TEST(Tokenizer, LineNumbersAfterJumpKeywords) {
  EXPECT_EQ(tokenized("GOTO 10", true), tk(kGoto) + " " + line_token(10));
  EXPECT_EQ(tokenized("GOTO 0", false), tk(kGoto) + " ");  // in EVAL's text a number 0 is dropped
  // A program line keeps it.
  EXPECT_EQ(tokenized("GOTO 0:GOTO 00", true), tk(kGoto) + " 0:" + tk(kGoto) + " 00");
  // The 0 stays a plain digit, without a line number token.
  EXPECT_EQ(tokenized("TRACE 0", true), tk(kTrace) + " 0");
  EXPECT_EQ(tokenized("GOTO65535", true), tk(kGoto) + line_token(65535));
  // A comma keeps the list of line numbers going, and the spaces around the numbers are kept.
  EXPECT_EQ(tokenized("ON X GOTO 10,20, 30", true),
            tk(kOn) + " X " + tk(kGoto) + " " + line_token(10) + "," + line_token(20) + ", " +
                line_token(30));
  EXPECT_EQ(tokenized("IF A THEN 100 ELSE 200", true),
            tk(kIf) + " A " + tk(kThen) + " " + line_token(100) + " " + tk(kElse) + " " +
                line_token(200));
  EXPECT_EQ(tokenized("RESTORE 4660", true), tk(kRestore) + " " + line_token(4660));
  // Each number follows its own jump keyword, with the colon copied between the two statements.
  EXPECT_EQ(tokenized("TRACE 5:GOSUB 7", true),
            tk(kTrace) + " " + line_token(5) + ":" + tk(kGosub) + " " + line_token(7));
  EXPECT_EQ(tokenized("GOTO X", true), tk(kGoto) + " X");
  // PRINT takes no line number, so its digits stay as text.
  EXPECT_EQ(tokenized("PRINT 10", true), tk(kPrint) + " 10");
  EXPECT_EQ(error_of("GOTO 65536"), kTooBig);
  // This number does not fit 32 bits either; it must give the same error, not wrap to a smaller
  // value that would pass.
  EXPECT_EQ(error_of("GOSUB 99999999999"), kTooBig);
}

TEST(Tokenizer, OutputLimit) {
  // 251 bytes is the longest result accepted.
  EXPECT_EQ(tokenized(std::string(251, 'x'), false).size(), 251u);
  try {
    tokenized(std::string(252, 'x'), false);
    // FAIL returns from the test, so input that is wrongly accepted cannot pass unnoticed.
    FAIL() << "252 bytes were accepted";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kNoRoom);
    // LINE and fragment 8, " space".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.message)), tk(kLine) + "\x08");
  }
  // Short input that grows past the limit (G.1 is 3 characters, 5 bytes tokenized).
  std::string growing;
  // 60 groups make 240 source characters, under the limit, but each becomes 6 bytes with its
  // colon, 360 in all. The limit must therefore apply to the output, not the input.
  for (int i = 0; i < 60; ++i) growing += "G.1:";
  EXPECT_EQ(error_of(growing), kNoRoom);
}

TEST(Tokenizer, InPlaceForEval) {
  auto pc = std::make_unique<PC>();
  Interp in(*pc);
  const std::string text = "LEN\"GOTO\"+PI\r";
  for (size_t i = 0; i < text.size(); ++i) in.ws[0x100 + i] = uint8_t(text[i]);
  // The result replaces the source at &100, and the 13 source bytes shrink to 10. The CR is
  // compared too, because without it the old tail of the text would still follow.
  tokenize(in, 0x100);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + 0x100), 10),
            tk(kLen) + "\"GOTO\"+" + tk(kPi) + "\r");
}

}  // namespace
}  // namespace zrk
