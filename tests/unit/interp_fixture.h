// The run-time the unit tests start from, on a fresh virtual PC: the
// workspace cleared, @% and OPT as at start-up, PAGE at kText with the
// heap from kHeap, HIMEM 65536 and an empty control stack, the routine
// vectors at their built-in routines and every handler installed.
// Fixtures for one subsystem derive from InterpTest and add what they
// look at; a fixture with another base calls prepare_interp.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/interp.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "platform/rom.h"
#include "system/install.h"

namespace zrk::test {

constexpr uint16_t kText = 0x900;
constexpr uint16_t kHeap = 0x2000;

inline void prepare_interp(Interp& in) {
  std::memset(in.ws.overwrite(0, 0x10000), 0, 0x10000);
  in.set_dword(cell::at_percent, 0x90A);
  in.ws[cell::opt_flags] = 0x37;
  in.set_word(cell::page, kText);
  in.set_word(cell::top, kHeap);
  in.set_word(cell::lomem, kHeap);
  in.set_word(cell::free_ptr, kHeap);
  in.set_word(cell::himem, 0);
  in.sp = 0;
  for (uint16_t c = cell::rdch_vector; c <= cell::cli_vector; c = uint16_t(c + 4)) {
    in.set_word(c, rom::routine_stub(rom::routine_for_vector(c)));
    in.set_word(uint16_t(c + 2), rom::segment);
  }
  in.set_word(cell::kbd_tail_copy, in.pc.read16(0x400 + bda::kbd_tail));
  install_handlers(in);
}

class InterpTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kText = test::kText;
  static constexpr uint16_t kHeap = test::kHeap;

  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Interp in{*pc};

  void SetUp() override { prepare_interp(in); }
};

}  // namespace zrk::test
