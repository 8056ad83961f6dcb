// File channels: names, opening, the buffered pages of handles 5-8, records,
// whole-file load and save.
#include <sys/resource.h>

#include "expr/arith.h"
#include "os/channels.h"
#include "os/dos_errors.h"
#include "os/file_names.h"
#include "os_channel_fixture.h"

namespace zrk::test {
namespace {

// The wrappers work on the fixture's in. open goes through text(), which writes every name to the
// same address kText, so a name lasts only until the next such call.
class Channels : public ChannelTest {
 protected:
  int32_t open(const std::string& name, int mode) { return open_channel(in, text(name), mode); }
  std::string read_bytes(int32_t h, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(channel_read_byte(in, h));
    return s;
  }
  void write_bytes(int32_t h, const std::string& s) {
    for (char c : s) channel_write_byte(in, h, uint8_t(c));
  }
  static std::string pattern(int n) {
    std::string s;
    // The 26-letter cycle does not divide the 252-byte page (252 = 9 * 26 + 18), so data taken
    // from the wrong page shows up as wrong letters.
    for (int i = 0; i < n; ++i) s += char('A' + i % 26);
    return s;
  }
};

TEST_F(Channels, NameParser) {
  struct Case {
    std::string arg;
    bool default_extension;
    std::string path;
    uint8_t drive;
    bool has_extension;
    uint16_t length;  // characters consumed
  } cases[] = {
      {"FILE", true, "FILE.ZRK", 0, false, 4},
      {"  FILE", true, "FILE.ZRK", 0, false, 6},
      {"FILE.", true, "FILE.", 0, true, 5},
      {"R.FPL rest", true, "R.FPL", 0, true, 5},
      {"NEW=OLD", false, "NEW", 0, false, 3},
      {"\"A B\" x", true, "A B.ZRK", 0, false, 5},
      {"C:\\SUB.D\\F", true, "C:\\SUB.D\\F.ZRK", 3, false, 10},
      {"a:x", false, "a:x", 1, false, 3},
      {"|A|!B|!|M|x", false, "\x01\xC2\x8Dx", 0, false, 11},
  };
  // In the last case |A gives 0x01, |!B gives B with its high bit set, 0xC2, |!|M gives 0x8D and
  // |x gives plain x, which uses up all 11 characters. Leading spaces and quotes count as consumed
  // too.
  for (const Case& c : cases) {
    ParsedName n = parse_name(in, text(c.arg), c.default_extension);
    EXPECT_EQ(path_buffer(), c.path) << c.arg;
    EXPECT_EQ(n.drive, c.drive) << c.arg;
    EXPECT_EQ(n.has_extension, c.has_extension) << c.arg;
    EXPECT_EQ(n.end - kText, c.length) << c.arg;
  }
  EXPECT_EQ(error_of([&] { parse_name(in, text("\"OPEN"), true); }), os_error::kBadString);
  // 63 characters fit; with ".ZRK" to add only 59 do.
  EXPECT_EQ(error_of([&] { parse_name(in, text(std::string(63, 'N')), false); }), -1);
  EXPECT_EQ(error_of([&] { parse_name(in, text(std::string(64, 'N')), false); }), os_error::kBadName);
  EXPECT_EQ(error_of([&] { parse_name(in, text(std::string(59, 'N')), true); }), -1);
  EXPECT_EQ(error_of([&] { parse_name(in, text(std::string(60, 'N')), true); }), os_error::kBadName);
}

TEST_F(Channels, OpeningRulesAndTopHandle) {
  put_file("DATA.ZRK", "z");
  put_file("PLAIN", "p");
  EXPECT_EQ(open("NONE", 0), 0);
  EXPECT_EQ(open("NONE", 2), 0);
  int32_t a = open("data", 0);  // ".ZRK" added, case ignored
  // DOS keeps handles 0 to 4 for its standard devices, so the first file gets 5; the two failed
  // opens used none up.
  EXPECT_EQ(a, 5);
  EXPECT_EQ(channel_read_byte(in, a), 'z');
  int32_t b = open("PLAIN.", 2);  // a final dot: no extension added
  EXPECT_EQ(b, 6);
  EXPECT_EQ(channel_read_byte(in, b), 'p');
  EXPECT_EQ(open("OUT", 1), 7);
  EXPECT_TRUE(exists("OUT.ZRK"));
  EXPECT_EQ(in.word(cell::top_handle), 7);
  EXPECT_EQ(error_of([&] { open("NODIR\\X", 1); }), os_error::kBadDirectory);
  EXPECT_EQ(error_of([&] { open("Q:X", 0); }), os_error::kBadDrive);
}

TEST_F(Channels, ReadingAFullPageThenTheEnd) {
  // Exactly one buffer page, so the end of the file falls on the end of the page and EOF# must be
  // known with no next byte to read.
  std::string data = pattern(252);
  put_file("P.ZRK", data);
  int32_t h = open("P", 0);
  EXPECT_EQ(channel_eof(in, h), false);
  std::string got;
  for (int i = 0; i < 252; ++i) {
    EXPECT_FALSE(channel_eof(in, h)) << i;
    got += char(channel_read_byte(in, h));
  }
  EXPECT_EQ(got, data);
  EXPECT_TRUE(channel_eof(in, h));
  // Reading on at the end must not move the position: after two such reads PTR# is still 252.
  EXPECT_EQ(channel_read_byte(in, h), 0);
  EXPECT_EQ(channel_read_byte(in, h), 0);
  EXPECT_TRUE(channel_eof(in, h));
  EXPECT_EQ(channel_ptr(in, h), 252u);
  EXPECT_EQ(channel_ext(in, h), 252u);
}

TEST_F(Channels, PtrCountsBufferedBytes) {
  put_file("P.ZRK", pattern(600));
  int32_t h = open("P", 0);
  read_bytes(h, 3);
  EXPECT_EQ(channel_ptr(in, h), 3u);
  read_bytes(h, 300);  // across a refill
  // 3 + 300 bytes end 51 bytes into the second page. Pages are read whole, so the position has to
  // come from what was handed out, not from how far the disk was read.
  EXPECT_EQ(channel_ptr(in, h), 303u);
  set_channel_ptr(in, h, 520);
  EXPECT_EQ(channel_ptr(in, h), 520u);
  EXPECT_EQ(read_bytes(h, 2), pattern(522).substr(520));
  EXPECT_EQ(channel_ext(in, h), 600u);
  EXPECT_EQ(channel_ptr(in, h), 522u);  // EXT# leaves the position
}

TEST_F(Channels, WritingIsKeptUntilCloseAndCountsInExt) {
  int32_t h = open("W", 1);
  std::string data = pattern(300);
  write_bytes(h, data);
  // 252 of these bytes fill a page and 48 are still in the buffer; EXT# has to count both.
  EXPECT_EQ(channel_ext(in, h), 300u);
  EXPECT_EQ(channel_ptr(in, h), 300u);
  EXPECT_TRUE(channel_eof(in, h));
  close_channel(in, h);
  EXPECT_EQ(file_text("W.ZRK"), data);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(h)));
}

