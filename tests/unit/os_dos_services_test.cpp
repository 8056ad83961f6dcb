// DOS file, directory and search services over a host folder.
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "os_drive_fixture.h"
#include "platform/dos.h"

namespace zrk::test {
namespace {

// Exercises the DOS calls against a host folder that serves as drive C:, comparing what DOS
// reports with what the host really holds. Tests go through dos() and get a DosResult with either
// a value or an error code; the helpers open, read and search on top of that. Handles, current
// directories, the transfer area and critical status persist between calls within a test, so the
// order of calls often decides the expected numbers.
class DosServices : public DriveTest {
 protected:
  Dos& dos() { return pc->dos; }
  uint16_t open_ok(const char* path, uint8_t access) {
    DosResult r = dos().open(path, access);
    EXPECT_TRUE(r.ok()) << path << " error " << r.error;
    return uint16_t(r.value);
  }
  std::string read_all(uint16_t h) {
    uint8_t buf[4096];
    DosResult r = dos().read(h, buf, sizeof buf);
    EXPECT_TRUE(r.ok());
    return std::string(reinterpret_cast<char*>(buf), r.value);
  }
  // Names that find first/next reports for a pattern, in order.
  std::vector<std::string> find_all(const char* pattern, uint8_t attributes = 0x31) {
    // The default attributes 0x31 are read-only 0x01, directory 0x10 and archive 0x20. Each match
    // overwrites the transfer area at 0x5000, so its zero-terminated name at offset 0x1E is copied
    // before find_next runs.
    std::vector<std::string> names;
    dos().set_dta(0x5000);
    for (DosResult r = dos().find_first(pattern, attributes); r.ok(); r = dos().find_next()) {
      names.emplace_back(reinterpret_cast<const char*>(pc->memory() + 0x5000 + 0x1E));
      // Ends a search that would never report its end, after 101 names.
      if (names.size() > 100) break;
    }
    return names;
  }
};

TEST_F(DosServices, FirstFileGetsHandleFiveAndHandlesRunOutAtTwenty) {
  put_file("A.TXT", "x");
  // DOS reserves handles 0 to 4 for the standard devices, so files start at 5.
  EXPECT_EQ(open_ok("A.TXT", 0x40), 5);
  EXPECT_EQ(open_ok("A.TXT", 0x40), 6);
  EXPECT_TRUE(dos().close(5).ok());
  EXPECT_EQ(open_ok("A.TXT", 0x40), 5);  // the lowest free handle again
  // Handles 5 and 6 are open again here, so this fills the table from 7 up and the next open must
  // fail.
  for (int h = 7; h < Dos::kMaxHandles; ++h) EXPECT_EQ(open_ok("A.TXT", 0x40), h);
  EXPECT_EQ(dos().open("A.TXT", 0x40).error, dos_code::kTooManyOpenFiles);
  EXPECT_EQ(dos().close(25).error, dos_code::kInvalidHandle);
}

TEST_F(DosServices, NamesMatchWithoutCaseAndKeepTheirHostSpelling) {
  put_file("Roster.fpl", "old");
  uint16_t h = open_ok("rOSTER.FPL", 0x40);
  EXPECT_EQ(read_all(h), "old");
  dos().close(h);
  // Creating an existing name rewrites that file, not a second one.
  h = uint16_t(dos().create("ROSTER.FPL", 0).value);
  dos().write(h, reinterpret_cast<const uint8_t*>("new"), 3);
  dos().close(h);
  EXPECT_EQ(file_text("Roster.fpl"), "new");
  EXPECT_FALSE(exists("ROSTER.FPL"));
  // Host names differing only in case are one DOS file: the first in byte order.
  put_file("roster.FPL", "other");
  // "Roster.fpl" wins because 'R' is 0x52 and 'r' is 0x72; its text is "new", the other file's
  // "other".
  EXPECT_EQ(read_all(open_ok("Roster.Fpl", 0x40)), "new");
  EXPECT_EQ(find_all("*.FPL"), (std::vector<std::string>{"ROSTER.FPL"}));
  // A new file is created as spelled, cut to 8.3 as DOS does.
  struct { const char* dos_name; const char* host_name; } cases[] = {
      {"NewFile.Txt", "NewFile.Txt"},
      {"LongFileName.text", "LongFile.tex"},
      {"PLAIN.", "PLAIN"},
  };
  // The name keeps eight characters and the extension three, so "LongFileName.text" becomes
  // "LongFile.tex"; a dot with nothing after it is dropped.
  for (auto& c : cases) {
    DosResult r = dos().create(c.dos_name, 0);
    ASSERT_TRUE(r.ok()) << c.dos_name;
    dos().close(uint16_t(r.value));
    EXPECT_TRUE(exists(c.host_name)) << c.dos_name;
  }
}

TEST_F(DosServices, DeviceNamesOpenDevices) {
  std::FILE* printer = std::tmpfile();
  dos().set_printer(printer);
  // A device is recognised whatever its case, folder or extension: "SUB\LPT1.TXT" succeeds
  // although no SUB folder exists.
  for (const char* name : {"PRN", "prn.zrk", "SUB\\LPT1.TXT", "C:\\NUL", "aux", "COM2.X"}) {
    DosResult r = dos().create(name, 0);
    ASSERT_TRUE(r.ok()) << name;
    EXPECT_GE(r.value, 5u);
    EXPECT_EQ(dos().write(uint16_t(r.value), reinterpret_cast<const uint8_t*>("ab"), 2).value, 2u);
    dos().close(uint16_t(r.value));
  }
  std::rewind(printer);
  char buf[16] = {};
  // Three printer names at two bytes each make 6; the writes to NUL, AUX and COM2 report success
  // but leave nothing here.
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, printer), 6u);  // PRN, prn.zrk and LPT1.TXT
  dos().set_printer(nullptr);
  std::fclose(printer);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 0);  // no host files
  EXPECT_TRUE(dos().open("NUL", 0x40).ok());
  // Only a whole device name counts, so "CONSOLE" is not CON but an ordinary file that does not
  // exist.
  EXPECT_FALSE(dos().open("CONSOLE", 0x40).ok());
}

