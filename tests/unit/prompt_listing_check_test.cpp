// The listing check: each small listing gives its one finding; KORVEL's
// listing gives none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "prompt/listing_check.h"

namespace zrk {
namespace {

// Every listing holds exactly one mistake, so the size check also shows that no mistake sets off a
// second finding.
TEST(ListingCheck, EachMistakeGivesItsMessage) {
  struct Case {
    std::string listing;
    // Counts lines of the text from 1, blank ones included, and is not the BASIC number: the
    // second PROCa has BASIC number 30 but is reported at 4, because the empty line counts as 3.
    size_t line;
    const char* message;
  };
  // In the length case the 250 x's and two quotes make 252 bytes, past the 251 limit before PRINT
  // is counted.
  const Case cases[] = {
      {"10 print \"x\"\n", 1, "\"print\" is a keyword in lower case: it is read as a variable name"},
      {"10 FOR I=1 to 3:NEXT\n", 1, "\"to\" is a keyword in lower case: it is read as a variable name"},
      {"10 A$=chr$(65)\n", 1, "\"chr\" is a keyword in lower case: it is read as a variable name"},
      {"10 DEF PROCa:ENDPROC\n20 A=1:DEF PROCb:ENDPROC\n", 2,
       "DEF does not start its line, so the definition is never found"},
      {"10 GOTO 50\n", 1, "line 50 does not exist"},
      {"10 IF A THEN 10 ELSE 30\n", 1, "line 30 does not exist"},
      {"10 ON A GOSUB 10,20:END\n", 1, "line 20 does not exist"},
      {"10 RESTORE 5\n", 1, "line 5 does not exist"},
      {"10 PROCnone\n", 1, "PROCnone is called but never defined"},
      {"10 PRINT FNsq(2)\n20 DEF FNsq2(X)=X*X\n", 1, "FNsq is called but never defined"},
      {"10 DEF PROCa\n20 ENDPROC\n\n30 DEF PROCa\n", 4,
       "PROCa is defined twice (first at listing line 1)"},
      {"10 PRINT \"abc\n", 1, "unbalanced quotes"},
      {"10 PRINT (1+2\n", 1, "unbalanced brackets"},
      {"10 PRINT LEFT$(\"ab\",1))\n", 1, "unbalanced brackets"},
      {"10\tPRINT 1\n", 1, "a tab after the line number (the text starts with it)"},
      {"10 A=1\n20 PRINT \"" + std::string(250, 'x') + "\"\n", 2,
       "line too long (more than 251 bytes once tokenized)"},
      {"20 A=1\n10 B=2\n", 2, "line 10 is out of order (after 20)"},
  };
  for (const Case& c : cases) {
    const std::vector<Finding> found = check_listing(c.listing);
    // Must stop the test here on a mismatch, since found[0] is read next and an empty result has
    // no such element.
    ASSERT_EQ(found.size(), 1u) << c.listing;
    EXPECT_EQ(found[0].line, c.line) << c.listing;
    EXPECT_EQ(found[0].message, c.message) << c.listing;
  }
}

TEST(ListingCheck, WhatTheDialectAllowsGivesNothing) {
  const char* const clean[] = {
      "10 len$=\"a\":count%=1:Print=2:a=LEN len$\n",   // variables, not keywords
      "10 REM print \"goto 99 (\n20 DATA \"a,(b\n",    // REM and DATA are text
      "10 *KEY 1 \"x(\n",                              // so is a star command
      "10 PRINT \"PROCx FNy GOTO 9 )\"\n",             // and a string
      "10 TRACE 100:GOTO 20\n20 PROCa(1):PRINT FNb$\n30 DEF PROCa(N):ENDPROC\n"
      "40 DEF FNb$=\"b\"\n",
      "10 DIM C% 20:P%=C%\n20 [OPT 0\n30 mov ax,[bx]:ret\n40 ]\n50 X=1E5+&FE\n",
  };
  for (const char* listing : clean) EXPECT_TRUE(check_listing(listing).empty()) << listing;
}

TEST(ListingCheck, KorvelIsClean) {
  // Binary mode hands the checker the file's bytes with no line-end translation.
  std::ifstream file(std::string(ZRK_SOURCE_DIR) + "/app/korvel.bas", std::ios::binary);
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<Finding> found = check_listing(text.str());
  // One failure per finding, so a single run lists every problem with its place in the listing.
  for (const Finding& f : found) ADD_FAILURE() << f.line << ": " << f.message;
}

}  // namespace
}  // namespace zrk
