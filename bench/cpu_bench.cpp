// 8086 interpreter speed: instructions per second on a register-and-memory
// loop, and USR calls per second of a three-instruction routine.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/interp.h"
#include "core/vectors.h"
#include "platform/pc.h"
#include "statements/machine_code.h"
#include "system/install.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  using namespace zrk;
  auto pc = std::make_unique<PC>();
  Interp in(*pc);
  std::memset(in.ws.overwrite(0, 0x10000), 0, 0x10000);
  in.set_word(cell::himem, 0);
  in.sp = 0;
  install_handlers(in);

  // loop: add ax,[bx]; inc bx; mov [si],ax; loop -> 4 instructions, 65536 times
  const uint8_t loop_code[] = {0xB9, 0x00, 0x00,  // mov cx, 0
                               0x03, 0x07,        // add ax, [bx]
                               0x43,              // inc bx
                               0x89, 0x04,        // mov [si], ax
                               0xE2, 0xF9,        // loop
                               0xCB};             // retf
  in.ws.write(0x4000, loop_code, sizeof loop_code);
  Registers r = machine_code_registers(in);
  r.si = 0x6000;
  uint64_t before = pc->cpu.instructions();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    Registers call = r;
    pc->cpu.call_far(seg::workspace, 0x4000, call);
  }
  double t = seconds_since(start);
  uint64_t executed = pc->cpu.instructions() - before;
  std::printf("register+memory loop: %llu instructions in %.3f s: %.1f million/s\n",
              static_cast<unsigned long long>(executed), t, double(executed) / t / 1e6);

  // mov ax,1; mov dx,2; retf
  const uint8_t usr_code[] = {0xB8, 0x01, 0x00, 0xBA, 0x02, 0x00, 0xCB};
  in.ws.write(0x5000, usr_code, sizeof usr_code);
  constexpr int kCalls = 2000000;
  int64_t sum = 0;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) sum += run_machine_code(in, 0x5000);
  t = seconds_since(start);
  std::printf("USR of a 3-instruction routine: %d calls in %.3f s: %.2f million/s (check %lld)\n",
              kCalls, t, kCalls / t / 1e6, static_cast<long long>(sum / kCalls));
  return sum == int64_t(kCalls) * 0x20001 ? 0 : 1;
}