TEST_F(Channels, UpdatingInPlaceKeepsTheRestOfTheFile) {
  std::string data = pattern(600);
  put_file("U.ZRK", data);
  int32_t h = open("U", 2);
  read_bytes(h, 10);
  write_bytes(h, "##");  // bytes 10 and 11
  EXPECT_EQ(channel_ptr(in, h), 12u);
  EXPECT_EQ(read_bytes(h, 1), data.substr(12, 1));
  set_channel_ptr(in, h, 250);
  write_bytes(h, "*****");  // 250-254, across the page boundary
  set_channel_ptr(in, h, 598);
  // Two bytes replace 598 and 599 and two extend the file, which makes 602.
  write_bytes(h, "!!!!");  // past the old end
  EXPECT_EQ(channel_ext(in, h), 602u);
  close_channel(in, h);
  std::string want = data;
  want.replace(10, 2, "##");
  want.replace(250, 5, "*****");
  want.replace(598, 2, "!!!!");
  EXPECT_EQ(file_text("U.ZRK"), want);
}

TEST_F(Channels, ReadingAfterWritingOnOneChannel) {
  int32_t h = open("M", 1);
  write_bytes(h, "hello");
  EXPECT_EQ(channel_read_byte(in, h), 0);  // past the end: the page is written first
  EXPECT_EQ(channel_ptr(in, h), 5u);       // the 0 at the end is no byte of the file
  EXPECT_EQ(channel_ext(in, h), 5u);
  write_bytes(h, "?");                     // appends, with no 0 before it
  // Bytes 1 to 3 are read, so the next write starts at 4 and turns hello? into hellP!.
  set_channel_ptr(in, h, 1);
  EXPECT_EQ(read_bytes(h, 3), "ell");
  write_bytes(h, "P!");  // over "o?"
  set_channel_ptr(in, h, 0);
  EXPECT_EQ(read_bytes(h, 6), "hellP!");
  EXPECT_TRUE(channel_eof(in, h));
  close_channel(in, h);
  EXPECT_EQ(file_text("M.ZRK"), "hellP!");
}