TEST_F(DosServices, BadNamesAreRefused) {
  for (const char* name : {"A*B", "A?.TXT", "A.B.C", "A+B", "", "SUB\\"}) {
    EXPECT_FALSE(dos().create(name, 0).ok()) << name;
  }
  EXPECT_EQ(dos().open("MISSING.TXT", 0x40).error, dos_code::kFileNotFound);
  // A missing folder on the way gives a different code from a missing file in an existing folder.
  EXPECT_EQ(dos().open("NODIR\\A.TXT", 0x40).error, dos_code::kPathNotFound);
  EXPECT_EQ(dos().open("D:A.TXT", 0x40).error, dos_code::kInvalidDrive);
}

TEST_F(DosServices, FoldersCurrentDirectoryAndTheRootAsALimit) {
  make_dir("Sub/Deep");
  put_file("Sub/Deep/f.txt", "deep");
  put_file("top.txt", "top");
  char cwd[64];
  ASSERT_TRUE(dos().change_dir("SUB\\DEEP").ok());
  ASSERT_TRUE(dos().current_dir(0, cwd).ok());
  // The directory comes back in upper case, without drive letter or leading backslash, though the
  // host folder is "Sub/Deep".
  EXPECT_STREQ(cwd, "SUB\\DEEP");
  EXPECT_EQ(read_all(open_ok("F.TXT", 0x40)), "deep");
  EXPECT_EQ(read_all(open_ok("..\\..\\TOP.TXT", 0x40)), "top");
  EXPECT_EQ(read_all(open_ok("C:\\TOP.TXT", 0x40)), "top");
  // ".." stops at the root: no way out of the drive folder.
  EXPECT_EQ(read_all(open_ok("..\\..\\..\\..\\TOP.TXT", 0x40)), "top");
  ASSERT_TRUE(dos().change_dir("\\..\\..").ok());
  // Here drives count from 1 and 0 means the current one, so 3 is C: and gives the same directory
  // as 0 would.
  ASSERT_TRUE(dos().current_dir(3, cwd).ok());
  EXPECT_STREQ(cwd, "");
  EXPECT_EQ(dos().change_dir("TOP.TXT").error, dos_code::kPathNotFound);
  EXPECT_EQ(dos().current_dir(5, cwd).error, dos_code::kInvalidDrive);
}

