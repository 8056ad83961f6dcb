// What the drive lets a program name and see: device names through every
// file-naming route, and links that lead out of the drive folder.
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "os/channels.h"
#include "os/commands.h"
#include "os/dos_errors.h"
#include "os_channel_fixture.h"
#include "platform/dos.h"

namespace zrk::test {
namespace {

class DriveNames : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    in.set_word(cell::opt_output, 1);  // listings to the auxiliary device
    put_file("IN.ZRK", "data");
    put_file("NUL.ZRK", "host file named like a device");
    make_dir("SUB");
  }
  int star(const std::string& line) {
    return error_of([&] { interpret_command(in, text(line)); });
  }
  // INT 21h from 8086 code with DS:DX (and ES:DI for a second name) at
  // names in low memory; the DOS error, or 0 with carry clear.
  uint16_t int21(uint16_t ax, const std::string& name, const std::string& second = "") {
    for (size_t i = 0; i <= name.size(); ++i)
      pc->poke(0x7000 + uint32_t(i), uint8_t(name.c_str()[i]));
    for (size_t i = 0; i <= second.size(); ++i)
      pc->poke(0x7100 + uint32_t(i), uint8_t(second.c_str()[i]));
    Registers r;
    r.ds = r.es = 0x700;
    r.dx = 0;
    r.di = 0x100;
    r.cx = 0;
    r.ss = 0x3000;
    r.sp = 0xFFF0;
    r.ax = ax;
    pc->cpu.interrupt(0x21, r);
    return r.carry() ? r.ax : 0;
  }
  std::set<std::string> host_entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      names.insert(std::filesystem::relative(e.path(), root).string() + ":" +
                   (e.is_regular_file() ? std::to_string(e.file_size()) : "dir"));
    }
    return names;
  }
};

TEST_F(DriveNames, DeviceNamesAreNeverFilesOrFolders) {
  struct Case {
    const char* what;
    std::function<int()> run;
    int expected;  // the run-time error, or the DOS error code for INT 21h
  };
  const std::vector<Case> cases = {
      {"*REN IN NUL", [&] { return star("REN IN NUL"); }, os_error::kFileExists},
      {"*RENAME CON=IN", [&] { return star("RENAME CON=IN"); }, os_error::kFileExists},
      {"*REN IN SUB\\AUX.TXT", [&] { return star("REN IN SUB\\AUX.TXT"); }, os_error::kFileExists},
      {"*REN NUL OUT", [&] { return star("REN NUL OUT"); }, os_error::kFileNotFound},
      {"*MD CON", [&] { return star("MD CON"); }, os_error::kAccessDenied},
      {"*MKDIR SUB\\prn", [&] { return star("MKDIR SUB\\prn"); }, os_error::kAccessDenied},
      {"*DEL NUL", [&] { return star("DEL NUL"); }, os_error::kFileNotFound},
      {"*ERASE nul.zrk", [&] { return star("ERASE nul.zrk"); }, os_error::kFileNotFound},
      {"*RD LPT1", [&] { return star("RD LPT1"); }, os_error::kBadDirectory},
      {"*CD COM1", [&] { return star("CD COM1"); }, os_error::kBadDirectory},
      {"*LOCK NUL", [&] { return star("LOCK NUL"); }, os_error::kFileNotFound},
      {"*UNLOCK NUL", [&] { return star("UNLOCK NUL"); }, os_error::kFileNotFound},
      {"*SAVE NUL 900 +10", [&] { return star("SAVE NUL 900 +10"); }, -1},
      {"*SPOOL AUX", [&] { int e = star("SPOOL AUX"); star("SPOOL"); return e; }, -1},
      {"OPENOUT NUL", [&] { return open_channel(in, text("NUL"), 1) >= 5 ? -1 : 0; }, -1},
      {"OPENUP PRN", [&] { return open_channel(in, text("PRN"), 2) >= 5 ? -1 : 0; }, -1},
      {"INT 21h 3Ch NUL", [&] { return int21(0x3C00, "NUL"); }, 0},
      {"INT 21h 41h NUL.ZRK", [&] { return int21(0x4100, "NUL.ZRK"); }, dos_code::kFileNotFound},
      {"INT 21h 56h to NUL", [&] { return int21(0x5600, "IN.ZRK", "NUL.ZRK"); }, dos_code::kAccessDenied},
      {"INT 21h 56h from NUL", [&] { return int21(0x5600, "NUL.ZRK", "X.ZRK"); }, dos_code::kFileNotFound},
      {"INT 21h 39h CON", [&] { return int21(0x3900, "CON"); }, dos_code::kAccessDenied},
      {"INT 21h 3Ah CON", [&] { return int21(0x3A00, "CON"); }, dos_code::kPathNotFound},
      {"INT 21h 3Bh AUX", [&] { return int21(0x3B00, "AUX"); }, dos_code::kPathNotFound},
      {"INT 21h 4301h NUL", [&] { return int21(0x4301, "C:\\NUL.ZRK"); }, dos_code::kFileNotFound},
  };
  const std::set<std::string> before = host_entries();
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), c.expected) << c.what;
    EXPECT_EQ(host_entries(), before) << c.what << " changed the drive";
  }
  // The same commands on ordinary names do change it.
  EXPECT_EQ(star("REN IN OUT"), -1);
  EXPECT_EQ(star("MD CONS"), -1);
  EXPECT_TRUE(exists("OUT.ZRK") && exists("CONS"));
}

