/*
 * Places tokenized programs in the interpreter's workspace at &900 and checks the routines that
 * walk them, then checks the coded form of a line number on its own. A stored line is a length
 * byte, the number low byte first, the text and a CR; a zero length byte followed by &FFFF ends
 * the program. Fixture tests call load first, since the lookups start from the PAGE cell that it
 * sets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/interp.h"
#include "core/program.h"
#include "core/tokens.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "prompt/listing.h"

namespace zrk {
namespace {

class ProgramStore : public ::testing::Test {
 protected:
  static constexpr uint16_t kPage = 0x900;
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Interp in{*pc};

  // Places the listing at PAGE; returns the address of each line in order.
  void load(const std::string& listing) {
    // A failed ASSERT here leaves only this helper, so the calling test carries on with whatever
    // the workspace held before.
    const ListingResult r = tokenize_listing(listing);
    ASSERT_EQ(r.error, "");
    in.ws.write(kPage, r.program.data(), r.program.size());
    in.set_word(cell::page, kPage);
  }
};

// Lines 10, 20, 30 at &900, &907, &90E (lengths 7, 7, 5).
constexpr const char* kThreeLines = "10 A=1\n20 PRINT A\n30 X\n";
constexpr uint16_t kLine10 = 0x900, kLine20 = 0x907, kLine30 = 0x90E, kEnd = 0x913;

TEST_F(ProgramStore, FindLine) {
  load(kThreeLines);
  struct Case {
    uint16_t n;
    uint16_t line;
    bool found;
  };
  const Case cases[] = {
      {0, kLine10, false},  {10, kLine10, true}, {15, kLine20, false}, {20, kLine20, true},
      {30, kLine30, true},  {31, kEnd, false},   {65534, kEnd, false}, {65535, kEnd, true},
  };
  for (const Case& c : cases) {
    const LineSearch s = find_line(in, c.n);
    EXPECT_EQ(s.line, c.line) << c.n;
    EXPECT_EQ(s.found, c.found) << c.n;
  }
}

TEST_F(ProgramStore, FindLineInEmptyProgramAndWithoutEndMarker) {
  load("");
  const LineSearch s = find_line(in, 10);
  EXPECT_EQ(s.line, kPage);
  EXPECT_FALSE(s.found);
  // A zero length byte stops the walk even when its number bytes were overwritten.
  load(kThreeLines);
  // With 5 in the marker, comparing numbers would not stop a search for 40.
  in.set_word(kEnd + 1, 5);
  EXPECT_EQ(find_line(in, 40).line, kEnd);
}

TEST_F(ProgramStore, LineNumberAt) {
  load(kThreeLines);
  struct Case {
    uint16_t p;
    uint16_t line;
  };
  // A line's own first byte still belongs to the line before it: &907 gives 10 and &908 gives 20.
  // The zero length byte at &913 still gives 30, and addresses outside the program give 0.
  const Case cases[] = {
      {0, 0},           {kPage - 1, 0},      {kPage, 0},          {kLine10 + 3, 10},
      {kLine20, 10},    {kLine20 + 1, 20},   {kLine20 + 6, 20},   {kLine30, 20},
      {kLine30 + 4, 30}, {kEnd, 30},         {kEnd + 1, 0},       {0xF000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(line_number_at(in, c.p), c.line) << c.p;
}

TEST_F(ProgramStore, CheckProgramSetsTopAndCompletesTheEndMarker) {
  load(kThreeLines);
  in.ws[kEnd + 1] = 0x12;  // a file ending with a single &00
  in.ws[kEnd + 2] = 0x34;
  EXPECT_EQ(check_program(in), kEnd + 3);
  EXPECT_EQ(in.word(cell::top), kEnd + 3);
  EXPECT_EQ(in.word(kEnd + 1), 0xFFFF);

  load("");
  EXPECT_EQ(check_program(in), kPage + 3);
}

TEST(ProgramEnd, MalformedStores) {
  std::unique_ptr<uint8_t[]> ws(new uint8_t[0x10000]());
  auto watch = std::make_unique<MemoryWatch>();
  const uint8_t good[] = {5, 10, 0, 'X', 13, 0, 0xFF, 0xFF};
  std::memcpy(ws.get() + 0x900, good, sizeof good);
  EXPECT_EQ(program_end(Workspace(ws.get(), *watch), 0x900), 0x908);
  // &904 is the last byte of the five-byte line at &900. A malformed store gives 0 instead of an
  // end address.
  ws[0x904] = ':';  // the line no longer ends with CR
  EXPECT_EQ(program_end(Workspace(ws.get(), *watch), 0x900), 0);
  // Lines that never reach a zero length byte: stopped at the end of the workspace.
  std::memset(ws.get(), 13, 0x10000);
  EXPECT_EQ(program_end(Workspace(ws.get(), *watch), 0x900), 0);
  // The order of line numbers is not checked.
  const uint8_t unordered[] = {5, 20, 0, 'X', 13, 5, 10, 0, 'Y', 13, 0};
  // Only one zero is copied, and the bytes after it are still 13, yet the end is &90A + 3.
  std::memcpy(ws.get() + 0x900, unordered, sizeof unordered);
  EXPECT_EQ(program_end(Workspace(ws.get(), *watch), 0x900), 0x90D);
}

TEST(LineNumberToken, EncodesAndDecodesEveryNumber) {
  uint8_t b[4];
  // 4660 is &1234: &74 and &52 are &34 and &12 with &40 added.
  encode_line_number(4660, b);
  EXPECT_EQ(b[0], tok::kLineNumber);
  EXPECT_EQ(b[1], 0x54);
  EXPECT_EQ(b[2], 0x74);
  EXPECT_EQ(b[3], 0x52);
  // The counter is wider than 16 bits, or it would wrap after 65535 and the loop would not end.
  for (uint32_t n = 0; n <= 0xFFFF; ++n) {
    encode_line_number(uint16_t(n), b);
    for (int i = 1; i < 4; ++i) ASSERT_TRUE(b[i] >= 0x40 && b[i] <= 0x7F) << n;
    ASSERT_EQ(decode_line_number(b + 1), n);
  }
}

}  // namespace
}  // namespace zrk