TEST_F(DosServices, EachDriveKeepsItsOwnCurrentDirectory) {
  std::string other = root + "/other";
  std::filesystem::create_directories(other + "/Docs");
  std::ofstream(other + "/Docs/NOTE.TXT") << "note";
  ASSERT_TRUE(dos().set_drive(other, 0));  // A:
  // set_drive, select_drive and current_drive count from 0, so 2 is C:, while current_dir below
  // takes 1 for A:.
  EXPECT_EQ(dos().current_drive(), 2);
  ASSERT_TRUE(dos().change_dir("A:DOCS").ok());  // A's directory, C stays current
  char cwd[64];
  dos().current_dir(1, cwd);
  EXPECT_STREQ(cwd, "DOCS");
  dos().current_dir(0, cwd);
  EXPECT_STREQ(cwd, "");
  EXPECT_EQ(read_all(open_ok("A:NOTE.TXT", 0x40)), "note");
  // As in DOS, selecting a drive returns the number of drives, not the drive selected.
  EXPECT_EQ(dos().select_drive(0), Dos::kDrives);
  EXPECT_EQ(dos().current_drive(), 0);
  EXPECT_EQ(read_all(open_ok("NOTE.TXT", 0x40)), "note");
  dos().select_drive(1);  // B: has no folder: nothing changes
  EXPECT_EQ(dos().current_drive(), 0);
  EXPECT_EQ(dos().open("B:X", 0x40).error, dos_code::kInvalidDrive);
}

TEST_F(DosServices, LinksLeadingOutOfTheDriveAreNotFollowed) {
  // This folder lies beside the drive's root, not in it, so both links really lead outside; the
  // test removes it itself at the end.
  std::string outside = root + "_outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside + "/SECRET.TXT") << "s";
  std::filesystem::create_directory_symlink(outside, host("OUT"));
  std::filesystem::create_symlink(outside + "/SECRET.TXT", host("LINK.TXT"));
  EXPECT_FALSE(dos().open("OUT\\SECRET.TXT", 0x40).ok());
  EXPECT_FALSE(dos().open("LINK.TXT", 0x40).ok());
  EXPECT_FALSE(dos().change_dir("OUT").ok());
  std::filesystem::remove_all(outside);
}

TEST_F(DosServices, ReadWriteSeekAndInputStatus) {
  uint16_t h = uint16_t(dos().create("DATA.BIN", 0).value);
  ASSERT_EQ(h, 5);
  EXPECT_EQ(dos().write(h, reinterpret_cast<const uint8_t*>("hello world"), 11).value, 11u);
  // Input status is 0 at the end of the file and 0xFF while a byte is left to read.
  EXPECT_EQ(dos().input_status(h).value, 0u);  // at the end
  EXPECT_EQ(dos().seek(h, 0, 6).value, 6u);
  EXPECT_EQ(dos().input_status(h).value, 0xFFu);
  EXPECT_EQ(read_all(h), "world");
  // Reading "world" left the position at 11, and 11 - 5 = 6.
  EXPECT_EQ(dos().seek(h, 1, -5).value, 6u);
  EXPECT_EQ(dos().seek(h, 2, 0).value, 11u);
  // From 11, going back 20 would land at -9; a position before the start is refused.
  EXPECT_EQ(dos().seek(h, 1, -20).error, dos_code::kSeekError);
  // Files end below 2 GB: a write across that is short.
  EXPECT_EQ(dos().seek(h, 0, 0x7FFFFFFE).value, 0x7FFFFFFEu);
  // The last allowed size is 0x7FFFFFFF, so from 0x7FFFFFFE one of the three bytes fits.
  EXPECT_EQ(dos().write(h, reinterpret_cast<const uint8_t*>("abc"), 3).value, 1u);
  // Truncating at 5 keeps "hello" and also drops the byte written near 2 GB.
  dos().seek(h, 0, 5);
  EXPECT_EQ(dos().write(h, nullptr, 0).value, 0u);  // count 0 truncates here
  dos().close(h);
  EXPECT_EQ(file_text("DATA.BIN"), "hello");
  // Access rules of 3Dh.
  EXPECT_EQ(dos().open("DATA.BIN", 0x03).error, dos_code::kInvalidAccess);
  // The low bits choose read, write or both, so 3 is no valid access; bits 4 to 6 choose sharing,
  // where 7 lies beyond the last defined mode, 4.
  EXPECT_EQ(dos().open("DATA.BIN", 0x70).error, dos_code::kInvalidAccess);
  // 0x40 opens for reading only and 0x01 for writing only, so each handle refuses the other
  // direction.
  h = open_ok("DATA.BIN", 0x40);
  EXPECT_EQ(dos().write(h, reinterpret_cast<const uint8_t*>("x"), 1).error, dos_code::kAccessDenied);
  dos().close(h);
  h = open_ok("DATA.BIN", 0x01);
  uint8_t b;
  EXPECT_EQ(dos().read(h, &b, 1).error, dos_code::kAccessDenied);
}

