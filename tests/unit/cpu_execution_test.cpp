// The CPU as the run-time uses it: far calls from C++, traps into native
// services, hooked vectors, nested runs, and the instructions the
// single-step vectors do not cover (MOVSW, POP CS, HLT, TF, port I/O).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace zrk {
namespace {

class CpuTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kCode = 0x1000;
  static constexpr uint16_t kStack = 0x2000;

  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Cpu& cpu = pc->cpu;

  void load(uint16_t seg, uint16_t off, std::initializer_list<uint8_t> bytes) {
    uint32_t a = uint32_t(seg) * 16 + off;
    for (uint8_t b : bytes) pc->poke(a++, b);
  }
  void load(uint16_t off, std::initializer_list<uint8_t> bytes) { load(kCode, off, bytes); }

  uint8_t code_byte(uint16_t off) const { return pc->memory()[uint32_t(kCode) * 16 + off]; }
  uint16_t code_word(uint16_t off) const {
    return uint16_t(code_byte(off) | code_byte(uint16_t(off + 1)) << 8);
  }

  void set_vector(uint8_t v, uint16_t seg, uint16_t off) { pc->set_vector(v, FarPointer{off, seg}); }

  static Registers entry() {
    Registers r;
    r.ds = r.es = kCode;
    r.ss = kStack;
    r.sp = 0xFFFE;
    r.flags = flag::fixed_ones | flag::intr;
    return r;
  }

  Registers call(uint16_t off, Registers r = entry()) {
    cpu.call_far(kCode, off, r);
    return r;
  }

  // The instruction counts at which the poll came while run ran.
  std::vector<uint64_t> polls_during(const std::function<void()>& run) {
    std::vector<uint64_t> at;
    cpu.set_poll_hook([&] { at.push_back(cpu.instructions()); });
    run();
    cpu.set_poll_hook(nullptr);
    return at;
  }
  // Each multiple of the poll interval in (before, after] was polled once, on it.
  static void expect_each_multiple_polled(const std::vector<uint64_t>& at, uint64_t before,
                                          uint64_t after) {
    ASSERT_EQ(at.size(), after / Cpu::kPollInterval - before / Cpu::kPollInterval);
    for (uint64_t n : at) EXPECT_EQ(n % Cpu::kPollInterval, 0u);
  }
};

TEST_F(CpuTest, FarCallRunsUntilFarReturnAndKeepsTheStackBalanced) {
  load(0, {0xB8, 0x34, 0x12,   // mov ax, 1234h
           0x89, 0xC3,         // mov bx, ax
           0x01, 0xDB,         // add bx, bx
           0xCB});             // retf
  Registers r = call(0);
  EXPECT_EQ(r.ax, 0x1234);
  EXPECT_EQ(r.bx, 0x2468);
  EXPECT_EQ(r.sp, 0xFFFE);
  EXPECT_EQ(r.ss, kStack);
  EXPECT_FALSE(cpu.running());
}

TEST_F(CpuTest, RepMovswCopiesWordsInEitherDirectionFromTheSourceSegment) {
  struct Case {
    bool down;
    bool cs_override;
    uint16_t si, di, si_after, di_after;
  };
  const Case cases[] = {
      {false, false, 0x100, 0x200, 0x106, 0x206},
      {true, false, 0x104, 0x204, 0x0FE, 0x1FE},
      {false, true, 0x100, 0x200, 0x106, 0x206},
  };
  constexpr uint16_t kData = 0x3000;  // DS when the source is CS
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "down " << c.down << " override " << c.cs_override);
    load(0, {0x2E, 0xF3, 0xA5, 0xCB});     // cs: rep movsw; retf
    load(0x10, {0xF3, 0xA5, 0xCB});        // rep movsw; retf
    load(0x100, {0x11, 0x11, 0x22, 0x22, 0x33, 0x33});
    for (uint16_t a = 0x1FE; a < 0x208; ++a) load(a, {0});
    Registers r = entry();
    if (c.cs_override) r.ds = kData;  // nothing there: the words must come from CS
    r.cx = 3;
    r.si = c.si;
    r.di = c.di;
    if (c.down) r.flags |= flag::df;
    r = call(c.cs_override ? 0 : 0x10, r);
    EXPECT_EQ(code_word(0x200), 0x1111);
    EXPECT_EQ(code_word(0x202), 0x2222);
    EXPECT_EQ(code_word(0x204), 0x3333);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.si, c.si_after);
    EXPECT_EQ(r.di, c.di_after);
  }
}

