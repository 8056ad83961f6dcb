/*
 * Checks the translation of typed text into tokens in its two modes: a program line, whose first
 * character starts a statement, and EVAL text, which begins inside an expression. The helpers hide
 * the buffers: tokenized() returns the result as a string, line_token() builds the expected bytes
 * of a line number, and error_of() turns a thrown BasicError into its number. The last test runs
 * the translation in place in workspace memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "core/program.h"
#include "core/tokenizer.h"
#include "platform/pc.h"

namespace zrk {
namespace {

std::string tokenized(const std::string& text, bool program_line) {
  const std::string source = text + "\r";
  uint8_t out[kMaxTokenizedText + 5];
  // The count returned leaves out the CR: PAGE in EVAL mode comes back as the single byte &90.
  const size_t n = tokenize_text(reinterpret_cast<const uint8_t*>(source.c_str()), out,
                                 program_line ? TokenizeFor::ProgramLine : TokenizeFor::Eval);
  return std::string(reinterpret_cast<const char*>(out), n);
}

std::string line_token(uint16_t n) {
  uint8_t b[4];
  encode_line_number(n, b);
  return std::string(reinterpret_cast<const char*>(b), 4);
}

int error_of(const std::string& text) {
  try {
    tokenized(text, true);
  } catch (const BasicError& e) {
    return e.number;
  }
  // Not 0, because that is the number of kNoRoom.
  return -1;
}

TEST(Tokenizer, KeywordsNamesAndLiterals) {
  struct Case {
    const char* text;
    bool program_line;
    std::string expected;
  };
  // PAGE has two tokens: &90 where a value is read and &D0, &40 higher, where a statement can
  // start, such as after a colon or REPEAT. Some expected strings are split after an escape
  // because "\xF1A" would be read as one long hex escape.
  const Case cases[] = {
      {"PRINTA", true, "\xF1" "A"},
      {"APRINT", true, "APRINT"},                    // the name began with A
      {"PAGE", false, "\x90"},                       // EVAL's text is no statement start
      {"PAGE=1", true, "\xD0=1"},
      {"A=1:PAGE=2", true, "A=1:\xD0=2"},
      {"TIME=0:PRINT TIME", true, "\xD1=0:\xF1 \x91"},
      {"&FE", false, "&FE"},                         // hex digits are not matched
      {"&FEOR1", false, "&FE\x84" "1"},              // O ends the hex number
      {"PRINT \"PRINT\"", true, "\xF1 \"PRINT\""},
      {"REM PRINT \"", true, "\xF4 PRINT \""},
      {"DATA GOTO,PRINT", true, "\xDC GOTO,PRINT"},
      {"*FX 15:PRINT 1", true, "*FX 15:PRINT 1"},    // star line: rest literal
      {"A*PRINT", false, "A*\xF1"},                  // "*" inside an expression
      {"FNfoo(TO)", false, "\xA4" "foo(\xB8)"},
      {"PROCPRINT", true, "\xF2PRINT"},
      {"1E5", false, "1E5"},
      {"TIMEX", false, "TIMEX"},
      {"X=TOP", true, "X=\xB8P"},
      {"P.\"A\"", true, "\xF1\"A\""},
      {"IF A THEN PRINT", true, "\xE7 A \x8C \xF1"},
      {"REPEAT PAGE=1", true, "\xF5 \xD0=1"},
      {"ON ERROR PTR#1=0", true, "\xEE \x85 \xCF#1=0"},
      {"\xF1 PAGE", true, "\xF1 \x90"},              // a token already there is kept
      {"A:\x90=1", false, "A:\xD0=1"},              // ... but a statement start still applies
      {"\x91", false, "\x91"},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenized(c.text, c.program_line), c.expected) << c.text;
}

// Digits become a line number token after GOTO, GOSUB, THEN, ELSE, RESTORE or TRACE, and again
// after the commas of a list; after PRINT they stay digits.
TEST(Tokenizer, LineNumbersAfterJumpKeywords) {
  EXPECT_EQ(tokenized("GOTO 10", true), "\xE5 " + line_token(10));
  EXPECT_EQ(tokenized("GOTO 0", false), "\xE5 ");  // in EVAL's text a number 0 is dropped
  EXPECT_EQ(tokenized("GOTO 0:GOTO 00", true), "\xE5 0:\xE5 00");  // a program line keeps it
  EXPECT_EQ(tokenized("TRACE 0", true), "\xFC 0");
  EXPECT_EQ(tokenized("GOTO65535", true), "\xE5" + line_token(65535));
  EXPECT_EQ(tokenized("ON X GOTO 10,20, 30", true),
            "\xEE X \xE5 " + line_token(10) + "," + line_token(20) + ", " + line_token(30));
  EXPECT_EQ(tokenized("IF A THEN 100 ELSE 200", true),
            "\xE7 A \x8C " + line_token(100) + " \x8B " + line_token(200));
  EXPECT_EQ(tokenized("RESTORE 4660", true), "\xF7 " + line_token(4660));
  EXPECT_EQ(tokenized("TRACE 5:GOSUB 7", true),
            "\xFC " + line_token(5) + ":\xE4 " + line_token(7));
  EXPECT_EQ(tokenized("GOTO X", true), "\xE5 X");
  EXPECT_EQ(tokenized("PRINT 10", true), "\xF1 10");
  EXPECT_EQ(error_of("GOTO 65536"), kTooBig);
  // Too big even for 32 bits; it must not wrap round into the valid range.
  EXPECT_EQ(error_of("GOSUB 99999999999"), kTooBig);
}

TEST(Tokenizer, OutputLimit) {
  EXPECT_EQ(tokenized(std::string(251, 'x'), false).size(), 251u);
  try {
    tokenized(std::string(252, 'x'), false);
    FAIL() << "252 bytes were accepted";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kNoRoom);
    // The message is held in coded form, a keyword token followed by a fragment code, not as
    // readable text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.message)), "\x86\x08");  // LINE space
  }
  // Short input that grows past the limit (G.1 is 3 characters, 5 bytes tokenized).
  std::string growing;
  // The input is only 240 characters, but each group becomes 6 bytes: 41 groups take 246 and the
  // 42nd passes 251.
  for (int i = 0; i < 60; ++i) growing += "G.1:";
  EXPECT_EQ(error_of(growing), kNoRoom);
}

TEST(Tokenizer, InPlaceForEval) {
  auto pc = std::make_unique<PC>();
  Interp in(*pc);
  const std::string text = "LEN\"GOTO\"+PI\r";
  for (size_t i = 0; i < text.size(); ++i) in.ws[0x100 + i] = uint8_t(text[i]);
  tokenize(in, 0x100);
  // Ten bytes take in the CR, which has to move up behind the shortened text: 13 bytes became 10.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws + 0x100), 10),
            "\xA9\"GOTO\"+\xAF\r");
}

}  // namespace
}  // namespace zrk
