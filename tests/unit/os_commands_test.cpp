// Star commands: table matching and abbreviations, the file commands,
// addresses of *LOAD and *SAVE, the flag commands and the command processor.
#include "os/channels.h"
#include "os/commands.h"
#include "os/dos_errors.h"
#include "core/install.h"
#include "platform/cpu.h"
#include "os_channel_fixture.h"

namespace zrk::test {
namespace {

class Commands : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // Character output to the auxiliary device, which goes nowhere here:
    // these tests look at effects, not at the screen.
    in.set_word(cell::opt_output, 1);
  }
  void run(const std::string& line) { interpret_command(in, text(line)); }
  int error(const std::string& line) {
    return error_of([&] { run(line); });
  }
};

TEST_F(Commands, DeleteUnderEveryNameAndAbbreviation) {
  for (const char* line : {"DELETE X", "DEL X", "ERASE X", "ERA X", "era x", "De.X", "  dElEtE   X"}) {
    put_file("X.ZRK", "x");
    run(line);
    EXPECT_FALSE(exists("X.ZRK")) << line;
  }
  EXPECT_EQ(error("DELETE X"), os_error::kFileNotFound);
  put_file("NOEXT", "x");
  run("DELETE NOEXT.");
  EXPECT_FALSE(exists("NOEXT"));
}

TEST_F(Commands, SpoolEntriesAndAbbreviation) {
  run("SP. LOG");  // the first entry with that prefix is "SPOOL "
  uint16_t h = in.word(cell::spool_handle);
  ASSERT_NE(h, 0);
  EXPECT_TRUE(exists("LOG.ZRK"));
  channel_write_byte(in, h, 'a');
  run("SPOOL");
  EXPECT_EQ(in.word(cell::spool_handle), 0);
  EXPECT_FALSE(in.pc.dos.is_open(h));
  run("SPOOLON LOG");
  channel_write_byte(in, in.word(cell::spool_handle), 'b');
  run("SPOOL");
  EXPECT_EQ(file_text("LOG.ZRK"), "ab");
  EXPECT_EQ(error("SPOOLON NONE"), os_error::kFileNotFound);
  EXPECT_EQ(in.word(cell::spool_handle), 0);
}

TEST_F(Commands, RenameBothForms) {
  put_file("A.ZRK", "1");
  run("RENAME A B");
  EXPECT_EQ(file_text("B.ZRK"), "1");
  run("REN C=B");
  EXPECT_EQ(file_text("C.ZRK"), "1");
  EXPECT_FALSE(exists("A.ZRK") || exists("B.ZRK"));
  put_file("D.ZRK", "2");
  EXPECT_EQ(error("RENAME C D"), os_error::kFileExists);
  EXPECT_EQ(error("RENAME NONE E"), os_error::kFileNotFound);
  EXPECT_EQ(error("RENAME C"), os_error::kBadCommand);
}

TEST_F(Commands, LockAndFolders) {
  put_file("F.ZRK", "f");
  run("LOCK F");
  EXPECT_EQ(in.pc.dos.get_attributes("F.ZRK").value, 0x21u);
  EXPECT_EQ(error("DELETE F"), os_error::kAccessDenied);
  run("UNLOCK F");
  EXPECT_EQ(in.pc.dos.get_attributes("F.ZRK").value, 0x20u);
  run("MD Games");
  EXPECT_TRUE(exists("Games"));
  run("CD GAMES");
  char cwd[64];
  in.pc.dos.current_dir(0, cwd);
  EXPECT_STREQ(cwd, "GAMES");
  EXPECT_EQ(error("RD \\GAMES"), os_error::kBadCommand);  // the current directory
  run("CHDIR ..");
  run("RMDIR GAMES");
  EXPECT_FALSE(exists("Games"));
  EXPECT_EQ(error("CD NONE"), os_error::kBadDirectory);
  EXPECT_EQ(error("MKDIR NONE\\SUB"), os_error::kBadDirectory);
  EXPECT_EQ(error("DRIVE"), os_error::kBadCommand);
  EXPECT_EQ(error("DRIVE C:"), -1);
}