TEST_F(CpuTest, SoftwareInterruptReachesTheServiceWithTheCallersRegisters) {
  uint16_t seen_ip = 0, seen_ax = 0;
  bool seen_if = false;
  cpu.set_interrupt_service(0x21, [&](Registers& r) {
    seen_ip = r.ip;
    seen_ax = r.ax;
    seen_if = r.flag_set(flag::intr);
    r.ax = 5;
    r.set_carry(true);
  });
  load(0, {0xCD, 0x21,   // int 21h
           0x73, 0x02,   // jnc +2
           0xB3, 0x01,   // mov bl, 1
           0xCB});
  Registers r = entry();
  r.ax = 0x3000;
  r = call(0, r);
  EXPECT_EQ(seen_ip, 2);  // the service runs as if INT returned already
  EXPECT_EQ(seen_ax, 0x3000);
  EXPECT_TRUE(seen_if);
  EXPECT_EQ(r.ax, 5);
  EXPECT_EQ(r.bl(), 1);  // the carry the service set reached the code
  EXPECT_EQ(r.sp, 0xFFFE);
}

TEST_F(CpuTest, InterruptWithoutAServiceJustReturns) {
  load(0, {0xCD, 0x60, 0xB0, 0x07, 0xCB});  // int 60h; mov al, 7; retf
  Registers r = call(0);
  EXPECT_EQ(r.al(), 7);
  EXPECT_EQ(r.sp, 0xFFFE);
}

// A handler installed by 8086 code counts the call, then passes it on to
// the old vector (the ROM stub), by JMP FAR or by PUSHF / CALL FAR.
TEST_F(CpuTest, HookedVectorChainsToTheNativeService) {
  int service_calls = 0;
  cpu.set_interrupt_service(0x21, [&](Registers& r) {
    ++service_calls;
    r.bx = 0xBEEF;
  });
  uint16_t old_off = pc->read16(0x21 * 4), old_seg = pc->read16(0x21 * 4 + 2);
  load(0x204, {uint8_t(old_off), uint8_t(old_off >> 8), uint8_t(old_seg), uint8_t(old_seg >> 8)});
  load(0x100, {0x2E, 0xFE, 0x06, 0x00, 0x02,    // inc byte [cs:200h]
               0x2E, 0xFF, 0x2E, 0x04, 0x02});  // jmp far [cs:204h]
  load(0x140, {0x9C,                            // pushf
               0x2E, 0xFF, 0x1E, 0x04, 0x02,    // call far [cs:204h]
               0x2E, 0xFE, 0x06, 0x00, 0x02,    // inc byte [cs:200h]
               0xCF});                          // iret
  load(0, {0xCD, 0x21, 0xCB});
  // The count shows the handler ran (for CALL FAR: that the chained call
  // came back to it).
  for (uint16_t handler : {0x100, 0x140}) {
    SCOPED_TRACE(handler);
    service_calls = 0;
    load(0x200, {0});
    set_vector(0x21, kCode, handler);
    Registers r = call(0);
    EXPECT_EQ(service_calls, 1);
    EXPECT_EQ(r.bx, 0xBEEF);
    EXPECT_EQ(code_byte(0x200), 1);
    EXPECT_EQ(r.sp, 0xFFFE);
  }
}

TEST_F(CpuTest, InterruptFromNativeCodeRunsAHookButCallsTheServiceDirectlyOtherwise) {
  int service_calls = 0;
  cpu.set_interrupt_service(0x1C, [&](Registers&) { ++service_calls; });
  Registers r = entry();
  cpu.interrupt(0x1C, r);
  EXPECT_EQ(service_calls, 1);

  load(0x100, {0x2E, 0xFE, 0x06, 0x00, 0x02, 0xCF});  // inc byte [cs:200h]; iret
  set_vector(0x1C, kCode, 0x100);
  r = entry();
  cpu.interrupt(0x1C, r);
  EXPECT_EQ(code_byte(0x200), 1);
  EXPECT_EQ(service_calls, 1);
  EXPECT_EQ(r.sp, 0xFFFE);
  EXPECT_TRUE(r.flag_set(flag::intr));  // IRET gave the flags back
}

