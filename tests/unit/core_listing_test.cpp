/*
 * Checks the conversion between listing text and the stored program in both directions.
 * tokenize_listing() turns numbered lines into program bytes or returns an error text that names
 * the offending listing line, and list_program() turns the bytes back into text. The tests compare
 * exact bytes, exact messages and a full round trip, so a change to the stored format or the
 * wording shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "prompt/listing.h"

namespace zrk {
namespace {

TEST(Listing, LinesAreTokenizedFromAStatementStart) {
  const ListingResult r = tokenize_listing("10 PAGE=&1000\r\n20  GOTO 10\n\n30\n");
  ASSERT_EQ(r.error, "");
  const std::string expected =
      std::string("\x0B\x0A\x00\xD0=&1000\r", 11) +          // one space after the number dropped
      std::string("\x0B\x14\x00 \xE5 \x8D\x54\x4A\x40\r", 11) +  // the second space kept
      std::string("\x04\x1E\x00\r", 4) + std::string("\x00\xFF\xFF", 3);
  EXPECT_EQ(std::string(r.program.begin(), r.program.end()), expected);
  // A byte order mark before the first line is not text.
  EXPECT_EQ(tokenize_listing("\xEF\xBB\xBF" "30\n").program, tokenize_listing("30\n").program);
  EXPECT_EQ(tokenize_listing("\xEF\xBB\xBF" "30\n").error, "");
}

TEST(Listing, RejectedLinesNameTheListingLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"10 A=1\n5 B=2\n", "line 2: line 5 is out of order (after 10)"},
      {"10 A=1\n\n10 B=2\n", "line 3: duplicate line number 10"},
      {"65536 A=1\n", "line 1: line number above 65535"},
      {"10 A=1\nPRINT\n", "line 2: text without a line number"},
      {"10 GOTO 70000\n", "line 1: a line number in the text is above 65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenize_listing(c.text).error, c.error) << c.text;

  // With four bytes of overhead, 251 characters make 255, the most a length byte can hold; 252
  // would need 256.
  const std::string fits = "10 " + std::string(251, 'x') + "\n";
  EXPECT_EQ(tokenize_listing(fits).error, "");
  const std::string too_long = "10 A=1\n20 " + std::string(252, 'x') + "\n";
  EXPECT_EQ(tokenize_listing(too_long).error,
            "line 2: line too long (more than 251 bytes once tokenized)");
  EXPECT_EQ(tokenize_listing("10 PRINT \"\xFF\xFE\"\n").error,
            "line 1: character not in the PC character set");
}

TEST(Listing, ListingRoundTrip) {
  const std::string text =
      "10 REM PRINT stays as typed\n"
      "20 IF A% THEN 100 ELSE GOTO 20\n"
      "30 PRINT \"GOTO \xC3\xA9 \xE2\x94\x80\";TAB(3);COLOUR\n"
      "40 DATA PRINT,1E5\n"
      "100 *FX 15:PRINT\n"
      "101 A=1:*ECHO \xC3\xA9\n"              // CP437 &82 (the EOR token's value) in a star line
      "102 IF A THEN *ECHO \xC3\xA9\xC3\xA0\n"
      "103 PRINT 2*PI\n"
      "104 TRACE 0:GOTO 0\n"
      "105\n"
      "110 ON ERROR LOCAL PAGE=FNx(TOP)\n"
      "65535 END\n";
  const ListingResult r = tokenize_listing(text);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(list_program(r.program.data(), r.program.size()), text);
  // COLOR lists as COLOUR, P. as PRINT.
  const ListingResult abbreviated = tokenize_listing("1 COLOR 1:P.\"A\"\n");
  EXPECT_EQ(list_program(abbreviated.program.data(), abbreviated.program.size()),
            "1 COLOUR 1:PRINT\"A\"\n");
}

}  // namespace
}  // namespace zrk
