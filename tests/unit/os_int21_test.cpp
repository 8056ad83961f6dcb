// INT 21h as 8086 code sees it: registers in, carry and AX out.
#include <cstring>

#include "os_drive_fixture.h"
#include "platform/dos.h"

namespace zrk::test {
namespace {

// A test fills r, puts names and data in memory at kSeg and issues call(). Results come back in
// the same r, so a register a call leaves alone carries over to the next one. DS and ES both hold
// kSeg, so an offset given to put() or at() is the one DOS gets in DX or SI.
class Int21 : public DriveTest {
 protected:
  static constexpr uint16_t kSeg = 0x2000;
  Registers r;

  void SetUp() override {
    DriveTest::SetUp();
    pc->cpu.reset();
    r.ds = r.es = kSeg;
    r.ss = 0x3000;
    r.sp = 0xFFF0;
  }
  void put(uint16_t offset, const std::string& s) {
    // Runs one past the last character to store the zero byte that ends a DOS name.
    for (size_t i = 0; i <= s.size(); ++i)
      pc->poke(kSeg * 16 + offset + uint32_t(i), uint8_t(s.c_str()[i]));
  }
  std::string at(uint16_t offset, size_t n) const {
    return std::string(reinterpret_cast<const char*>(pc->memory() + kSeg * 16 + offset), n);
  }
  void call(uint16_t ax) {
    r.ax = ax;
    pc->cpu.interrupt(0x21, r);
  }
};

TEST_F(Int21, CreateWriteSeekReadClose) {
  put(0x100, "c:\\Out.Txt");
  r.cx = 0;
  r.dx = 0x100;
  call(0x3C00);
  ASSERT_FALSE(r.carry());
  uint16_t h = r.ax;
  EXPECT_EQ(h, 5);
  put(0x200, "hello");
  r.bx = h;
  r.cx = 5;
  r.dx = 0x200;
  call(0x4000);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 5);
  r.bx = h;
  r.cx = 0xFFFF;  // CX:DX = -4
  r.dx = 0xFFFC;
  call(0x4201);
  // The new position comes back in DX:AX. Five bytes were written, so 5 - 4 = 1, and the read of
  // 10 below gets only the 4 bytes left.
  EXPECT_EQ(r.dx << 16 | r.ax, 1);
  r.bx = h;
  r.cx = 10;
  r.dx = 0x300;
  call(0x3F00);
  EXPECT_EQ(r.ax, 4);
  EXPECT_EQ(at(0x300, 4), "ello");
  r.bx = h;
  call(0x4406);
  EXPECT_EQ(r.al(), 0);  // at the end
  r.bx = h;
  call(0x3E00);
  EXPECT_FALSE(r.carry());
  r.bx = h;
  call(0x3E00);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, dos_code::kInvalidHandle);
  EXPECT_EQ(file_text("Out.Txt"), "hello");
}

// The first free handle is 0 once standard input is closed, yet the file must still get 5, so that
// no file takes the place of a standard device.
TEST_F(Int21, ClosedStandardHandlesAreNotGivenToFiles) {
  put_file("F.TXT", "");
  put(0x100, "F.TXT");
  r.bx = 0;
  call(0x3E00);  // close standard input
  EXPECT_FALSE(r.carry());
  r.dx = 0x100;
  call(0x3D00);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 5);
}

TEST_F(Int21, ErrorsSetCarryAndAx) {
  put(0x100, "NONE.TXT");
  r.dx = 0x100;
  call(0x3D00);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, dos_code::kFileNotFound);
  call(0x7700);  // no such function
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, dos_code::kInvalidFunction);
}

TEST_F(Int21, DirectoriesAndSearch) {
  put(0x100, "SUB");
  r.dx = 0x100;
  call(0x3900);
  ASSERT_FALSE(r.carry());
  // DX still points at "SUB", so the folder just made becomes the current one.
  call(0x3B00);
  ASSERT_FALSE(r.carry());
  r.dx = 0;  // DL = 0: the current drive
  r.si = 0x400;
  call(0x4700);
  // The explicit length keeps the zero byte in the comparison, which shows that the path ends
  // there and has no drive or leading backslash.
  EXPECT_EQ(at(0x400, 4), std::string("SUB\0", 4));
  call(0x1900);
  EXPECT_EQ(r.al(), 2);  // C:
  put_file("SUB/F.ZRK", "abc");
  r.dx = 0x500;
  call(0x1A00);  // DTA at 2000:0500
  put(0x100, "*.ZRK");
  r.dx = 0x100;
  r.cx = 0x31;
  call(0x4E00);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(at(0x500 + 0x1E, 6), std::string("F.ZRK\0", 6));
  call(0x4F00);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, dos_code::kNoMoreFiles);
  call(0x2F00);
  // Compared as a linear address, 20500h, so that another segment and offset pair for the same
  // byte would pass too.
  EXPECT_EQ(r.es * 16 + r.bx, kSeg * 16 + 0x500);
}

TEST_F(Int21, RegisteredFunctionsTakePrecedence) {
  // The function is registered under its AH value. It writes the CPU's own registers, and call()
  // must bring the result back into r.
  pc->dos.register_function(0x30, [](PC& p) { p.cpu.regs.ax = 0x1234; });
  call(0x3000);
  EXPECT_EQ(r.ax, 0x1234);
}

TEST_F(Int21, TerminateTakesTheExitPath) {
  struct Ended {};
  call(0x4C00);
  EXPECT_TRUE(r.carry());  // no exit path installed
  pc->dos.set_terminate([] { throw Ended{}; });
  EXPECT_THROW(call(0x4C00), Ended);
}

TEST_F(Int21, ExecRunsTheCommandProcessorTail) {
  std::string out;
  pc->dos.set_screen_output([](void* c, uint8_t ch) { static_cast<std::string*>(c)->push_back(char(ch)); }, &out);
  // Parameter block at 0x600: environment, then the far pointer to the tail.
  std::string tail = "\x0D/C echo run";
  // The first byte is a placeholder for the length, which counts neither itself nor the closing
  // return: "/C echo run" gives 11.
  tail[0] = char(tail.size() - 1);
  put(0x700, tail + "\r");
  // The far pointer is stored low byte first, offset before segment: 00 07 00 20 for 2000:0700.
  pc->poke(kSeg * 16 + 0x602, 0x00);
  pc->poke(kSeg * 16 + 0x603, 0x07);
  pc->poke(kSeg * 16 + 0x604, uint8_t(kSeg));
  pc->poke(kSeg * 16 + 0x605, uint8_t(kSeg >> 8));
  put(0x100, "C:\\COMMAND.COM");
  r.dx = 0x100;
  r.bx = 0x600;
  call(0x4B00);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(out, "run\r\n");
}

}  // namespace
}  // namespace zrk::test