TEST_F(Commands, SaveAndLoadAddresses) {
  for (int i = 0; i < 0x200; ++i) in.ws[0x900 + i] = uint8_t(i);
  run("SAVE X 900 +100");
  EXPECT_EQ(file_text("X.ZRK").size(), 256u);
  EXPECT_EQ(uint8_t(file_text("X.ZRK")[1]), 1);
  run("SAVE Y 0980 0a00");
  EXPECT_EQ(file_text("Y.ZRK").size(), 0x80u);
  EXPECT_EQ(uint8_t(file_text("Y.ZRK")[0]), 0x80);
  run("SAVE Z FF00 FF00");  // equal ends: 65,535 bytes
  EXPECT_EQ(file_text("Z.ZRK").size(), 65535u);
  for (const char* bad : {"SAVE W 900 800", "SAVE W 900 +10 X", "SAVE W", "SAVE W 900", "LOAD X 4000 Q"}) {
    EXPECT_EQ(error(bad), os_error::kBadCommand) << bad;
  }
  run("LOAD X 4000");
  EXPECT_EQ(in.ws[0x4000 + 0xFF], 0xFF);
  run("LOAD X 50001000");  // five digits or more: segment 5000, offset 1000
  EXPECT_EQ(pc->memory()[0x51000 + 0x10], 0x10);
  run("LOAD X 21000");  // segment 0002, offset 1000
  EXPECT_EQ(pc->memory()[0x1020 + 0x20], 0x20);
  EXPECT_EQ(error("LOAD NONE 4000"), os_error::kFileNotFound);
}

TEST_F(Commands, FlagCommands) {
  struct Case {
    const char* line;
    uint16_t cell;
    uint8_t mask;
    uint8_t want;
  } cases[] = {
      {"ESC OFF", cell::sys_flags, cell::flag_escape_disabled, cell::flag_escape_disabled},
      {"ESC ON", cell::sys_flags, cell::flag_escape_disabled, 0},
      {"ESC 1", cell::sys_flags, cell::flag_escape_disabled, cell::flag_escape_disabled},
      {"ESC", cell::sys_flags, cell::flag_escape_disabled, 0},
      {"EGA ON", cell::sys_flags, cell::flag_ega, cell::flag_ega},
      {"EGA OFF", cell::sys_flags, cell::flag_ega, 0},
      {"OPT 3", cell::opt_output, 0xFF, 3},
      {"OPT1", cell::opt_output, 0xFF, 1},
  };
  for (const Case& c : cases) {
    run(c.line);
    EXPECT_EQ(in.ws[c.cell] & c.mask, c.want) << c.line;
  }
  EXPECT_EQ(error("EDIT 10"), kSyntaxError);
  EXPECT_EQ(error("KEY 24 X"), os_error::kBadKey);
  EXPECT_EQ(error("TV 255"), -1);
  EXPECT_EQ(error("| a comment"), -1);
  EXPECT_EQ(error(""), -1);
}

TEST_F(Commands, KeyTextsWithQuotesAndBars) {
  // Entries of the function-key area: a length byte, then the text.
  auto entry = [&](int key) {
    uint16_t p = cell::fkey_area;
    for (int k = 0; k < key; ++k) p = uint16_t(p + 1 + in.ws[p]);
    return std::string(reinterpret_cast<const char*>(in.ws.data() + p + 1), in.ws[p]);
  };
  run("KEY 0 MO.3|M*EDIT|M");
  EXPECT_EQ(entry(0), "MO.3\r*EDIT\r");
  run("KEY1 \"say |\"hi|\"\" ignored");
  EXPECT_EQ(entry(1), "say \"hi\"");
  run("KEY 2 |!|A|@|?x");
  EXPECT_EQ(entry(2), std::string("\x81\0\x7Fx", 4));
  run("KEY 3 |!|!A|!|?");  // each |! adds 128, so two of them wrap round to the byte itself
  EXPECT_EQ(entry(3), "A\xFF");
  run("KEY 3 AB|");  // a bar before the end of the line stands for itself
  EXPECT_EQ(entry(3), "AB|");
  EXPECT_EQ(error("KEY 4 \"abc"), os_error::kBadString);
  EXPECT_EQ(entry(4), "abc");  // the part read stays defined
  run("KEY 0");
  EXPECT_EQ(entry(0), "");
  EXPECT_EQ(entry(1), "say \"hi\"");
  // Only the low byte of the key number counts.
  EXPECT_EQ(error("KEY 280 X"), os_error::kBadKey);
  run("KEY 257 Z");
  EXPECT_EQ(entry(1), "Z");
}