TEST_F(Channels, UnbufferedHandlesAboveEight) {
  put_file("R.ZRK", "xyz");
  // Four open files use up the buffered handles 5 to 8, so the next one is 9 and goes without a
  // buffer.
  for (int i = 5; i <= 8; ++i) ASSERT_EQ(open("R", 0), i);
  int32_t out = open("NINE", 1);
  ASSERT_EQ(out, 9);
  write_bytes(out, "abc");
  EXPECT_EQ(file_text("NINE.ZRK"), "abc");  // on the disk at once
  EXPECT_EQ(channel_ptr(in, out), 3u);
  close_channel(in, out);
  int32_t r = open("R", 0);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(read_bytes(r, 4), std::string("xyz\0", 4));
  EXPECT_TRUE(channel_eof(in, r));
}

TEST_F(Channels, ChannelErrors) {
  EXPECT_EQ(error_of([&] { channel_read_byte(in, 0); }), os_error::kChannel);
  EXPECT_EQ(error_of([&] { channel_write_byte(in, 0x10000, 1); }), os_error::kChannel);  // low 16 bits 0
  EXPECT_EQ(error_of([&] { close_channel(in, 3); }), os_error::kChannel);
  EXPECT_EQ(error_of([&] { close_channel(in, 12); }), os_error::kChannel);
  EXPECT_EQ(error_of([&] { channel_read_byte(in, 12); }), os_error::kChannel);
  EXPECT_EQ(error_of([&] { channel_ptr(in, 6); }), os_error::kChannel);
}

TEST_F(Channels, CloseAllLeavesSpoolAndExecOpen) {
  put_file("R.ZRK", "r");
  // Opened from left to right, so spool and exec get 6 and 7, between a and b. Closing all has to
  // step over them and still reach 8.
  int32_t a = open("A", 1), spool = open("S", 1), exec = open("R", 0), b = open("B", 1);
  in.set_word(cell::spool_handle, uint16_t(spool));
  in.set_word(cell::exec_handle, uint16_t(exec));
  write_bytes(a, "aa");
  write_bytes(b, "bb");
  write_bytes(spool, "ss");
  close_channel(in, 0);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(a)));
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(b)));
  EXPECT_TRUE(in.pc.dos.is_open(uint16_t(spool)));
  EXPECT_TRUE(in.pc.dos.is_open(uint16_t(exec)));
  EXPECT_EQ(in.word(cell::top_handle), 4);
  EXPECT_EQ(file_text("A.ZRK") + file_text("B.ZRK"), "aabb");
  // The exit path closes the spool file too, writing what it holds.
  in.set_word(cell::top_handle, 8);
  // top_handle was put back to 8 by hand because the close of channel 0 above left it at 4, below
  // the spool handle that this call has to close.
  close_all_channels(in, true);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(spool)));
  EXPECT_EQ(in.word(cell::spool_handle), 0);
  EXPECT_EQ(file_text("S.ZRK"), "ss");
}

TEST_F(Channels, RecordsOfPrintAndInput) {
  int32_t h = open("REC", 1);
  in.ws[0x5000] = 'A';
  in.ws[0x5001] = 'B';
  channel_write_value(in, h, Value::of_string(0x5000, 2));
  channel_write_value(in, h, Value::of_int(3));
  // An integer takes five bytes, the value with its low byte first and then 0, so -2 becomes FE FF
  // FF FF 00.
  channel_write_value(in, h, Value::of_int(-2));
  Value real = num_divide(Value::of_int(1), Value::of_int(3));
  channel_write_value(in, h, real);
  channel_write_value(in, h, Value::of_string(0x5000, 0));
  close_channel(in, h);
  uint8_t packed[5];
  pack_real(real, packed);
  // Lengths are spelled out because the literals hold zero bytes, at which a plain string would
  // stop. The whole file is 3 + 5 + 5 + 5 + 1 = 19 bytes.
  std::string want = std::string("AB\r\x03\0\0\0\0", 8) + std::string("\xFE\xFF\xFF\xFF\0", 5) +
                     std::string(reinterpret_cast<char*>(packed), 5) + "\r";
  EXPECT_EQ(file_text("REC.ZRK"), want);

  // Read back through INPUT# into variables at fixed addresses.
  h = open("REC", 0);
  VarRef s{0x6000, kTypeStringAt}, i{0x6100, kTypeInteger}, n{0x6110, kTypeInteger},
      r{0x6120, kTypeReal}, e{0x6200, kTypeStringAt};
  // The file holds no names, so the variables must be read in the order written and with matching
  // types: a string runs to its CR, a number takes five bytes.
  for (VarRef ref : {s, i, n, r, e}) channel_read_into(in, h, ref);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + 0x6000), 3), "AB\r");
  EXPECT_EQ(int32_t(in.dword(0x6100)), 3);
  EXPECT_EQ(int32_t(in.dword(0x6110)), -2);
  EXPECT_EQ(std::memcmp(in.ws.data() + 0x6120, packed, 5), 0);
  EXPECT_EQ(in.ws[0x6200], 0x0D);
}

