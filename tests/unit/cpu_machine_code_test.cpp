// Machine code entered from BASIC: the entry registers, the USR result,
// routine vectors holding 8086 code, the interpreter's entry points and
// breaking runaway code with Escape.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <functional>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "core/vectors.h"
#include "platform/pc.h"
#include "statements/machine_code.h"
#include "tests/unit/interp_fixture.h"

namespace zrk {
namespace {

class MachineCodeTest : public test::InterpTest {
 protected:
  static constexpr uint16_t kCode = 0x3000;
  static constexpr uint16_t kOut = 0x4000;  // output buffer: count word, then bytes

  void SetUp() override {
    InterpTest::SetUp();
    in.sp = 0xF000;  // the entry registers show it
  }

  void load(uint16_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) in.ws[at++] = b;
  }
  void point_vector(uint16_t cell, uint16_t offset) {
    in.set_word(cell, offset);
    in.set_word(uint16_t(cell + 2), seg::workspace);
  }
  // A write-character routine in 8086 code that appends AL to kOut.
  void install_capturing_wrch() {
    load(0x3800, {0x53,                          // push bx
                  0x8B, 0x1E, 0x00, 0x40,        // mov bx, [4000h]
                  0x88, 0x87, 0x02, 0x40,        // mov [bx+4002h], al
                  0xFF, 0x06, 0x00, 0x40,        // inc word [4000h]
                  0x5B,                          // pop bx
                  0xCB});                        // retf
    point_vector(cell::wrch_vector, 0x3800);
  }
  std::string captured() const {
    return std::string(reinterpret_cast<const char*>(in.ws.data() + kOut + 2), in.word(kOut));
  }
};

TEST_F(MachineCodeTest, EntryRegistersComeFromTheResidentIntegers) {
  in.set_dword(cell::resident_int('A'), 0x12345678);
  in.set_dword(cell::resident_int('B'), 0xFFFF0002);
  in.set_dword(cell::resident_int('C'), 3);
  in.set_dword(cell::resident_int('D'), 0x00010004);
  in.set_dword(cell::resident_int('F'), 0xFFFF);  // every flag, TF among them
  Registers r = machine_code_registers(in);
  EXPECT_EQ(r.ax, 0x5678);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 3);
  EXPECT_EQ(r.dx, 4);
  EXPECT_FALSE(r.flag_set(flag::tf));
  EXPECT_TRUE(r.flag_set(flag::intr));
  EXPECT_TRUE(r.carry());
  EXPECT_TRUE(r.flag_set(flag::of));
  EXPECT_EQ(r.bp, 0x200);
  EXPECT_EQ(r.sp, 0xF000);
  EXPECT_EQ(r.cs, seg::workspace);
  EXPECT_EQ(r.ds, seg::workspace);
  EXPECT_EQ(r.es, seg::workspace);
  EXPECT_EQ(r.ss, seg::workspace);

  in.set_dword(cell::resident_int('F'), 0);
  EXPECT_TRUE(machine_code_registers(in).flag_set(flag::intr));
}

TEST_F(MachineCodeTest, ResultIsDxTimes65536PlusAx) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    int32_t result;
  };
  const Case cases[] = {
      {"constants", {0xB8, 0x78, 0x56, 0xBA, 0x34, 0x12, 0xCB}, 0x12345678},
      {"negative", {0xB8, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xCB}, -1},
      {"SI is the address", {0x89, 0xF0, 0x31, 0xD2, 0xCB}, kCode},   // mov ax,si; xor dx,dx
      {"SP below the stack, BP the block", {0x89, 0xE0, 0x89, 0xEA, 0xCB},  // mov ax,sp; mov dx,bp
       0x200 << 16 | (0xF000 - 4)},
      {"code segment", {0x8C, 0xC8, 0x8C, 0xDA, 0xCB}, seg::workspace << 16 | seg::workspace},
      {"A% and D% arrive", {0x01, 0xD8, 0xCB}, 0x0009 << 16 | 0x0007},  // add ax, bx
  };
  in.set_dword(cell::resident_int('A'), 5);
  in.set_dword(cell::resident_int('B'), 2);
  in.set_dword(cell::resident_int('D'), 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(kCode, c.code);
    EXPECT_EQ(run_machine_code(in, kCode), c.result);
  }
}

TEST_F(MachineCodeTest, VectorHoldingCodeRunsItAndTheBuiltInRunsNatively) {
  int native = 0;
  pc->cpu.set_routine_service(rom::Routine::wrch, [&](Registers& r) { native = r.al(); });
  Registers r;
  r.set_al('N');
  EXPECT_TRUE(vector_is_builtin(in, cell::wrch_vector));
  call_vector(in, cell::wrch_vector, r);
  EXPECT_EQ(native, 'N');

  install_capturing_wrch();
  EXPECT_FALSE(vector_is_builtin(in, cell::wrch_vector));
  r.set_al('C');
  call_vector(in, cell::wrch_vector, r);
  EXPECT_EQ(captured(), "C");
  EXPECT_EQ(native, 'N');

  // A cleared vector does not run the interrupt table as code.
  in.set_dword(cell::wrch_vector, 0);
  r.set_al('Z');
  call_vector(in, cell::wrch_vector, r);
  EXPECT_EQ(native, 'Z');
}

