// The key poll: extended-key translation, function-key and Alt-letter
// expansion, the routine vectors, timed reads and the game port.
#include <gtest/gtest.h>

#include "core/loop.h"
#include "core/poll.h"
#include "input/key_functions.h"
#include "input/keys.h"
#include "os/clock.h"
#include "platform/clock.h"
#include "tests/unit/input_fixture.h"

namespace zrk::test {
namespace {

using Keys = std::vector<std::pair<int, int>>;

TEST_F(InputTest, ScanCodesTranslateThroughTheTable) {
  const struct { uint8_t scan; int code; } cases[] = {
      {0x03, 0x90}, {0x0F, 0x9B}, {0x3B, 0x91}, {0x44, 0x9A}, {0x47, 0x82}, {0x48, 0x8B},
      {0x49, 0x84}, {0x4B, 0x88}, {0x4D, 0x89}, {0x4F, 0x83}, {0x50, 0x8A}, {0x51, 0x85},
      {0x52, 0x86}, {0x53, 0x87}, {0x54, 0xA1}, {0x5D, 0xAA}, {0x5E, 0xB1}, {0x67, 0xBA},
      {0x68, 0xC1}, {0x71, 0xCA}, {0x73, 0x80}, {0x74, 0x81}, {0x75, 0x9D}, {0x76, 0x9F},
      {0x77, 0x9C}, {0x78, 0xD1}, {0x80, 0xD9}, {0x81, 0xD0}, {0x82, 0xDA}, {0x83, 0xDB},
      {0x84, 0x9E},
      // Keys outside the table are ignored.
      {0x01, -1}, {0x1C, -1}, {0x45, -1}, {0x72, -1}, {0x85, -1}, {0xFF, -1},
  };
  for (const auto& c : cases) {
    pc->keyboard.push(0, c.scan);
    pc->keyboard.push('.', 0x34);
    Keys want;
    if (c.code >= 0) {
      want.push_back({c.code, 0});
    } else {
      Key k;
      EXPECT_FALSE(key_poll(in, k)) << "scan " << int(c.scan);  // that poll gives no key
    }
    want.push_back({'.', '.'});
    EXPECT_EQ(poll_all(), want) << "scan " << int(c.scan);
  }
}

TEST_F(InputTest, AltLettersDeliverTheirKeywords) {
  const struct { const char* key; const char* text; } cases[] = {
      {"{Alt-A}", "AUTO"},  {"{Alt-B}", "RENUMBER"}, {"{Alt-C}", "COLOUR"}, {"{Alt-D}", "DRAW"},
      {"{Alt-E}", "ELSE"},  {"{Alt-F}", "FOR"},      {"{Alt-G}", "GOTO"},   {"{Alt-H}", "DEG"},
      {"{Alt-I}", "INPUT"}, {"{Alt-J}", "RAD"},      {"{Alt-K}", "CHAIN"},  {"{Alt-L}", "LIST"},
      {"{Alt-M}", "MODE"},  {"{Alt-N}", "NEXT"},     {"{Alt-O}", "OLD\r"},  {"{Alt-P}", "PLOT"},
      {"{Alt-Q}", "LOCAL"}, {"{Alt-R}", "RUN\r"},    {"{Alt-S}", "STEP"},   {"{Alt-T}", "THEN"},
      {"{Alt-U}", "UNTIL"}, {"{Alt-V}", "VDU"},      {"{Alt-W}", "RESTORE"}, {"{Alt-X}", "PROC"},
      {"{Alt-Y}", "REPEAT"}, {"{Alt-Z}", "END"},
  };
  for (const auto& c : cases) {
    type(c.key);
    Keys want;
    for (const char* p = c.text; *p; ++p) want.push_back({*p, *p});
    EXPECT_EQ(poll_all(), want) << c.key;
  }
  pc->keyboard.push(0, 0x35);  // the key that stands for PRINT
  EXPECT_EQ(poll_all(), (Keys{{'P', 'P'}, {'R', 'R'}, {'I', 'I'}, {'N', 'N'}, {'T', 'T'}}));
}

TEST_F(InputTest, FunctionKeysExpandTheirDefinitions) {
  define(2, "AB");
  define(12, "<");  // Left
  define(0, "z");   // Ctrl-2
  type("{F2}{Left}{F3}{Right}\\xE9");
  EXPECT_EQ(poll_all(), (Keys{{'A', 'A'}, {'B', 'B'}, {'<', '<'}, {0x93, 0}, {0x89, 0},
                              {0xE9, 0xE9}}));
  pc->keyboard.push(0, 0x03);
  EXPECT_EQ(poll_all(), (Keys{{'z', 'z'}}));
  define(2, "");  // empty again: the code comes back
  type("{F2}");
  EXPECT_EQ(poll_all(), (Keys{{0x92, 0}}));
}

TEST_F(InputTest, EveryProgrammableCodeFindsItsKey) {
  // Key n holds the single character 'A' + n; the scan codes of the keys.
  const struct { uint8_t scan; int key; } cases[] = {
      {0x03, 0},  {0x3B, 1},  {0x44, 10}, {0x0F, 11}, {0x4B, 12}, {0x4D, 13},
      {0x50, 14}, {0x48, 15}, {0x73, 16}, {0x74, 17}, {0x47, 18}, {0x4F, 19},
      {0x49, 20}, {0x51, 21}, {0x52, 22}, {0x53, 23},
  };
  for (int n = 0; n < 24; ++n) define(n, std::string(1, char('A' + n)));
  for (const auto& c : cases) {
    pc->keyboard.push(0, c.scan);
    EXPECT_EQ(poll_all(), (Keys{{'A' + c.key, 'A' + c.key}})) << "scan " << int(c.scan);
  }
}

TEST_F(InputTest, RedefiningAKeyChangesTheRestOfItsExpansion) {
  define(1, "abcd");
  type("{F1}");
  Key k;
  ASSERT_TRUE(key_poll(in, k));
  EXPECT_EQ(k.code, 'a');
  define(1, "wxyz");
  EXPECT_EQ(poll_all(), (Keys{{'x', 'x'}, {'y', 'y'}, {'z', 'z'}}));
}

TEST_F(InputTest, CorruptAreaGivesCodesUntilTheNextDefinition) {
  in.ws[cell::fkey_area] = 250;  // key 0's text runs past the area
  type("{F1}");
  EXPECT_EQ(poll_all(), (Keys{{0x91, 0}}));
  define(1, "q");  // resets the area first
  EXPECT_EQ(in.ws[cell::fkey_area], 0);
  type("{F1}");
  EXPECT_EQ(poll_all(), (Keys{{'q', 'q'}}));
}

TEST_F(InputTest, DefinitionsShareTheAreaAndStopWhenItIsFull) {
  const std::string long_text(200, 'x');
  define(23, "end");
  EXPECT_EQ(define_function_key(in, 5, reinterpret_cast<const uint8_t*>(long_text.data()), 200),
            200);
  // 256 - 24 length bytes - 3 - 200 = 29 places are left.
  EXPECT_EQ(define_function_key(in, 3, reinterpret_cast<const uint8_t*>(long_text.data()), 200),
            29);
  uint16_t text;
  uint8_t length;
  ASSERT_TRUE(function_key_text(in, 23, text, length));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + text), length), "end");
  ASSERT_TRUE(function_key_text(in, 5, text, length));
  EXPECT_EQ(length, 200);
}