TEST_F(DosServices, ReadOnlyIsTheHostWritePermission) {
  put_file("FILE.ZRK", "abc");
  EXPECT_EQ(dos().get_attributes("FILE.ZRK").value, 0x20u);
  // 0x21 is the archive bit 0x20 plus the read-only bit 0x01.
  ASSERT_TRUE(dos().set_attributes("FILE.ZRK", 0x21).ok());
  EXPECT_EQ(std::filesystem::status(host("FILE.ZRK")).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  EXPECT_EQ(dos().get_attributes("FILE.ZRK").value, 0x21u);
  EXPECT_EQ(dos().open("FILE.ZRK", 0x22).error, dos_code::kAccessDenied);
  EXPECT_EQ(dos().create("FILE.ZRK", 0).error, dos_code::kAccessDenied);
  // POSIX deletion depends on the folder's permissions, not the file's, so the DOS layer has to
  // make this refusal itself.
  EXPECT_EQ(dos().remove("FILE.ZRK").error, dos_code::kAccessDenied);
  EXPECT_TRUE(dos().open("FILE.ZRK", 0x40).ok());
  ASSERT_TRUE(dos().set_attributes("FILE.ZRK", 0x20).ok());
  EXPECT_TRUE(dos().remove("FILE.ZRK").ok());
  EXPECT_FALSE(exists("FILE.ZRK"));
  EXPECT_EQ(dos().remove("FILE.ZRK").error, dos_code::kFileNotFound);
}

TEST_F(DosServices, FindFirstNextWithWildcards) {
  for (const char* n : {"b.zrk", "A.ZRK", "c.txt", "LongerName.zrk", ".hidden.zrk", "AB.ZR"}) put_file(n, "12345");
  make_dir("DIR.ZRK");
  // "LongerName.zrk" and ".hidden.zrk" do not fit 8.3 and are not listed; the others come sorted
  // and in upper case.
  EXPECT_EQ(find_all("*.ZRK"), (std::vector<std::string>{"A.ZRK", "B.ZRK", "DIR.ZRK"}));
  // 0x21 lacks the directory bit 0x10, so DIR.ZRK disappears.
  EXPECT_EQ(find_all("*.ZRK", 0x21), (std::vector<std::string>{"A.ZRK", "B.ZRK"}));
  EXPECT_EQ(find_all("?.*"), (std::vector<std::string>{"A.ZRK", "B.ZRK", "C.TXT"}));
  // A trailing "?" also matches no character, which is why "ZR?" finds AB.ZR.
  EXPECT_EQ(find_all("A*.ZR?"), (std::vector<std::string>{"A.ZRK", "AB.ZR"}));
  EXPECT_TRUE(find_all("*.NONE").empty());
  // The match's fields in the transfer area.
  dos().set_dta(0x6000);
  ASSERT_TRUE(dos().find_first("C.TXT", 0x31).ok());
  // Offset 0x15 holds the attributes and 0x1A the low byte of the size, 5 for "12345".
  EXPECT_EQ(pc->memory()[0x6000 + 0x15], 0x20);
  EXPECT_EQ(pc->memory()[0x6000 + 0x1A], 5);
  EXPECT_EQ(dos().find_next().error, dos_code::kNoMoreFiles);
  // Below the root, "." and ".." are listed with directories.
  make_dir("SUB");
  put_file("SUB/X.ZRK", "");
  EXPECT_EQ(find_all("SUB\\*.*"), (std::vector<std::string>{".", "..", "X.ZRK"}));
  EXPECT_EQ(dos().find_first("NOPE\\*.*", 0x31).error, dos_code::kPathNotFound);
}

TEST_F(DosServices, DirectoriesAndRename) {
  ASSERT_TRUE(dos().make_dir("NEW").ok());
  EXPECT_EQ(dos().make_dir("new").error, dos_code::kAccessDenied);
  put_file("NEW/IN.TXT", "");
  EXPECT_EQ(dos().remove_dir("NEW").error, dos_code::kAccessDenied);  // not empty
  ASSERT_TRUE(dos().change_dir("NEW").ok());
  // Emptying the folder leaves being the current directory as the only reason for the refusal
  // below.
  std::filesystem::remove(host("NEW/IN.TXT"));
  EXPECT_EQ(dos().remove_dir("\\NEW").error, 0x10);  // the current directory
  dos().change_dir("\\");
  EXPECT_TRUE(dos().remove_dir("NEW").ok());
  EXPECT_EQ(dos().remove_dir("NEW").error, dos_code::kPathNotFound);

  put_file("A.ZRK", "a");
  put_file("B.ZRK", "b");
  // Rename never overwrites, and the target is found without regard to case, so "b.zrk" collides
  // with B.ZRK.
  EXPECT_EQ(dos().rename("A.ZRK", "b.zrk").error, dos_code::kAccessDenied);  // target exists
  EXPECT_EQ(dos().rename("MISSING", "C.ZRK").error, dos_code::kFileNotFound);
  ASSERT_TRUE(dos().rename("a.zrk", "C.ZRK").ok());
  EXPECT_EQ(file_text("C.ZRK"), "a");
  EXPECT_FALSE(exists("A.ZRK"));
}

TEST_F(DosServices, ShortWritePastTheHostFileSizeLimit) {
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again without privileges.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  uint16_t h = uint16_t(dos().create("BIG.BIN", 0).value);
  uint8_t data[300] = {};
  // The write starts below the limit, so the host accepts 100 of the 300 bytes; another write at
  // the limit would raise SIGXFSZ instead.
  DosResult r = dos().write(h, data, sizeof data);
  // The limit covers the whole process, so it is restored before the checks, whose output may go
  // to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value, 100u);
}

TEST_F(DosServices, CommandProcessorRunsInTheCurrentFolder) {
  make_dir("Sub");
  put_file("Sub/here.txt", "");
  dos().change_dir("SUB");
  std::string out;
  // The lambda captures nothing and so can serve as a plain function pointer; the string to fill
  // travels through the context argument.
  auto sink = [](void* context, uint8_t c) { static_cast<std::string*>(context)->push_back(char(c)); };
  ASSERT_TRUE(dos().run_command("ls; echo two", sink, &out).ok());
  // Each host newline reaches the sink as CR LF, as DOS programs expect.
  EXPECT_EQ(out, "here.txt\r\ntwo\r\n");
  out.clear();
  // Standard error goes to the same sink as standard output.
  dos().run_command("echo oops >&2; exit 3", sink, &out);
  EXPECT_EQ(out, "oops\r\n");
}

TEST_F(DosServices, CommandProcessorThatCannotStartIsAnError) {
  std::string out;
  auto sink = [](void* context, uint8_t c) { static_cast<std::string*>(context)->push_back(char(c)); };
  // The current folder has gone from the host: the shell is never started.
  std::filesystem::remove_all(root);
  DosResult r = dos().run_command("echo never", sink, &out);
  EXPECT_EQ(r.error, dos_code::kPathNotFound);
  // An empty result shows that the command did not run at all.
  EXPECT_EQ(out, "");
}

TEST_F(DosServices, CriticalStatusIsTakenOnce) {
  dos().critical_error(critical_code::kWriteProtect, false, true);
  // Only bit 0x0800 and the low byte are compared; the other high bits are left open.
  EXPECT_EQ(dos().critical_status() & 0x08FF, 0x0800);
  uint16_t s = dos().take_critical_status();
  // The error was raised with the device argument false, so the 0x8000 bit must be clear.
  EXPECT_EQ(s & 0x8000, 0);
  EXPECT_EQ(dos().take_critical_status(), 0);
}

}  // namespace
}  // namespace zrk::test