// The timer tick through a vector hooked by 8086 code: on the ROM stack when
// no code runs, and not while running code has interrupts disabled.
TEST_F(CpuTest, TimerTickRunsTheHookedHandlerOnlyWhenInterruptsAreOn) {
  pc->clock.use_manual(0);
  pc->timer.reset();
  load(0x100, {0x2E, 0xFE, 0x06, 0x00, 0x02,   // inc byte [cs:200h]
               0x2E, 0x8C, 0x16, 0x02, 0x02,   // mov [cs:202h], ss
               0xCF});
  set_vector(0x1C, kCode, 0x100);
  load(0x200, {0, 0, 0});
  auto tick = [&] {
    pc->clock.advance_ms(60);
    pc->timer.service();
  };
  tick();
  EXPECT_EQ(code_byte(0x200), 1);
  EXPECT_EQ(code_word(0x202), rom::native_stack_segment);

  cpu.set_interrupt_service(0x61, [&](Registers&) { tick(); });
  load(0, {0xFA, 0xCD, 0x61,   // cli; int 61h
           0xFB, 0xCD, 0x61,   // sti; int 61h
           0xCB});
  call(0);
  EXPECT_EQ(code_byte(0x200), 2);
  EXPECT_EQ(code_word(0x202), kStack);
}

// A native handler put in a vector in place of an 8086 handler chains to
// it; the 8086 handler, in turn, may chain to the default stub.
TEST_F(CpuTest, NativeHandlerChainsToTheVectorItReplaced) {
  std::vector<std::string> order;
  uint16_t saved_seg = 0, saved_off = 0;
  cpu.set_handler_service(rom::Handler::timer_tick, [&](Registers& r) {
    order.push_back("native");
    cpu.call_handler(saved_seg, saved_off, r);
  });
  cpu.set_interrupt_service(0x1C, [&](Registers&) { order.push_back("default"); });
  uint16_t def_off = pc->read16(0x1C * 4), def_seg = pc->read16(0x1C * 4 + 2);
  load(0x204, {uint8_t(def_off), uint8_t(def_off >> 8), uint8_t(def_seg), uint8_t(def_seg >> 8)});
  load(0x100, {0x2E, 0xFE, 0x06, 0x00, 0x02,    // inc byte [cs:200h]
               0x2E, 0xFF, 0x2E, 0x04, 0x02});  // jmp far [cs:204h]
  load(0x200, {0});
  saved_seg = kCode;
  saved_off = 0x100;
  set_vector(0x1C, rom::segment, rom::handler_stub(rom::Handler::timer_tick));
  // From C++ and from 8086 code alike.
  Registers r = entry();
  cpu.interrupt(0x1C, r);
  load(0, {0xCD, 0x1C, 0xCB});
  r = call(0);
  EXPECT_EQ(order, (std::vector<std::string>{"native", "default", "native", "default"}));
  EXPECT_EQ(code_byte(0x200), 2);
  EXPECT_EQ(r.sp, 0xFFFE);
}

TEST_F(CpuTest, FarCallToABuiltInRoutineAddressRunsItsService) {
  uint8_t written = 0;
  cpu.set_routine_service(rom::Routine::wrch, [&](Registers& r) { written = r.al(); });
  load(0, {0x9A, uint8_t(rom::wrch), uint8_t(rom::wrch >> 8), 0x00, 0xF0,  // call far F000:wrch
           0xB4, 0x09,                                                    // mov ah, 9
           0xCB});
  Registers r = entry();
  r.ax = 0x0041;
  r = call(0, r);
  EXPECT_EQ(written, 0x41);
  EXPECT_EQ(r.ah(), 9);  // returned as RETF would, to the next instruction
  EXPECT_EQ(r.sp, 0xFFFE);

  written = 0;
  Registers direct;
  direct.ax = 0x42;
  cpu.call_routine(rom::Routine::wrch, direct);
  EXPECT_EQ(written, 0x42);
}

TEST_F(CpuTest, DivideErrorGoesThroughInterruptZeroAfterTheInstruction) {
  set_vector(0, kCode, 0x300);
  load(0x300, {0xB9, 0xAD, 0xDE, 0xCF});  // mov cx, 0DEADh; iret
  load(0, {0xF6, 0xF3,                     // div bl
           0xB2, 0x05,                     // mov dl, 5
           0xCB});
  Registers r = entry();
  r.ax = 0x1234;
  r.bx = 0;
  r = call(0, r);
  EXPECT_EQ(r.cx, 0xDEAD);
  EXPECT_EQ(r.ax, 0x1234);
  EXPECT_EQ(r.dl(), 5);
}

