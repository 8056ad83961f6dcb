#include <gtest/gtest.h>

#include <string>

#include "core/keywords.h"
#include "core/tokens.h"
#include "tests/unit/token_text.h"

namespace zrk {
namespace {

using namespace tok;

struct MatchCase {
  const char* text;
  uint8_t token;   // 0: no keyword
  size_t length;
};

TEST(KeywordMatch, StoredOrderAbbreviationsAndConditionalKeywords) {
  const MatchCase cases[] = {
      {"P.", kPrint, 2},      // abbreviation: the first P entry is PRINT
      {"E.", kEndProc, 2},    // ENDPROC comes before END
      {"EN.", kEndProc, 3},
      {"END:", kEnd, 3},      // conditional, followed by a non-name character
      {"ENDX", 0, 0},         // conditional, followed by a name character
      {"ENDPROC", kEndProc, 7},
      {"PRINTA", kPrint, 5},  // not conditional: matches whatever follows
      {"TIMEX", 0, 0},
      {"TIME$", kTime, 4},    // "$" is not a name character
      {"TIME", kTime, 4},
      {"TOP", kTo, 2},        // TO matches the start of TOP
      {"GET$", kGetStr, 4},   // GET$ is found before GET
      {"GETX", kGet, 3},
      {"INKEY$(", kInkeyStr, 6},
      {"INKEY(", kInkey, 5},
      {"COLOR 1", kColour, 5},  // second name of COLOUR's token
      {"HIMEM=", kHimem, 5},  // the expression form; the tail entry is never reached
      {"PAGE ", kPage, 4},
      {"INSTR(", kInstr, 6},
      {"OSCLI", kOscli, 5},
      {"WIDTH", kWidth, 5},
      {"A", 0, 0},            // name characters left over
      {"AN.", kAnd, 3},
      {"X", 0, 0},            // above W: the &FF &FF sentinel ends the walk
      {"Z9", 0, 0},
      {"print", 0, 0},        // only capitals form keywords
      {"1E5", 0, 0},
  };
  for (const MatchCase& c : cases) {
    std::string text = std::string(c.text) + "\r";
    const KeywordMatch m = match_keyword(reinterpret_cast<const uint8_t*>(text.c_str()));
    EXPECT_EQ(m.token, c.token) << c.text;
    EXPECT_EQ(m.length, c.length) << c.text;
  }
}

TEST(KeywordTable, StoredLayout) {
  const uint8_t* t = keyword_table();
  const size_t n = keyword_table_size();
  ASSERT_GT(n, 10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), 4), tk(kAnd) + "AND");
  EXPECT_EQ(t[n - 2], 0xFF);
  EXPECT_EQ(t[n - 1], 0xFF);
  // The eight fragments stand just before the end bytes, in code order.
  const std::string fragments =
      "\x01Missing \x02No such \x03" "Bad \x04 range\x05variable\x06Out of\x07No \x08 space";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + n - 2 - fragments.size()),
                        fragments.size()),
            fragments);
  // A conditional keyword carries &00 after its name.
  const std::string whole(reinterpret_cast<const char*>(t), n);
  EXPECT_NE(whole.find(tk(kBget) + "BGET" + tk(0) + tk(kBput) + "BPUT" + tk(0)), std::string::npos);
  EXPECT_NE(whole.find(tk(kHimemStatement) + "HIMEM" + tk(kLomemStatement) + "LOMEM" +
                       tk(kPageStatement) + "PAGE" + tk(kPtrStatement) + "PTR" +
                       tk(kTimeStatement) + "TIME\x01"),
            std::string::npos);
  // The names of the conditional keywords, each directly before its &00.
  std::string conditional;
  for (size_t i = 1; i < n - 2 - fragments.size(); ++i) {
    if (t[i] != 0) continue;
    size_t start = i;
    while (!is_token(t[start - 1])) --start;
    conditional += std::string(reinterpret_cast<const char*>(t + start), i - start) + " ";
  }
  EXPECT_EQ(conditional,
            "BGET BPUT CLEAR CLOSE CLG CLS COUNT ENDPROC END ERL EOF ERR EXT FALSE HIMEM LOMEM "
            "NEW OLD PAGE PTR PI POS RETURN REPORT RUN RND STOP TIME TRUE VPOS ");
}

TEST(KeywordTable, WordsOfTokensAndFragments) {
  struct WordCase {
    uint8_t code;
    const char* word;
  };
  const WordCase cases[] = {
      {kColour, "COLOUR"}, {kPageStatement, "PAGE"}, {kPage, "PAGE"},   {kEnd, "END"},
      {kFn, "FN"},         {kOscli, "OSCLI"},        {0x04, " range"}, {0x01, "Missing "},
      {kLineNumber, ""},   {0x09, ""},               {kEof, "EOF"},    {kStringStr, "STRING$("},
  };
  for (const WordCase& c : cases) {
    const Word w = word_of(c.code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.text ? w.text : (const uint8_t*)""),
                          w.length),
              c.word)
        << int(c.code);
  }
  // Every token other than the line-number token has a word.
  for (int b = kFirstToken; b <= 0xFF; ++b) {
    if (b == kLineNumber) continue;
    EXPECT_GT(word_of(uint8_t(b)).length, 0u) << b;
  }
}

}  // namespace
}  // namespace zrk
