// A run-time over a scratch drive for channel and command tests: names and
// command lines are written CR-ended into the workspace.
#pragma once
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "os_drive_fixture.h"
#include "system/install.h"

namespace zrk::test {

class ChannelTest : public DriveTest {
 protected:
  static constexpr uint16_t kText = 0x3000;
  // The channel buffers directly above a 64 KB workspace, as start-up puts them.
  static constexpr uint16_t kBufferSegment = uint16_t(seg::workspace + 0x1000 + 0x40 - 0x90);

  Interp in{*pc};

  void SetUp() override {
    DriveTest::SetUp();
    install_handlers(in);  // the hooks, as after start-up
    std::memset(in.ws, 0, 0x10000);
    in.set_word(cell::buffer_segment, kBufferSegment);
    in.set_word(cell::himem, 0);
    // The routine vectors hold their built-in routines, as after start-up.
    for (uint16_t c = cell::rdch_vector; c <= cell::cli_vector; c += 4) {
      in.set_word(c, rom::routine_stub(rom::routine_for_vector(c)));
      in.set_word(uint16_t(c + 2), rom::segment);
    }
  }

  // Writes text, CR-ended, at kText and returns its address.
  uint16_t text(const std::string& s) {
    std::memcpy(in.ws + kText, s.data(), s.size());
    in.ws[kText + s.size()] = 0x0D;
    return kText;
  }
  std::string path_buffer() const { return reinterpret_cast<const char*>(in.ws + cell::path_buffer); }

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