TEST_F(CpuTest, PopCsContinuesInTheNewCodeSegment) {
  load(0, {0xB8, 0x00, 0x11,   // mov ax, 1100h
           0x50,               // push ax
           0x0F});             // pop cs: next is 1100:0005
  load(0x1100, 0x0005, {0xB3, 0x42, 0xCB});  // mov bl, 42h; retf
  Registers r = call(0);
  EXPECT_EQ(r.bl(), 0x42);
}

TEST_F(CpuTest, TrapFlagInterruptsAfterEachInstructionWhileSet) {
  set_vector(1, kCode, 0x300);
  load(0x300, {0x2E, 0xFE, 0x06, 0x00, 0x02, 0xCF});  // inc byte [cs:200h]; iret
  load(0, {0x9C, 0x58, 0x0D, 0x00, 0x01, 0x50, 0x9D,  // set TF by POPF
           0x90, 0x90,                                  // two NOPs
           0x9C, 0x58, 0x25, 0xFF, 0xFE, 0x50, 0x9D,   // clear TF by POPF
           0xCB});
  load(0x200, {0});
  call(0);
  // After each of the 7 instructions from the first NOP to the POPF that
  // clears TF.
  EXPECT_EQ(code_byte(0x200), 7);
}

TEST_F(CpuTest, HaltWithInterruptsDisabledCarriesOn) {
  load(0, {0xF4, 0xB0, 0x01, 0xCB});  // hlt; mov al, 1; retf
  Registers r = entry();
  r.flags = flag::fixed_ones;
  r = call(0, r);
  EXPECT_EQ(r.al(), 1);
}

TEST_F(CpuTest, PortInstructionsReachTheDevices) {
  load(0, {0xE6, 0x61,         // out 61h, al
           0xBA, 0x00, 0x03,   // mov dx, 300h
           0xEC,               // in al, dx
           0xCB});
  Registers r = entry();
  r.ax = 0x03;
  r = call(0, r);
  EXPECT_EQ(pc->speaker.port61() & 3, 3);
  EXPECT_EQ(r.al(), 0xFF);  // nothing answers at 300h
}

TEST_F(CpuTest, RomSegmentIgnoresWrites) {
  uint8_t stub = pc->memory()[rom::rom_start];
  load(0, {0xB8, 0x00, 0xF0,             // mov ax, 0F000h
           0x8E, 0xC0,                   // mov es, ax
           0x26, 0xC6, 0x06, 0x00, 0x00, 0x90,  // mov byte [es:0], 90h
           0xCD, 0x00,                   // int 0: still trapped
           0xB0, 0x01, 0xCB});           // mov al, 1; retf
  EXPECT_EQ(call(0).al(), 1);
  EXPECT_EQ(pc->memory()[rom::rom_start], stub);
  pc->write8(rom::rom_start, 0x90);  // the bus itself, as services write
  EXPECT_EQ(pc->memory()[rom::rom_start], stub);
}

// Words where plain RAM ends: inside a segment the offset wraps at FFFFh;
// a word that reaches the EGA window writes its high byte to the planes.
TEST_F(CpuTest, WordWritesAtTheEdgesOfPlainMemory) {
  ASSERT_TRUE(pc->video.set_mode(0x10));
  struct Case {
    uint16_t segment, offset;
    uint32_t low_at, high_at;  // linear; high_at 0: to the planes at A0000h
  } cases[] = {
      {0x2000, 0x0100, 0x20100, 0x20101},
      {0x9000, 0xFFFF, 0x9FFFF, 0x90000},  // wraps inside the segment
      {0x9001, 0xFFEF, 0x9FFFF, 0},        // straddles the EGA window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    pc->poke(c.low_at, 0);
    if (c.high_at) pc->poke(c.high_at, 0);
    pc->video.plane(0)[0] = 0;
    load(0, {0xB8, uint8_t(c.segment), uint8_t(c.segment >> 8),  // mov ax, segment
             0x8E, 0xD8,                                           // mov ds, ax
             0xC7, 0x06, uint8_t(c.offset), uint8_t(c.offset >> 8), 0x34, 0x12,  // mov word [offset], 1234h
             0xCB});
    call(0);
    EXPECT_EQ(pc->memory()[c.low_at], 0x34);
    if (c.high_at) EXPECT_EQ(pc->memory()[c.high_at], 0x12);
    else EXPECT_EQ(pc->video.plane(0)[0], 0x12);
  }
}

