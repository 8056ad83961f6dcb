/*
 * Checks how the command tail becomes accumulator text and a memory size, and which workspace
 * cells start-up fills in. The fixture plays the host: it writes the tail into the program prefix,
 * spoils the low workspace, installs the handlers and then runs start_up, after which the tests
 * read the cells back. Anything a test wants start-up to see, such as a vector byte or a stored
 * program, must be in place before start is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/error_trap.h"
#include "core/install.h"
#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "system/install.h"
#include "system/startup.h"

namespace zrk {
namespace {

TEST(CommandTail, SwitchRule) {
  struct Case {
    const char* tail;
    const char* accumulator;  // up to the CR
    uint32_t switch_value;
  };
  // Leading spaces go, but inner and trailing ones stay. In "/4 /9 Z" the earlier switch is
  // dropped from the text as well, leaving Z and 9. A number too large for 16 bits is held at
  // &FFFF and does not wrap.
  const Case cases[] = {
      {"", "", 0},
      {"/16", "", 16},
      {"/16 ABC", "ABC", 16},
      {"   HELLO  WORLD ", "HELLO  WORLD ", 0},
      {"/ 16  X", "X", 16},        // spaces around the number are dropped too
      {"/0", "/", 0},              // 0: the slash stays, no size
      {"/0 A", "/A", 0},
      {"/80", "", 80},             // taken as a switch; the size is the default
      {"/16 /", "/", 0},           // a later slash without a number cancels it
      {"A/8B", "AB", 8},
      {"/X", "/X", 0},
      {"/4 /9 Z", "Z", 9},         // only the last slash counts
      {"/99999999999", "", 0xFFFF},
  };
  for (const Case& c : cases) {
    const std::string tail = c.tail;
    uint8_t out[200];
    const uint32_t v =
        copy_command_tail(reinterpret_cast<const uint8_t*>(tail.data()), int(tail.size()), out);
    // The CR is part of the comparison, so text left over after the expected end is caught. Bytes
    // beyond the CR are not read, as out starts uninitialised.
    const std::string expected = std::string(c.accumulator) + "\r";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), expected.size()), expected) << c.tail;
    EXPECT_EQ(v, c.switch_value) << c.tail;
  }
}

// The switch counts kilobytes from 1 to 63, so 63 gives 63 * 1024 = 64512. Zero and anything from
// 64 up give the full 64 KB segment.
TEST(CommandTail, WorkspaceSize) {
  EXPECT_EQ(workspace_bytes(0), 0x10000u);
  EXPECT_EQ(workspace_bytes(1), 1024u);
  EXPECT_EQ(workspace_bytes(16), 16384u);
  EXPECT_EQ(workspace_bytes(63), 64512u);
  EXPECT_EQ(workspace_bytes(64), 0x10000u);
  EXPECT_EQ(workspace_bytes(80), 0x10000u);
}

class StartUp : public ::testing::Test {
 protected:
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Interp in{*pc};

  void start(const std::string& tail) {
    uint8_t* psp = pc->program_prefix().bytes(linear(seg::psp, 0), 0x100);
    // The count at &80 leaves out the CR that follows the text.
    psp[0x80] = uint8_t(tail.size());
    for (size_t i = 0; i < tail.size(); ++i) psp[0x81 + i] = uint8_t(tail[i]);
    psp[0x81 + tail.size()] = 13;
    // The fill stops at &8FF, so a program stored at &900 before the call survives it.
    for (int i = 0; i < 0x900; ++i) in.ws[i] = 0xAA;  // start-up must set what it owns
    install_handlers(in);  // as the host does before start-up
    start_up(in);
  }
};

TEST_F(StartUp, CellsWithoutArguments) {
  // Marks the lowest byte of vector 1Ch and the highest byte of vector 1Fh, each vector taking
  // four bytes from address 0. The marks must turn up at the same positions in the saved copies
  // checked below.
  pc->poke(0x1C * 4, 0x11);
  pc->poke(0x1F * 4 + 3, 0x22);
  start("");
  EXPECT_EQ(in.dword(cell::at_percent), 0x90Au);
  EXPECT_EQ(in.word(cell::page), 0x900);
  EXPECT_EQ(in.himem(), 0x10000u);
  // 65536 does not fit the 16-bit cell, so it is stored as 0, which himem() reads back as the full
  // size.
  EXPECT_EQ(in.word(cell::himem), 0);
  for (uint16_t a : {cell::width, cell::count, cell::err, cell::trace_limit, cell::erl,
                     cell::error_handler_ptr, cell::resident_int('A'), cell::resident_int('Z')})
    EXPECT_EQ(in.ws[a], 0) << a;
  EXPECT_EQ(in.ws[cell::opt_flags], 0x37);
  EXPECT_EQ(in.ws[cell::escape_poll_count], 20);
  EXPECT_EQ(in.ws[cell::sys_flags], 0);
  EXPECT_EQ(in.ws[0x39F], 0);
  EXPECT_EQ(in.ws[cell::fkey_area], 0);
  EXPECT_EQ(in.ws[cell::fkey_area + 23], 0);
  EXPECT_EQ(in.ws[cell::fkey_area + 24], 0xAA);  // only 24 bytes are cleared
  EXPECT_EQ(in.ws[cell::string_accumulator], 13);
  const uint32_t vectors[] = {in.dword(cell::rdch_vector), in.dword(cell::wrch_vector),
                              in.dword(cell::inkey_vector), in.dword(cell::cli_vector)};
  // The high word is the segment F000 and the low word the routine's offset in it.
  EXPECT_EQ(vectors[0], 0xF0000000u | rom::rdch);
  EXPECT_EQ(vectors[1], 0xF0000000u | rom::wrch);
  EXPECT_EQ(vectors[2], 0xF0000000u | rom::inkey);
  EXPECT_EQ(vectors[3], 0xF0000000u | rom::cli);
  EXPECT_EQ(in.ws[cell::saved_int1c], 0x11);
  EXPECT_EQ(in.ws[cell::saved_int1f + 3], 0x22);
  // EXEC block: far pointers to the prefix's tail and file control blocks.
  EXPECT_EQ(in.dword(cell::exec_block + 2), uint32_t(seg::psp) << 16 | 0x80);
  EXPECT_EQ(in.dword(cell::exec_block + 6), uint32_t(seg::psp) << 16 | 0x5C);
  EXPECT_EQ(in.dword(cell::exec_block + 10), uint32_t(seg::psp) << 16 | 0x6C);
  // The channel buffer of handle 5 lies directly above the workspace.
  EXPECT_EQ(uint32_t(in.word(cell::buffer_segment)) * 16 + 5 * 256,
            uint32_t(seg::workspace) * 16 + 0x10000);
  // REPORT's notice line.
  const std::string notice(reinterpret_cast<const char*>(report_message(in)));
  // This must stop the test first: with fewer than two characters, size() - 2 would wrap and
  // substr would throw.
  ASSERT_GE(notice.size(), 3u);
  EXPECT_EQ(notice.substr(notice.size() - 2), "\r\n");
}

TEST_F(StartUp, MemorySwitch) {
  start("/16 ABC");
  EXPECT_EQ(in.himem(), 16384u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + 0x100), 4), "ABC\r");
  // The cell lies 5 * 256 bytes, or &50 paragraphs, below the end of the workspace. For 16384
  // bytes that makes it seg::workspace + &400 - &50.
  EXPECT_EQ(uint32_t(in.word(cell::buffer_segment)) * 16 + 5 * 256,
            uint32_t(seg::workspace) * 16 + 16384);
  start("/80");
  EXPECT_EQ(in.himem(), 0x10000u);
}

TEST_F(StartUp, SwitchTooSmallForTheProgramIsIgnored) {
  const uint8_t program[] = {5, 10, 0, 'X', 13, 0, 0xFF, 0xFF};  // TOP = &908
  for (size_t i = 0; i < sizeof program; ++i) in.ws[0x900 + i] = program[i];
  // The text after the refused switch still reaches the accumulator.
  start("/2 T");  // 2048 is below PAGE
  EXPECT_EQ(in.himem(), 0x10000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + 0x100), 2), "T\r");
  // 3072 is &C00, which leaves 760 bytes above TOP.
  start("/3");  // 3072 leaves the margin above &908
  EXPECT_EQ(in.himem(), 3072u);
}

}  // namespace
}  // namespace zrk