TEST_F(Channels, StringRecordWithoutCrTakes256Bytes) {
  put_file("LONG.ZRK", std::string(256, 'x') + "tail\r");
  int32_t h = open("LONG", 0);
  VarRef s{0x6000, kTypeStringAt};
  // With no CR in reach the record ends after 256 bytes, so the next read starts exactly at tail.
  channel_read_into(in, h, s);
  EXPECT_EQ(in.ws[0x6000], 0x0D);  // 256 bytes read as the empty string
  channel_read_into(in, h, s);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + 0x6000), 5), "tail\r");
}

TEST_F(Channels, LoadAndSaveWholeFiles) {
  put_file("PROG.ZRK", "hello");
  EXPECT_EQ(load_file(in, text("PROG"), 0x4000, 100), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ws.data() + 0x4000), 5), "hello");
  // The last argument is the room available: a longer file is cut to it without an error.
  EXPECT_EQ(load_file(in, text("PROG"), 0x4000, 3), 3u);
  EXPECT_EQ(error_of([&] { load_file(in, text("NONE"), 0x4000, 10); }), os_error::kFileNotFound);
  EXPECT_FALSE(in.pc.dos.is_open(5));  // the file was closed
  in.ws.write(0x900, "0123456789", 10);
  save_file(in, text("OUT"), seg::workspace, 0x902, 4);
  EXPECT_EQ(file_text("OUT.ZRK"), "2345");
  // 0x2000:0x0010 is 0x2000 * 16 + 0x10 = 0x20010, where the next line looks.
  EXPECT_EQ(load_file_far(in, text("OUT"), 0x2000, 0x0010, 100), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pc->memory() + 0x20010), 4), "2345");
}

// The host's file-size limit makes writes fall short, as a full disk does.
class FullDisk : public Channels {
 protected:
  struct rlimit saved_{};
  void SetUp() override {
    Channels::SetUp();
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    struct rlimit small = saved_;
    // Only the soft limit is lowered, since a process without privileges may raise that again up
    // to the hard one. 260 leaves room for a 252-byte page and 8 bytes more.
    small.rlim_cur = 260;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  void TearDown() override {
    // The limit holds for the whole process, so leaving it would break later tests that write
    // larger files.
    setrlimit(RLIMIT_FSIZE, &saved_);
    Channels::TearDown();
  }
};

TEST_F(FullDisk, BufferedBytesThatDoNotFitAreDiskFull) {
  int32_t h = open("F", 1);
  write_bytes(h, pattern(252));  // one page, held in the buffer
  write_bytes(h, "x");           // the flush of that page fits
  write_bytes(h, pattern(20));
  // The second page holds 1 + 20 = 21 bytes and only 8 of them fit below 260, so the loss comes to
  // light at the close.
  EXPECT_EQ(error_of([&] { close_channel(in, h); }), os_error::kDiskFull);
  // The page was given up; a second CLOSE# closes the file.
  EXPECT_EQ(error_of([&] { close_channel(in, h); }), -1);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(h)));
  EXPECT_EQ(file_text("F.ZRK").size(), 260u);
}

TEST_F(FullDisk, CloseAllClosesEveryFileAndReportsTheLoss) {
  int32_t a = open("A", 1), b = open("B", 1);
  write_bytes(a, pattern(200));
  write_bytes(b, pattern(300));  // more than the limit
  // B has 48 bytes left in its buffer with room for 8. The error must wait until every file is
  // closed, or others could stay open with their data unwritten.
  EXPECT_EQ(error_of([&] { close_all_channels(in, false); }), os_error::kDiskFull);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(a)));
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(b)));
  EXPECT_EQ(file_text("A.ZRK"), pattern(200));
}

TEST_F(FullDisk, SaveAndUnbufferedWritesFallingShort) {
  EXPECT_EQ(error_of([&] { save_file(in, text("BIG"), seg::workspace, 0, 1000); }), os_error::kDiskFull);
  EXPECT_FALSE(in.pc.dos.is_open(5));
  for (int i = 5; i <= 8; ++i) ASSERT_EQ(open("FILL" + std::to_string(i), 1), i);
  int32_t h = open("UNBUF", 1);
  ASSERT_EQ(h, 9);
  // Unbuffered bytes reach the disk one at a time, so all 260 fit and the 261st fails at the write
  // itself and not at the close.
  write_bytes(h, pattern(260));
  EXPECT_EQ(error_of([&] { channel_write_byte(in, h, 'z'); }), os_error::kDiskFull);
}

}  // namespace
}  // namespace zrk::test