class DriveListings : public DriveNames {
 protected:
  std::string outside;
  void SetUp() override {
    DriveNames::SetUp();
    outside = root + "_outside";
    std::filesystem::create_directories(outside + "/Folder");
    std::ofstream(outside + "/SECRET.ZRK") << "outside";
    std::filesystem::create_symlink(outside + "/SECRET.ZRK", host("LEAK.ZRK"));
    std::filesystem::create_directory_symlink(outside + "/Folder", host("OUTDIR.ZRK"));
    std::filesystem::create_symlink(host("IN.ZRK"), host("ALIAS.ZRK"));
    std::filesystem::create_directory_symlink(host("SUB"), host("SUBLINK.ZRK"));
  }
  void TearDown() override {
    std::filesystem::remove_all(outside);
    DriveNames::TearDown();
  }
  std::vector<std::string> found(const char* pattern) {
    std::vector<std::string> names;
    pc->dos.set_dta(0x5000);
    for (DosResult r = pc->dos.find_first(pattern, 0x31); r.ok(); r = pc->dos.find_next()) {
      names.emplace_back(reinterpret_cast<const char*>(pc->memory() + 0x5000 + 0x1E));
    }
    return names;
  }
};

TEST_F(DriveListings, LinksOutOfTheDriveAreNotListed) {
  EXPECT_EQ(found("*.ZRK"), (std::vector<std::string>{"ALIAS.ZRK", "IN.ZRK", "NUL.ZRK", "SUBLINK.ZRK"}));
  EXPECT_EQ(found("SUB\\..\\*.*"), found("*.*"));
  // *DIR lists through the same search: its output on the printer.
  std::FILE* printer = std::tmpfile();
  pc->dos.set_printer(printer);
  in.set_word(cell::opt_output, 2);
  EXPECT_EQ(star("DIR"), -1);
  in.set_word(cell::opt_output, 1);
  pc->dos.set_printer(nullptr);
  std::string listing(4096, '\0');
  std::rewind(printer);
  listing.resize(std::fread(listing.data(), 1, listing.size(), printer));
  std::fclose(printer);
  EXPECT_NE(listing.find("ALIAS.ZRK"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SUBLINK.ZRK"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("LEAK"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("OUTDIR"), std::string::npos) << listing;
  // Neither can be reached by name either, and a link inside can.
  EXPECT_EQ(open_channel(in, text("LEAK"), 0), 0);
  EXPECT_EQ(pc->dos.change_dir("OUTDIR.ZRK").error, dos_code::kPathNotFound);
  EXPECT_GE(open_channel(in, text("ALIAS"), 0), 5);
  // From 8086 code: find first through INT 21h sees the same.
  EXPECT_EQ(int21(0x4E00, "LEAK.ZRK"), dos_code::kNoMoreFiles);

  // A link out that differs only in case from a file inside, and first in
  // byte order, gives way to the file in listings and lookups alike.
  put_file("a.txt", "inside");
  std::filesystem::create_symlink(outside + "/SECRET.ZRK", host("A.TXT"));
  EXPECT_EQ(found("*.TXT"), (std::vector<std::string>{"A.TXT"}));
  EXPECT_EQ(pc->dos.get_attributes("A.TXT").error, 0);
  const DosResult opened = pc->dos.open("a.TxT", 0);
  ASSERT_TRUE(opened.ok());
  uint8_t bytes[16] = {};
  const uint16_t handle = uint16_t(opened.value);
  EXPECT_EQ(pc->dos.read(handle, bytes, sizeof bytes).value, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes)), "inside");
  pc->dos.close(handle);
  const int32_t channel = open_channel(in, text("A.TXT"), 0);
  ASSERT_GE(channel, 5);
  EXPECT_EQ(channel_ext(in, channel), 6u);
  close_channel(in, channel);
  // Between two files inside, the first in byte order is still the one seen.
  put_file("B.TXT", "upper");
  put_file("b.txt", "lower");
  EXPECT_EQ(star("DEL b.txt"), -1);
  EXPECT_FALSE(exists("B.TXT"));
  EXPECT_TRUE(exists("b.txt"));
}

}  // namespace
}  // namespace zrk::test
