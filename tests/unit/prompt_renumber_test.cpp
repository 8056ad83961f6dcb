// RENUMBER on program images made by the listing loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prompt/listing.h"
#include "prompt/renumber.h"

namespace zrk {
namespace {

// The check is EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; after a failed load the caller still gets r.program.
std::vector<uint8_t> image_of(const char* listing) {
  const ListingResult r = tokenize_listing(listing);
  EXPECT_EQ(r.error, "");
  return r.program;
}

std::string listing_of(const std::vector<uint8_t>& image) {
  return list_program(image.data(), image.size());
}

// Start 100 and step 20 map 5, 7, 30, 31, 40, 50 to 100, 120, 140, 160, 180, 200, which covers
// references forwards, backwards and to the line itself.
TEST(Renumber, EveryLineNumberTokenFollowsItsLine) {
  const std::vector<uint8_t> before = image_of(
      "5 ON X GOTO 30,7,5:ON ERROR GOTO 7\n"
      "7 IF X THEN 30 ELSE 5\n"
      "30 RESTORE 7:GOSUB 30:TRACE 5\n"
      "31 PRINT \"GOTO 7\";:REM GOTO 30\n"
      "40 DATA GOTO 5\n"
      "50 *FX 7:GOTO 31\n");
  std::vector<uint8_t> image = before;
  std::vector<MissingLine> missing;
  ASSERT_TRUE(renumber_program(image, 100, 20, missing));
  EXPECT_TRUE(missing.empty());
  // Quotes, REM, DATA and a "*" line keep their digits: they are text.
  EXPECT_EQ(listing_of(image),
            "100 ON X GOTO 140,120,100:ON ERROR GOTO 120\n"
            "120 IF X THEN 140 ELSE 100\n"
            "140 RESTORE 120:GOSUB 140:TRACE 100\n"
            "160 PRINT \"GOTO 7\";:REM GOTO 30\n"
            "180 DATA GOTO 5\n"
            "200 *FX 7:GOTO 31\n");
  EXPECT_EQ(image.size(), before.size());  // every line keeps its length
}

TEST(Renumber, MissingTargetsAreKeptAndReported) {
  std::vector<uint8_t> image = image_of("10 GOTO 999\n20 GOSUB 10:RESTORE 15\n");
  std::vector<MissingLine> missing;
  ASSERT_TRUE(renumber_program(image, 1, 1, missing));
  EXPECT_EQ(listing_of(image), "1 GOTO 999\n2 GOSUB 1:RESTORE 15\n");
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].line, 1);
  EXPECT_EQ(missing[0].target, 999);
  EXPECT_EQ(missing[1].line, 2);
  EXPECT_EQ(missing[1].target, 15);
}

// Three lines from 65500 in steps of 20 would end at 65540, above 65535, so the call must refuse.
TEST(Renumber, NumbersPastTheLastLineChangeNothing) {
  const std::vector<uint8_t> before = image_of("10 GOTO 20\n20 GOTO 10\n30 END\n");
  std::vector<uint8_t> image = before;
  std::vector<MissingLine> missing;
  EXPECT_FALSE(renumber_program(image, 65500, 20, missing));
  // The refused call must leave the image untouched; the next call renumbers the same image.
  EXPECT_EQ(image, before);
  // The last line may take 65535 itself.
  EXPECT_TRUE(renumber_program(image, 65515, 10, missing));
  EXPECT_EQ(listing_of(image), "65515 GOTO 65525\n65525 GOTO 65515\n65535 END\n");
}

}  // namespace
}  // namespace zrk