// Code runs alike from RAM, from a segment reaching into the EGA window
// and from text memory.
TEST_F(CpuTest, CodeRunsFromAnySegment) {
  for (uint16_t segment : {uint16_t(0x3000), uint16_t(0x9FF0), uint16_t(0xB800)}) {
    SCOPED_TRACE(segment);
    load(segment, 0, {0xB8, 0x34, 0x12,  // mov ax, 1234h
                      0x40,              // inc ax
                      0x50, 0x5B,        // push ax; pop bx
                      0xCB});
    Registers r = entry();
    cpu.call_far(segment, 0, r);
    EXPECT_EQ(r.bx, 0x1235);
  }
}

TEST_F(CpuTest, MemoryAtA000GoesThroughTheGraphicsController) {
  ASSERT_TRUE(pc->video.set_mode(0x10));
  load(0, {0xB8, 0x00, 0xA0,         // mov ax, 0A000h
           0x8E, 0xC0,               // mov es, ax
           0x26, 0xC6, 0x06, 0x10, 0x00, 0xAA,  // mov byte [es:10h], 0AAh
           0x26, 0xA0, 0x11, 0x00,   // mov al, [es:11h]
           0xCB});
  pc->video.plane(0)[0x11] = 0x5C;
  Registers r = call(0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pc->video.plane(p)[0x10], 0xAA) << p;
  EXPECT_EQ(pc->memory()[0xA0010], 0);
  EXPECT_EQ(r.al(), 0x5C);  // read map 0
}

TEST_F(CpuTest, ServiceMayRunNestedCodeOnTheCallersStack) {
  load(0x400, {0xBA, 0x55, 0x00, 0xCB});  // mov dx, 55h; retf
  cpu.set_interrupt_service(0x61, [&](Registers& r) {
    Registers inner = r;
    cpu.call_far(kCode, 0x400, inner);
    EXPECT_TRUE(cpu.running());
    r.cx = inner.dx;
  });
  load(0, {0xBB, 0x22, 0x11,   // mov bx, 1122h
           0xCD, 0x61,         // int 61h
           0x43,               // inc bx
           0xCB});
  Registers r = call(0);
  EXPECT_EQ(r.cx, 0x55);
  EXPECT_EQ(r.bx, 0x1123);
  EXPECT_EQ(r.sp, 0xFFFE);
  EXPECT_FALSE(cpu.running());
}

// The nested run throws out of its own service; the service that started
// it catches that, and the outer run carries on from its own state.
TEST_F(CpuTest, NestedRunEndedByAnErrorLeavesTheOuterRunIntact) {
  load(0x400, {0xB8, 0x99, 0x00,   // mov ax, 99h
               0xCD, 0x62,         // int 62h: throws
               0xCB});
  cpu.set_interrupt_service(0x62, [](Registers&) { throw std::runtime_error("inner"); });
  cpu.set_interrupt_service(0x61, [&](Registers& r) {
    Registers inner = r;
    EXPECT_THROW(cpu.call_far(kCode, 0x400, inner), std::runtime_error);
    EXPECT_TRUE(cpu.running());
    r.cx = 0x77;
  });
  load(0, {0xBB, 0x22, 0x11,   // mov bx, 1122h
           0xCD, 0x61,         // int 61h
           0x43,               // inc bx
           0xCB});
  Registers r = call(0);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.cx, 0x77);
  EXPECT_EQ(r.bx, 0x1123);
  EXPECT_EQ(r.sp, 0xFFFE);
  EXPECT_FALSE(cpu.running());
}

TEST_F(CpuTest, CodeRecursingThroughAServiceStopsAtTheNestingLimit) {
  int calls = 0;
  cpu.set_interrupt_service(0x61, [&](Registers& r) {
    ++calls;
    Registers inner = r;
    cpu.call_far(kCode, 0, inner);
  });
  load(0, {0xCD, 0x61, 0xCB});  // int 61h; retf
  Registers r = call(0);
  EXPECT_EQ(calls, Cpu::kMaxNesting);
  EXPECT_EQ(r.sp, 0xFFFE);
  EXPECT_FALSE(cpu.running());
}