TEST_F(InputTest, FlushEndsAnExpansion) {
  define(4, "hello");
  type("{F4}");
  Key k;
  ASSERT_TRUE(key_poll(in, k));
  flush_key_input(in);
  EXPECT_EQ(in.ws[cell::fkey_count], 0);
  EXPECT_TRUE(poll_all().empty());
}

// 8086 code installed in the vectors replaces the built-in routines.
TEST_F(InputTest, VectorsCanHoldMachineCode) {
  const uint8_t rdch_code[] = {0xB8, 'Q', 0x00, 0xCB};                  // MOV AX,'Q'; RETF
  const uint8_t inkey_code[] = {0x3D, 0x05, 0x00, 0x73, 0x02, 0xF8, 0xCB,  // CMP AX,5; JNC +2; CLC; RETF
                                0xB0, 'k', 0xF9, 0xCB};                    // MOV AL,'k'; STC; RETF
  in.ws.write(0x3000, rdch_code, sizeof rdch_code);
  in.ws.write(0x3010, inkey_code, sizeof inkey_code);
  in.set_word(cell::rdch_vector, 0x3000);
  in.set_word(cell::rdch_vector + 2, seg::workspace);
  in.set_word(cell::inkey_vector, 0x3010);
  in.set_word(cell::inkey_vector + 2, seg::workspace);
  in.sp = 0xF000;
  Key k = read_key(in);
  EXPECT_EQ(k.code, 'Q');
  EXPECT_EQ(k.flag, 0);
  EXPECT_EQ(read_key_timed(in, 4), -1);
  EXPECT_EQ(read_key_timed(in, 500), 'k');
}

