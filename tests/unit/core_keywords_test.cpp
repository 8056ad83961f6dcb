#include <gtest/gtest.h>

#include <string>

#include "core/keywords.h"

namespace zrk {
namespace {

struct MatchCase {
  const char* text;
  uint8_t token;   // 0: no keyword
  size_t length;
};

TEST(KeywordMatch, StoredOrderAbbreviationsAndConditionalKeywords) {
  const MatchCase cases[] = {
      {"P.", 0xF1, 2},        // abbreviation: the first P entry is PRINT
      {"E.", 0xE1, 2},        // ENDPROC comes before END
      {"EN.", 0xE1, 3},
      {"END:", 0xE0, 3},      // conditional, followed by a non-name character
      {"ENDX", 0, 0},         // conditional, followed by a name character
      {"ENDPROC", 0xE1, 7},
      {"PRINTA", 0xF1, 5},    // not conditional: matches whatever follows
      {"TIMEX", 0, 0},
      {"TIME$", 0x91, 4},     // "$" is not a name character
      {"TIME", 0x91, 4},
      {"TOP", 0xB8, 2},       // TO matches the start of TOP
      {"GET$", 0xBE, 4},      // GET$ is found before GET
      {"GETX", 0xA5, 3},
      {"INKEY$(", 0xBF, 6},
      {"INKEY(", 0xA6, 5},
      {"COLOR 1", 0xFB, 5},   // second name of COLOUR's token
      {"HIMEM=", 0x93, 5},    // the expression form; the tail entry is never reached
      {"PAGE ", 0x90, 4},
      {"INSTR(", 0xA7, 6},
      {"OSCLI", 0xFF, 5},
      {"WIDTH", 0xFE, 5},
      {"A", 0, 0},            // name characters left over
      {"AN.", 0x80, 3},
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
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), 4), "\x80" "AND");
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
  EXPECT_NE(whole.find(std::string("\x9A" "BGET\0\xD5" "BPUT\0", 11)), std::string::npos);
  EXPECT_NE(whole.find("\xD3" "HIMEM\xD2" "LOMEM\xD0" "PAGE\xCF" "PTR\xD1" "TIME\x01"),
            std::string::npos);
  // The names of the conditional keywords, each directly before its &00.
  std::string conditional;
  for (size_t i = 1; i < n - 2 - fragments.size(); ++i) {
    if (t[i] != 0) continue;
    size_t start = i;
    while (t[start - 1] < 0x80) --start;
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
      {0xFB, "COLOUR"}, {0xD0, "PAGE"}, {0x90, "PAGE"},   {0xE0, "END"},
      {0xA4, "FN"},     {0xFF, "OSCLI"}, {0x04, " range"}, {0x01, "Missing "},
      {0x8D, ""},       {0x09, ""},      {0xC5, "EOF"},    {0xC4, "STRING$("},
  };
  for (const WordCase& c : cases) {
    const Word w = word_of(c.code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.text ? w.text : (const uint8_t*)""),
                          w.length),
              c.word)
        << int(c.code);
  }
  // Every token other than the line-number token has a word.
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b == 0x8D) continue;
    EXPECT_GT(word_of(uint8_t(b)).length, 0u) << b;
  }
}

}  // namespace
}  // namespace zrk
