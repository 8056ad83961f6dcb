// The screen tests' run-time for the keyboard, line editor, clock and
// sound tests. The clock stands still unless moved.
#pragma once
#include <string>

#include "core/errors.h"
#include "input/keys.h"
#include "tests/unit/screen_fixture.h"

namespace zrk::test {

class InputTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    pc->clock.use_manual(0);
  }

  void type(const std::string& script) { pc->keyboard.set_script(script); }
  bool escape_pending() { return in.flags() & cell::flag_escape_pending; }
  // The keys the poll gives until none is ready, as code/flag pairs.
  std::vector<std::pair<int, int>> poll_all() {
    std::vector<std::pair<int, int>> out;
    Key k;
    for (int guard = 0; guard < 64 && key_poll(in, k); ++guard) out.push_back({k.code, k.flag});
    return out;
  }
  // Defines key n as *KEY would store it.
  void define(int n, const std::string& text) {
    define_function_key(in, uint8_t(n), reinterpret_cast<const uint8_t*>(text.data()),
                        int(text.size()));
  }
};

}  // namespace zrk::test
