// A run-time over a scratch drive for channel and command tests: names and
// command lines are written CR-ended into the workspace.
#pragma once
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "os_drive_fixture.h"
#include "tests/unit/interp_fixture.h"

namespace zrk::test {

class ChannelTest : public DriveTest {
 protected:
  static constexpr uint16_t kText = 0x3000;
  // The channel buffers directly above a 64 KB workspace, as start-up puts them.
  static constexpr uint16_t kBufferSegment = uint16_t(seg::workspace + 0x1000 + 0x40 - 0x90);

  Interp in{*pc};

  void SetUp() override {
    DriveTest::SetUp();
    prepare_interp(in);
    in.set_word(cell::buffer_segment, kBufferSegment);
  }

  // Writes text, CR-ended, at kText and returns its address.
  uint16_t text(const std::string& s) {
    in.ws.write(kText, s.data(), s.size());
    in.ws[kText + s.size()] = 0x0D;
    return kText;
  }
  std::string path_buffer() const { return reinterpret_cast<const char*>(in.ws.data() + cell::path_buffer); }

  // Runs f and gives the error number it raised, or -1.
  template <class F>
  int error_of(F f) {
    try {
      f();
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
};

}  // namespace zrk::test
