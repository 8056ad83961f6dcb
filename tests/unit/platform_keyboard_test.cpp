/*
 * Checks the way keys travel from a script or a terminal to the program that reads them. Script
 * text is parsed into key, click and wait events, which the keyboard passes on as the program
 * looks, keys by way of the ring buffer in BIOS data. Programs take them through DOS input, INT
 * 16h, a blocking wait or the mouse state, and EndOfInput ends a run that has nothing more to wait
 * for. The PC tests run on a manual clock, so waits and idle limits are measured without real
 * delay. The terminal decoder is tested by itself, from raw bytes to PC keys and mouse reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/bios_services.h"
#include "platform/key_text.h"
#include "platform/pc.h"

namespace zrk {
namespace {

// pc must stay declared before kb, because members are initialised in order and kb refers into the
// PC.
struct KeyboardTest : ::testing::Test {
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Keyboard& kb = pc->keyboard;
  void SetUp() override { pc->clock.use_manual(0); }
  // Reads a word low byte first from the BIOS data area, which starts at linear address 400h.
  uint16_t bda_word(uint16_t off) const {
    return uint16_t(pc->memory()[0x400 + off] | pc->memory()[0x401 + off] << 8);
  }
  // DOS 06h reads until nothing is ready.
  std::vector<int> drain() {
    std::vector<int> out;
    uint8_t ch;
    while (kb.dos_direct_input(ch)) out.push_back(ch);
    return out;
  }
};

// Each text must give exactly one event. Extended keys have character 0 and are told apart by scan
// code alone, while \xff has a character but no scan code.
TEST(KeyScriptTest, EscapesParseToKeys) {
  struct Case { const char* text; uint8_t ch, scan; };
  const Case cases[] = {
      {"a", 'a', 0x1E}, {"A", 'A', 0x1E}, {"\\r", 13, 0x1C}, {"\\e", 27, 0x01},
      {"\\t", 9, 0x0F}, {"\\b", 8, 0x0E}, {"\\\\", '\\', 0x2B}, {"\\x41", 'A', 0x1E},
      {"\\xff", 0xFF, 0}, {"{F1}", 0, 0x3B}, {"{F10}", 0, 0x44}, {"{Left}", 0, 0x4B},
      {"{Right}", 0, 0x4D}, {"{Up}", 0, 0x48}, {"{Down}", 0, 0x50}, {"{Home}", 0, 0x47},
      {"{End}", 0, 0x4F}, {"{PgUp}", 0, 0x49}, {"{PgDn}", 0, 0x51}, {"{Ins}", 0, 0x52},
      {"{Del}", 0, 0x53}, {"{Ctrl-Left}", 0, 0x73}, {"{Ctrl-Right}", 0, 0x74},
      {"{Shift-Tab}", 0, 0x0F}, {"{Alt-A}", 0, 0x1E}, {"{Alt-R}", 0, 0x13}, {"{Alt-Z}", 0, 0x2C},
  };
  for (const Case& c : cases) {
    auto events = parse_key_script(c.text);
    ASSERT_EQ(events.size(), 1u) << c.text;
    EXPECT_EQ(events[0].kind, ScriptEvent::Key) << c.text;
    EXPECT_EQ(events[0].ch, c.ch) << c.text;
    EXPECT_EQ(events[0].scan, c.scan) << c.text;
  }
  // Not escapes: taken as typed.
  EXPECT_EQ(parse_key_script("{F11}").size(), 5u);
  // One event comes out for each character, so the counts here equal the lengths of the strings.
  EXPECT_EQ(parse_key_script("{Alt-1}").size(), 7u);
  EXPECT_EQ(parse_key_script("\\q").size(), 2u);
  EXPECT_EQ(parse_key_script("{").size(), 1u);
  // The host checks its scripts: an unknown name is an error naming the
  // valid ones; braces around what is no name stay literal.
  for (const char* bad : {"ab{Enter}", "{F11}", "{Alt-1}", "{Wait:x}", "{Click:1}"}) {
    std::string error;
    // One bad name empties the whole result: the valid "ab" before {Enter} is not returned either.
    EXPECT_TRUE(parse_key_script(bad, true, &error).empty()) << bad;
    EXPECT_NE(error.find("unknown key {"), std::string::npos) << bad;
    EXPECT_NE(error.find("{Shift-Tab}"), std::string::npos) << bad;
  }
  for (const char* literal : {"{", "{ }", "a{}b", "{1,2}", "x{"}) {
    std::string error;
    EXPECT_EQ(parse_key_script(literal, true, &error).size(), std::string_view(literal).size()) << literal;
    EXPECT_EQ(error, "") << literal;
  }

  auto e = parse_key_script("{Click:12,345}{Wait:250}");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, ScriptEvent::Click);
  EXPECT_EQ(e[0].x, 12);
  EXPECT_EQ(e[0].y, 345);
  EXPECT_EQ(e[1].kind, ScriptEvent::Wait);
  // Waits are in hundredths of a second, so 250 is 2.5 s.
  EXPECT_EQ(e[1].centiseconds, 250u);

  // With false as the second argument a backslash is an ordinary character, so the text gives four
  // keys: a, backslash, r and the newline, which is typed as Enter (13).
  auto raw = parse_key_script("a\\r\n", false);
  ASSERT_EQ(raw.size(), 4u);
  EXPECT_EQ(raw[1].ch, '\\');
  EXPECT_EQ(raw[3].ch, 13);
}

TEST_F(KeyboardTest, RingBufferWrapsAndFillsAtFifteen) {
  for (int round = 0; round < 3; ++round) {
    int pushed = 0;
    while (kb.push(uint8_t('a' + pushed), 0)) ++pushed;
    // The ring has 16 words but one stays free, since equal head and tail pointers mean empty and
    // a sixteenth key would look the same.
    EXPECT_EQ(pushed, 15);
    uint16_t key;
    for (int i = 0; i < pushed; ++i) {
      ASSERT_TRUE(kb.pop(key));
      EXPECT_EQ(key & 0xFF, 'a' + i);
    }
    EXPECT_FALSE(kb.pop(key));
    kb.push('z', 0x2C);  // move the ring on
    ASSERT_TRUE(kb.pop(key));
  }
  // Head and tail are offsets in the BIOS data area and must have wrapped back inside the buffer
  // after three rounds.
  EXPECT_GE(bda_word(bda::kbd_head), bda::kbd_buffer);
  EXPECT_LT(bda_word(bda::kbd_tail), bda::kbd_buffer_end);
}

TEST_F(KeyboardTest, ScriptFeedsOneKeyPerLookAndExtendedKeysTakeTwoReads) {
  kb.set_script("ab{F2}");
  // The script key enters the BIOS buffer only when the program looks.
  EXPECT_TRUE(kb.empty());
  kb.look(false);
  uint16_t key;
  ASSERT_TRUE(kb.peek(key));
  // A key word holds the scan code in its high byte and the character in its low byte: 1E61h for
  // 'a'.
  EXPECT_EQ(key, 0x1E00 | 'a');
  kb.look(false);  // buffer not empty: nothing more enters
  // The pointers count bytes, so a difference of 2 is one key.
  EXPECT_EQ(bda_word(bda::kbd_tail) - bda_word(bda::kbd_head), 2);
  EXPECT_EQ(drain(), (std::vector<int>{'a', 'b', 0, 0x3C}));
}

TEST_F(KeyboardTest, EndOfScriptEndsBlockingReadThroughHandler) {
  // Static because the handler is a lambda without captures, passed with a null context. It is
  // cleared by hand below, as its value would outlast a repeated run of the test.
  static int calls;
  calls = 0;
  kb.set_end_of_input([](void*) { ++calls; }, nullptr);
  kb.set_script("x");
  EXPECT_EQ(kb.wait_key() & 0xFF, 'x');
  // The handler returns here, so the read has to throw: it has no key to give and none will come.
  EXPECT_THROW(kb.wait_key(), EndOfInput);
  EXPECT_EQ(calls, 1);
}

// A wait with a time limit can end by itself, so it returns false when the limit is up, even with
// the script over, and does not throw.
TEST_F(KeyboardTest, TimedWaitStillTimesOutAfterScript) {
  kb.set_script("");
  uint64_t before = pc->clock.monotonic_ms();
  EXPECT_FALSE(kb.wait_for_key(500));
  EXPECT_GE(pc->clock.monotonic_ms() - before, 500u);
}

// The idle rule on the manual clock, which idle polls move on by sleeping.
TEST_F(KeyboardTest, PollingAfterScriptEndsTheRunOnceTheScreenStaysStill) {
  kb.set_script("k");
  uint8_t ch;
  EXPECT_TRUE(kb.dos_direct_input(ch));
  // Taken after 'k' is read, so that only polls that find nothing are timed.
  const uint64_t start = pc->clock.monotonic_ms();
  bool drew = false;
  EXPECT_THROW(
      for (;;) {
        kb.dos_direct_input(ch);
        // Something new on the screen after 1.5 s restarts the idle time.
        if (!drew && pc->clock.monotonic_ms() - start >= 1500) {
          *pc->video.text_cell(0, 0, 0) = 'X';
          drew = true;
        }
      },
      EndOfInput);
  const uint64_t idle = pc->clock.monotonic_ms() - start;
  // The idle time counts afresh from the change at 1500 ms or later, so the run cannot end before
  // 1500 ms plus the full limit. The upper bound leaves two screen-watch periods for noticing the
  // change and the end.
  EXPECT_GE(idle, 1500u + Keyboard::kDefaultIdleExitMs);
  EXPECT_LE(idle, 1500u + Keyboard::kDefaultIdleExitMs + 2 * Keyboard::kScreenWatchMs);
}

TEST_F(KeyboardTest, IdleTimeIsSettableAndZeroNeverEnds) {
  kb.set_script("");
  kb.set_idle_exit_ms(300);
  uint8_t ch;
  const uint64_t start = pc->clock.monotonic_ms();
  EXPECT_THROW(for (;;) kb.dos_direct_input(ch), EndOfInput);
  EXPECT_LE(pc->clock.monotonic_ms() - start, 300u + 2 * Keyboard::kScreenWatchMs);

  // The loop below stops only because the polls themselves move the manual clock on to 60 s, well
  // past the limit tested above, and none of them may throw.
  auto fresh = std::make_unique<PC>();
  fresh->clock.use_manual(0);
  fresh->keyboard.set_script("");
  fresh->keyboard.set_idle_exit_ms(0);
  while (fresh->clock.monotonic_ms() < 60000) ASSERT_FALSE(fresh->keyboard.dos_direct_input(ch));
}

TEST_F(KeyboardTest, PollingThatTakesNothingEndsTheRunEvenWithKeysLeft) {
  // A paged-mode wait: looks for a Shift key while "ab" waits unread.
  kb.set_script("ab");
  // The first look brings 'a' into the buffer, but nothing takes it. Unread keys therefore do not
  // hold off the end of the run, and 'a' must still be there afterwards.
  EXPECT_THROW(for (;;) kb.look(true), EndOfInput);
  uint16_t key;
  ASSERT_TRUE(kb.peek(key));
  EXPECT_EQ(key & 0xFF, 'a');
}

TEST_F(KeyboardTest, PollingThroughAScriptedWaitIsNotIdle) {
  kb.set_script("{Wait:500}z");
  uint8_t ch;
  // The clock is moved 60 times by 60 ms, 3600 ms in all, which is short of the 5000 ms wait, so
  // 'z' must not appear in the loop however many polls are made.
  for (uint32_t i = 0; i < 60000; ++i) {
    ASSERT_FALSE(kb.dos_direct_input(ch));
    if (i % 1000 == 0) pc->clock.advance_ms(60);
  }
  pc->clock.advance_ms(5000);
  ASSERT_TRUE(kb.dos_direct_input(ch));
  EXPECT_EQ(ch, 'z');
}

TEST_F(KeyboardTest, WaitHoldsBackLaterKeys) {
  kb.set_script("{Wait:100}q");
  uint8_t ch;
  EXPECT_FALSE(kb.dos_direct_input(ch));
  pc->clock.advance_ms(990);
  EXPECT_FALSE(kb.dos_direct_input(ch));
  // 990 + 10 ms is exactly the 100 hundredths asked for: the key is due at that moment, not after
  // it.
  pc->clock.advance_ms(10);
  ASSERT_TRUE(kb.dos_direct_input(ch));
  EXPECT_EQ(ch, 'q');
  // A blocking read sleeps through a wait instead of ending.
  kb.set_script("{Wait:30}r");
  EXPECT_EQ(kb.wait_key() & 0xFF, 'r');
}

TEST_F(KeyboardTest, ClickIsSeenDownOnceThenUpAndKeysFollow) {
  // Mode 10h is 640 by 350 graphics, so the point 100,200 lies on the screen.
  pc->video_bios.set_mode(0x10);
  kb.set_script("{Click:100,200}k");
  uint16_t x, y;
  EXPECT_EQ(pc->mouse.read_state(x, y), 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  uint8_t ch;
  EXPECT_FALSE(kb.dos_direct_input(ch));  // the click is still at the head
  // This read sees the button up and uses up the click, which lets 'k' through. The next one shows
  // that the button stays up.
  EXPECT_EQ(pc->mouse.read_state(x, y), 0);
  EXPECT_EQ(pc->mouse.read_state(x, y), 0);
  ASSERT_TRUE(kb.dos_direct_input(ch));
  EXPECT_EQ(ch, 'k');
}

TEST_F(KeyboardTest, Int16ReportsStatusAndShiftState) {
  kb.set_script("m");
  Registers r;
  r.ax = 0x0100;
  int16_keyboard(*pc, r);
  EXPECT_FALSE(r.zero());
  // Function 1 clears the zero flag when a key is ready and leaves the key in the buffer, so
  // function 0 below gets the same word.
  EXPECT_EQ(r.ax, 0x3200 | 'm');
  r.ax = 0x0000;
  int16_keyboard(*pc, r);
  EXPECT_EQ(r.ax, 0x3200 | 'm');
  kb.set_shift_state(shift::ctrl | shift::left_shift);
  r.ax = 0x0200;
  int16_keyboard(*pc, r);
  // Ctrl is 4 and left Shift is 2 in the BIOS shift byte, giving 6.
  EXPECT_EQ(r.al(), 0x06);
  r.ax = 0x0100;
  int16_keyboard(*pc, r);
  // With the script used up, a status call just sets the zero flag and does not end the run.
  EXPECT_TRUE(r.zero());
}

}  // namespace
}  // namespace zrk

namespace zrk {
namespace {

TEST(TerminalKeysTest, SequencesBecomePcKeys) {
  struct Case { const char* bytes; std::vector<std::pair<int, int>> keys; };
  // Some rows are less plain: CR and LF each give Enter, byte 7Fh is Backspace, the 5 in "[1;5D"
  // means Ctrl, Escape followed by x is Alt-X, and UTF-8 text becomes code page 437 characters.
  const Case cases[] = {
      {"a", {{'a', 0x1E}}},
      {"\r\n", {{13, 0x1C}, {13, 0x1C}}},
      {"\x7f", {{8, 0x0E}}},
      {"\x01", {{1, 0x1E}}},
      {"\t", {{9, 0x0F}}},
      {"\x1b[A\x1b[D\x1bOC\x1b[B", {{0, 0x48}, {0, 0x4B}, {0, 0x4D}, {0, 0x50}}},
      {"\x1b[H\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {{0, 0x47}, {0, 0x4F}, {0, 0x49}, {0, 0x51}, {0, 0x52}, {0, 0x53}}},
      {"\x1bOP\x1b[15~\x1b[21~", {{0, 0x3B}, {0, 0x3F}, {0, 0x44}}},
      {"\x1b[1;5D\x1b[1;5C\x1b[Z", {{0, 0x73}, {0, 0x74}, {0, 0x0F}}},
      {"\x1bx", {{0, 0x2D}}},
      {"\xc3\xa9\xe2\x96\x91", {{0x82, 0}, {0xB0, 0}}},  // é, light shade
  };
  for (const Case& c : cases) {
    TerminalKeyDecoder d;
    d.feed(reinterpret_cast<const uint8_t*>(c.bytes), std::strlen(c.bytes));
    std::vector<TerminalKeyDecoder::Key> out;
    d.decode(false, out);
    std::vector<std::pair<int, int>> got;
    for (auto k : out) got.emplace_back(k.ch, k.scan);
    // Skips a leading Escape in the failure message, so that printing it does not send a live
    // control sequence to the terminal.
    EXPECT_EQ(got, c.keys) << c.bytes + (c.bytes[0] == 27);
    EXPECT_FALSE(d.has_pending());
  }
}

TEST(TerminalKeysTest, LoneEscapeWaitsUntilStale) {
  TerminalKeyDecoder d;
  std::vector<TerminalKeyDecoder::Key> out;
  const uint8_t esc[] = {0x1B, '['};
  d.feed(esc, 2);
  d.decode(false, out);  // could still become a cursor key
  EXPECT_TRUE(out.empty());
  const uint8_t rest[] = {'C'};
  d.feed(rest, 1);
  d.decode(false, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].scan, 0x4D);
  out.clear();
  d.feed(esc, 1);
  d.decode(false, out);
  EXPECT_TRUE(out.empty());
  // True says that no more bytes are expected, so the held Escape is given out as a key. With
  // false it stays pending, as above.
  d.decode(true, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].ch, 27);
}

// xterm SGR mouse reports, split anywhere, between keys: cells from 0,
// buttons held as INT 33h bits; a report that goes wrong is typed as keys.
TEST(TerminalKeysTest, MouseReportsInSgrForm) {
  const std::string input =
      "a\x1b[<0;11;6M\x1b[<32;12;7M\x1b[<2;1;1M\x1b[<0;12;7m\x1b[<35;3;4M\x1b[<2;3;4mb";
  // Cuts the input at every point, both ends included, since a read from a terminal may stop
  // inside a report. The decoder has to keep the first part until the second arrives.
  for (size_t split = 0; split <= input.size(); ++split) {
    TerminalKeyDecoder d;
    std::vector<TerminalKeyDecoder::Key> keys;
    std::vector<TerminalKeyDecoder::MouseReport> mice;
    d.feed(reinterpret_cast<const uint8_t*>(input.data()), split);
    d.decode(false, keys, &mice);
    d.feed(reinterpret_cast<const uint8_t*>(input.data()) + split, input.size() - split);
    d.decode(false, keys, &mice);
    ASSERT_EQ(keys.size(), 2u) << split;
    EXPECT_EQ(keys[0].ch, 'a');
    EXPECT_EQ(keys[1].ch, 'b');
    std::vector<std::tuple<int, int, int>> got;
    for (auto m : mice) got.emplace_back(m.column, m.row, m.buttons);
    // Columns and rows drop by one, so 11;6 becomes 10,5. The left button is bit 1 and the right
    // bit 2: pressing right while left is held gives 3, releasing left leaves 2, the move coded 35
    // keeps 2, and the last release gives 0.
    const std::vector<std::tuple<int, int, int>> expected = {
        {10, 5, 1}, {11, 6, 1}, {0, 0, 3}, {11, 6, 2}, {2, 3, 2}, {2, 3, 0}};
    EXPECT_EQ(got, expected) << split;
  }
  TerminalKeyDecoder d;
  std::vector<TerminalKeyDecoder::Key> keys;
  const std::string bad = "\x1b[<0;x";
  d.feed(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
  d.decode(true, keys);
  // Six bytes give six keys: the x cannot belong to a report, so nothing is dropped.
  EXPECT_EQ(keys.size(), bad.size());  // Escape, then the rest as typed
  EXPECT_EQ(keys[0].ch, 27);
}

}  // namespace
}  // namespace zrk
