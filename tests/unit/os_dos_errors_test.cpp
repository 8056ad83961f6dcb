// DOS error codes, critical errors and Escape as run-time errors.
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/poll.h"
#include "os/channels.h"
#include "os/dos_errors.h"
#include "os_channel_fixture.h"

namespace zrk::test {
namespace {

// Provokes DOS failures, critical errors and Escape, and checks which run-time error each becomes.
// The tests act on the interpreter, either directly through map_dos_error and
// check_critical_and_escape or through channel calls, and raised turns what is thrown into a
// number and message to compare. Critical status and the Escape flag stay pending in shared state
// until a check consumes them, so several tests check a second time.
class DosErrors : public ChannelTest {
 protected:
  // The number and message an operation raised.
  template <class F>
  std::pair<int, std::string> raised(F f) {
    // A result of -1 means that nothing was thrown; exceptions other than BasicError pass through
    // and fail the test.
    try {
      f();
    } catch (const BasicError& e) {
      return {e.number, reinterpret_cast<const char*>(e.message)};
    }
    return {-1, ""};
  }
};

TEST_F(DosErrors, DosCodesBecomeNumberedErrors) {
  struct Case {
    uint16_t code;
    int number;
    const char* message;
  } cases[] = {
      {0x02, 214, "File not found"}, {0x03, 206, "Bad directory"},
      {0x04, 192, "Too many open files"}, {0x05, 189, "Access denied"},
      {0x06, 222, "Channel"}, {0x0F, 205, "Bad drive"},
      {0x12, 254, "Bad command"}, {0x01, 254, "Bad command"},
  };
  for (const Case& c : cases) {
    auto [number, message] = raised([&] { map_dos_error(in, c.code); });
    EXPECT_EQ(number, c.number) << c.code;
    EXPECT_EQ(message, c.message) << c.code;
  }
}

TEST_F(DosErrors, CriticalErrorsComeFirstAndOnce) {
  struct Case {
    uint8_t code;
    bool device;
    int number;
  } cases[] = {
      {critical_code::kWriteProtect, false, 201},
      {critical_code::kGeneralFailure, false, 189},
      {critical_code::kReadFault, false, 199},
      {critical_code::kWriteFault, true, 202},
  };
  for (const Case& c : cases) {
    // Code 0x05 alone gives 189, as the check after the loop shows, so 201, 199 and 202 can only
    // come from the critical status.
    in.pc.dos.critical_error(c.code, c.device, true);
    // A pending critical error wins over the DOS code of the failed call.
    EXPECT_EQ(raised([&] { map_dos_error(in, 0x05); }).first, c.number);
    EXPECT_EQ(in.pc.dos.critical_status(), 0);
    EXPECT_EQ(raised([&] { check_critical_and_escape(in); }).first, -1);
  }
  EXPECT_EQ(raised([&] { map_dos_error(in, 0x05); }).first, 189);
}

TEST_F(DosErrors, EscapeClosesTheExecFileAndClearsTheFlag) {
  put_file("KEYS.ZRK", "abc");
  int32_t h = open_channel(in, text("KEYS"), 0);
  // The cell gets a handle that is really open, so the test can tell closing the file from merely
  // zeroing the cell.
  in.set_word(cell::exec_handle, uint16_t(h));
  in.ws[cell::sys_flags] |= cell::flag_escape_pending;
  auto [number, message] = raised([&] { check_critical_and_escape(in); });
  EXPECT_EQ(number, 17);
  EXPECT_EQ(in.ws[cell::sys_flags] & cell::flag_escape_pending, 0);
  EXPECT_EQ(in.word(cell::exec_handle), 0);
  EXPECT_FALSE(in.pc.dos.is_open(uint16_t(h)));
  EXPECT_EQ(raised([&] { check_critical_and_escape(in); }).first, -1);
}

TEST_F(DosErrors, PrinterThatTakesNothingIsDeviceFault) {
  // A stream opened only for reading refuses each write, which stands for a printer that accepts
  // no bytes.
  std::FILE* refusing = std::fopen("/dev/null", "r");
  ASSERT_NE(refusing, nullptr);
  in.pc.dos.set_printer(refusing);
  auto [number, message] = raised([&] { channel_write_byte(in, 4, 'A'); });
  // Detach the stream before closing it, or the DOS layer would keep a pointer to a closed FILE.
  in.pc.dos.set_printer(nullptr);
  std::fclose(refusing);
  EXPECT_EQ(number, 202);
  EXPECT_EQ(message, "Device fault");
  EXPECT_EQ(raised([&] { channel_write_byte(in, 4, 'A'); }).first, -1);  // no printer: nothing
}

TEST_F(DosErrors, WriteProtectedDiskIsDiskReadOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a read-only mount";
  std::string ro = root + "/RO";
  make_dir("RO");
  if (::mount("zrk_ro", ro.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0) GTEST_SKIP() << "mount refused";
  // raised catches the error, so the unmount below is still reached before anything is compared.
  auto [number, message] = raised([&] { open_channel(in, text("RO\\NEW"), 1); });
  ::umount(ro.c_str());
  EXPECT_EQ(number, 201);
  EXPECT_EQ(message, "Disk read only");
}

}  // namespace
}  // namespace zrk::test