// The arithmetic flags of the last result reach a service in its
// registers, and the flags it sets reach the code.
TEST_F(CpuTest, ServicesSeeAndSetTheFlagsOfTheLastResult) {
  uint16_t seen = 0;
  cpu.set_interrupt_service(0x60, [&](Registers& r) {
    seen = r.flags;
    r.flags = uint16_t((r.flags & ~(flag::zf | flag::cf)) | flag::of);
  });
  load(0, {0xB0, 0xFF,   // mov al, 0FFh
           0x04, 0x01,   // add al, 1: CF ZF AF PF
           0xCD, 0x60,   // int 60h
           0x9C, 0x5A,   // pushf; pop dx
           0xCB});
  Registers r = call(0);
  constexpr uint16_t kArith = flag::cf | flag::pf | flag::af | flag::zf | flag::sf | flag::of;
  EXPECT_EQ(seen & kArith, flag::cf | flag::pf | flag::af | flag::zf);
  EXPECT_EQ(r.dx & kArith, flag::pf | flag::af | flag::of);
}

// The poll comes after every kPollInterval instructions, counted across
// runs, however the code is laid out in blocks.
TEST_F(CpuTest, PollComesAtEachMultipleOfThePollInterval) {
  load(0, {0xB9, 0x00, 0x00,   // mov cx, 0 (65536 times round)
           0xE2, 0xFE,         // loop $
           0xCB});
  const uint64_t before = cpu.instructions();
  const auto at = polls_during([&] {
    for (int i = 0; i < 3; ++i) call(0);
  });
  const uint64_t after = cpu.instructions();
  EXPECT_EQ(after - before, 3 * (1 + 65536 + 2));  // with RETF and the return stub
  expect_each_multiple_polled(at, before, after);
}

// Instructions of nested runs count towards the same interval: each
// multiple is polled once, on the instruction that reaches it.
TEST_F(CpuTest, PollComesAtEachMultipleAlsoAcrossNestedRuns) {
  load(0x400, {0x90, 0xCB});  // nop; retf
  cpu.set_interrupt_service(0x61, [&](Registers& r) {
    Registers inner = r;
    cpu.call_far(kCode, 0x400, inner);
  });
  load(0, {0xB9, 0x00, 0x00,   // mov cx, 0 (65536 times round)
           0xCD, 0x61,         // int 61h
           0xE2, 0xFC,         // loop
           0xCB});
  const uint64_t before = cpu.instructions();
  const auto at = polls_during([&] { call(0); });
  const uint64_t after = cpu.instructions();
  // int, its stub, loop, and the nested nop, retf and return stub
  EXPECT_EQ(after - before, 1 + 65536 * 6 + 2);
  expect_each_multiple_polled(at, before, after);
}

// A RETF that ends a block leaves the return stub to the next one, so the
// poll still comes on the multiple, before the run ends.
TEST_F(CpuTest, PollOnTheFarReturnComesBeforeTheReturnStub) {
  load(0, {0xE2, 0xFE,   // loop $
           0x89, 0xD1,   // mov cx, dx
           0xE2, 0xFE,   // loop $
           0xCB});
  const uint64_t before = cpu.instructions();
  const uint64_t multiple = (before + 4 + Cpu::kPollInterval - 1) / Cpu::kPollInterval * Cpu::kPollInterval;
  const uint64_t rounds = multiple - before - 2;  // all but the mov and the RETF
  Registers r = entry();
  r.cx = uint16_t(rounds / 2);
  r.dx = uint16_t(rounds - rounds / 2);
  r.ax = 0x1234;
  const auto at = polls_during([&] { r = call(0, r); });
  EXPECT_EQ(r.ax, 0x1234);
  EXPECT_EQ(cpu.instructions(), multiple + 1);
  EXPECT_EQ(at, std::vector<uint64_t>{multiple});
}

TEST_F(CpuTest, PollHookCanAbandonRunawayCode) {
  int polls = 0;
  cpu.set_poll_hook([&] {
    if (++polls == 3) throw std::runtime_error("break");
  });
  load(0, {0xEB, 0xFE});  // jmp $
  cpu.regs.ax = 0x77;
  Registers r = entry();
  EXPECT_THROW(cpu.call_far(kCode, 0, r), std::runtime_error);
  EXPECT_EQ(polls, 3);
  EXPECT_FALSE(cpu.running());
  EXPECT_EQ(cpu.regs.ax, 0x77);  // the state before the call is back

  // The CPU still works afterwards.
  load(0x10, {0xB0, 0x09, 0xCB});
  cpu.set_poll_hook(nullptr);
  EXPECT_EQ(call(0x10).al(), 9);
}

}  // namespace
}  // namespace zrk