TEST_F(Commands, MachineCodeReachesTheInterpreterThroughTheCliRoutine) {
  install_os_handlers(in);
  pc->cpu.reset();
  put_file("GONE.ZRK", "");
  Registers r;
  r.ss = seg::workspace;
  r.sp = 0xF000;
  r.ds = seg::workspace;
  r.dx = text("DELETE GONE");
  pc->cpu.call_far(rom::segment, rom::cli, r);
  EXPECT_FALSE(exists("GONE.ZRK"));
  // Errors reach the caller as run-time errors.
  EXPECT_EQ(error_of([&] { pc->cpu.call_far(rom::segment, rom::cli, r); }), os_error::kFileNotFound);
}

TEST_F(Commands, EscapeStopsTypeAndLeavesNoExecFile) {
  put_file("LONG.ZRK", std::string(5000, 'x'));
  put_file("IN.ZRK", "keys");
  run("EXEC IN");
  pc->keyboard.reset();
  // The look-ahead has seen the buffer as it is; then Escape is typed.
  const uint8_t* bda = pc->memory() + 0x400;
  in.set_word(cell::kbd_tail_copy, uint16_t(bda[0x1C] | bda[0x1D] << 8));
  ASSERT_TRUE(pc->keyboard.push(27, 0x01));
  EXPECT_EQ(error("TYPE LONG"), kEscape);
  EXPECT_FALSE(in.ws[cell::sys_flags] & cell::flag_escape_pending);
  EXPECT_FALSE(in.pc.dos.is_open(6));  // TYPE's file
  EXPECT_EQ(in.word(cell::exec_handle), 0);
  EXPECT_FALSE(in.pc.dos.is_open(5));
}

TEST_F(Commands, ExecOpensOnce) {
  put_file("IN.ZRK", "keys");
  EXPECT_EQ(error("EXEC NONE"), os_error::kFileNotFound);
  run("EXEC IN");
  uint16_t h = in.word(cell::exec_handle);
  ASSERT_NE(h, 0);
  run("EXEC IN");  // already open: nothing happens
  EXPECT_EQ(in.word(cell::exec_handle), h);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(h + 1)));
}

TEST_F(Commands, OtherLinesGoToTheCommandProcessor) {
  struct Case {
    const char* line;
    const char* file;
  } cases[] = {
      {"echo one > one.txt", "one.txt"},
      {"RUN echo two > two.txt", "two.txt"},
      {"*echo three > three.txt", "three.txt"},
      {"/echo four > four.txt", "four.txt"},
      {"HELP ME > help.txt 2>&1; true", "help.txt"},
  };
  for (const Case& c : cases) {
    run(c.line);
    EXPECT_TRUE(exists(c.file)) << c.line;
  }
  EXPECT_EQ(file_text("one.txt"), "one\n");
  make_dir("Sub");
  run("CD SUB");
  run("pwd > here.txt");
  EXPECT_TRUE(exists("Sub/here.txt"));
  // The command tail in the prefix: length, "/C", the text, CR.
  const uint8_t* tail = pc->memory() + seg::psp * 16 + 0x80;
  EXPECT_EQ(tail[0], 2 + 14);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail + 1), 17), "/Cpwd > here.txt\r");
  // The EXEC block's environment word is written just before the run.
  pc->write16(seg::psp * 16 + 0x2C, 0x1234);
  in.set_word(cell::exec_block, 0xFFFF);
  run("true");
  EXPECT_EQ(in.word(cell::exec_block), 0x1234);
}

}  // namespace
}  // namespace zrk::test