TEST_F(InputTest, TimedReadSurvivesMidnight) {
  pc->clock.use_manual(days_from_civil(2001, 5, 5) * 86400 + 86399);  // 23:59:59
  pc->clock.advance_ms(500);
  type("{Wait:300}m");
  const uint64_t t0 = pc->clock.monotonic_ms();
  EXPECT_EQ(read_key_timed(in, 150), -1);
  const uint64_t waited = pc->clock.monotonic_ms() - t0;
  EXPECT_GE(waited, 1500u);
  EXPECT_LT(waited, 1600u);
  EXPECT_EQ(read_key_timed(in, 500), 'm');
}

// After the script is used up nothing can arrive: one long timed read
// still runs out, but a loop of short ones ends the run once nothing new
// has been displayed for the idle time (unless an *EXEC file is open).
TEST_F(InputTest, TimedReadsThatCanNeverGetAKeyEndTheRun) {
  type("a");
  EXPECT_EQ(read_char(in), 'a');
  EXPECT_EQ(read_key_timed(in, 60000), -1);
  in.set_word(cell::exec_handle, 5);  // GET may still read an *EXEC file
  for (int k = 0; k < 200; ++k) ASSERT_EQ(read_key_timed(in, 10), -1);
  in.set_word(cell::exec_handle, 0);
  int reads = 0;
  EXPECT_THROW(
      for (; reads < 20000; ++reads) read_key_timed(in, 10), ExitProgram);
  EXPECT_GE(reads, int(Keyboard::kDefaultIdleExitMs / 100) - 2);
  EXPECT_LE(reads, int(Keyboard::kDefaultIdleExitMs / 100) + 1);
}

TEST_F(InputTest, GamePortWithNothingAttached) {
  EXPECT_EQ(game_port_reading(in, 0), 0);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(game_port_reading(in, n), 65280) << n;
}

TEST_F(InputTest, FirstLookAheadSeesAnEscapeTypedBeforeIt) {
  pc->keyboard.push(27, 0x01);
  escape_lookahead(in);  // kbd_tail_copy still holds its start value 0
  EXPECT_TRUE(escape_pending());
  EXPECT_EQ(read_char(in), 27);  // still in the buffer
  in.ws[cell::sys_flags] = 0;
  in.set_word(cell::kbd_tail_copy, 0);
  pc->keyboard.push('a', 0x1E);
  pc->keyboard.push(27, 0x01);
  escape_lookahead(in);  // only the first key typed since the last look counts
  EXPECT_FALSE(escape_pending());
}

}  // namespace
}  // namespace zrk::test