// Code that pushes a marker, then reaches native code (INT 61h) that writes a
// character through a vector holding 8086 code: the inner routine must run
// below the outer code's stack, not over it.
TEST_F(MachineCodeTest, VectorCalledFromInsideMachineCodeKeepsTheOuterStack) {
  install_capturing_wrch();
  pc->cpu.set_interrupt_service(0x61, [&](Registers&) {
    Registers r;
    r.set_al('x');
    call_vector(in, cell::wrch_vector, r);
  });
  load(kCode, {0xB8, 0xEF, 0xBE,   // mov ax, 0BEEFh
               0x50,               // push ax
               0xCD, 0x61,         // int 61h
               0x5A,               // pop dx
               0x31, 0xC0,         // xor ax, ax
               0xCB});
  EXPECT_EQ(run_machine_code(in, kCode), int32_t(0xBEEF0000));
  EXPECT_EQ(captured(), "x");
}

TEST_F(MachineCodeTest, EntryPointsWriteThroughTheVector) {
  struct Case {
    uint16_t address;
    uint8_t a;
    const char* written;
  };
  const Case cases[] = {
      {0xFFEE, 'A', "A"},       {0xFFEE, 13, "\r"},
      {0xFFE3, 'B', "B"},       {0xFFE3, 13, "\n\r"},
      {0xFFE7, 'Z', "\n\r"},    {0xFF00, 'A', ""},  // no routine there
  };
  install_capturing_wrch();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address << " " << int(c.a));
    in.set_word(kOut, 0);
    in.set_dword(cell::resident_int('A'), c.a);
    run_machine_code(in, c.address);
    EXPECT_EQ(captured(), c.written);
  }
}

TEST_F(MachineCodeTest, ReadAndCommandEntryPointsGoThroughTheirVectors) {
  load(0x3900, {0xB0, 0x5A, 0xCB});              // rdch: mov al, 5Ah; retf
  load(0x3A00, {0x89, 0x16, 0x10, 0x40, 0xCB});  // cli: mov [4010h], dx; retf
  point_vector(cell::rdch_vector, 0x3900);
  point_vector(cell::cli_vector, 0x3A00);
  EXPECT_EQ(run_machine_code(in, 0xFFE0) & 0xFF, 0x5A);
  in.set_dword(cell::resident_int('X'), 0x34);
  in.set_dword(cell::resident_int('Y'), 0x12);
  run_machine_code(in, 0xFFF7);
  EXPECT_EQ(in.word(0x4010), 0x1234);
}

TEST_F(MachineCodeTest, CharacterDefinitionAbove127ComesFromTheInt1FTable) {
  // INT 1Fh at a table in the workspace: character 130 is its third entry.
  pc->write16(0x1F * 4, 0x500);
  pc->write16(0x1F * 4 + 2, seg::workspace);
  for (int i = 0; i < 8; ++i) in.ws[0x500 + 2 * 8 + i] = uint8_t(0xA0 + i);
  in.set_dword(cell::resident_int('X'), 0x00);
  in.set_dword(cell::resident_int('Y'), 0x42);
  in.ws[0x4200] = 130;
  run_machine_code(in, 0xFFF1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(in.ws[0x4201 + i], 0xA0 + i) << i;
}

TEST_F(MachineCodeTest, ScreenCharacterEntryGivesCharacterTimes256PlusAttribute) {
  ASSERT_TRUE(pc->video_bios.set_mode(3));
  struct Case {
    uint8_t ch, attr;
    int expected;
  };
  for (Case c : {Case{'Q', 0x1E, 'Q' * 256 + 0x1E}, Case{0, 0x07, ' ' * 256 + 0x07}}) {
    pc->video_bios.set_cursor(0, 3, 4);
    pc->video_bios.write_char_attr(0, c.ch, c.attr, 1);
    EXPECT_EQ(run_machine_code(in, 0xFFF4) & 0xFFFF, c.expected);
  }
  // The page read is the one the interpreter displays, with its own cursor.
  pc->video_bios.set_cursor(1, 5, 6);
  pc->video_bios.write_char_attr(1, 'P', 0x2F, 1);
  in.ws[cell::display_page] = 1;
  EXPECT_EQ(run_machine_code(in, 0xFFF4) & 0xFFFF, 'P' * 256 + 0x2F);
}

// A loop of about 600,000 instructions, with an Escape in the key script.
// The clock advances by the given amount at each poll of the CPU.
TEST_F(MachineCodeTest, EscapeBreaksCodeThatRunsLongerThanASecond) {
  pc->clock.use_manual(0);
  load(kCode, {0xBA, 0x09, 0x00,   // mov dx, 9
               0xB9, 0x00, 0x00,   // outer: mov cx, 0
               0xE2, 0xFE,         // inner: loop inner
               0x4A,               // dec dx
               0x75, 0xF8,         // jnz outer
               0xCB});
  struct Case {
    uint32_t ms_per_poll;
    bool escape;
  };
  for (Case c : {Case{0, false}, Case{400, true}}) {
    SCOPED_TRACE(c.ms_per_poll);
    pc->keyboard.set_script("\\e");
    std::function<void()> hook = pc->cpu.poll_hook();
    pc->cpu.set_poll_hook([&, hook] {
      pc->clock.advance_ms(c.ms_per_poll);
      hook();
    });
    bool raised = false;
    try {
      run_machine_code(in, kCode);
    } catch (const BasicError& e) {
      raised = true;
      EXPECT_EQ(e.number, kEscape);
    }
    EXPECT_EQ(raised, c.escape);
    EXPECT_FALSE(pc->cpu.running());
    pc->cpu.set_poll_hook(hook);
  }
}

}  // namespace
}  // namespace zrk
