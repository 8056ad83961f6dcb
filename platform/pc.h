// The virtual PC: 1 MB of memory and the devices and services around it.
// Each device is a component in its own header; PC owns one of each.
#pragma once
#include <cstdint>
#include <cstring>
#include "platform/clock.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/gameport.h"
#include "platform/keyboard.h"
#include "platform/linear_address.h"
#include "platform/memory_view.h"
#include "platform/memory_watch.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "platform/transcript.h"
#include "platform/video.h"
#include "platform/video_bios.h"

namespace zrk {

class Backend;
struct CpuCore;
class Workspace;

// Fixed places in the 1 MB address space (segments).
namespace seg {
constexpr uint16_t bios_data = 0x0040;
constexpr uint16_t psp = 0x0100;        // program segment prefix
constexpr uint16_t workspace = 0x0110;  // the 64 KB workspace, then 1 KB of channel buffers
constexpr uint16_t ega = 0xA000;
constexpr uint16_t mono_text = 0xB000;
constexpr uint16_t colour = 0xB800;
constexpr uint16_t rom = 0xF000;        // trap stubs
}  // namespace seg

constexpr uint32_t kMemorySize = 0x100000;
constexpr uint32_t kWorkspaceBase = uint32_t(seg::workspace) * 16;

// The regions that devices and services write in place (the interrupt
// vectors through set_vector).
namespace region {
constexpr MemoryRegion bios_data{0x00400, 0x100};
constexpr MemoryRegion program_prefix{uint32_t(seg::psp) * 16, 0x100};
constexpr MemoryRegion video{0xA0000, 0x20000};
constexpr MemoryRegion rom{uint32_t(seg::rom) * 16, 0x10000};

constexpr bool outside_workspace(MemoryRegion r) {
  return r.end() <= kWorkspaceBase || r.start >= kWorkspaceBase + 0x10000;
}
static_assert(outside_workspace(bios_data) && outside_workspace(program_prefix) &&
              outside_workspace(video) && outside_workspace(rom));
}  // namespace region

// Writable access to all of memory is the 8086 core's alone: its bus tests
// the memory watch on every store into the workspace.
class BusAccess {
  friend struct CpuCore;
  BusAccess() = default;
};
// The workspace segment's bytes are Workspace's alone, whose stores test
// the watch.
class WorkspaceAccess {
  friend class Workspace;
  WorkspaceAccess() = default;
};

class PC {
 public:
  PC();
  PC(const PC&) = delete;
  PC& operator=(const PC&) = delete;

  // Reads of any address, in place (no EGA window).
  const uint8_t* memory() const { return mem_; }

  // The bus maps the EGA window at A000h through the graphics controller
  // and ignores writes to the ROM.
  uint8_t read8(uint32_t addr) {
    addr &= 0xFFFFF;
    if ((addr & 0xF0000) == 0xA0000) return video.read_plane(addr - 0xA0000);
    return mem_[addr];
  }
  void write8(uint32_t addr, uint8_t v) {
    addr &= 0xFFFFF;
    if ((addr & 0xF0000) == 0xA0000) { video.write_plane(addr - 0xA0000, v); return; }
    if (addr >= rom::rom_start) return;
    poke(addr, v);
  }
  // Plain memory (no EGA window, the ROM writable).
  void poke(uint32_t addr, uint8_t v) {
    addr &= 0xFFFFF;
    const uint32_t w = addr - kWorkspaceBase;
    if (w < 0x10000) watch.store(uint16_t(w), mem_[addr], v);
    mem_[addr] = v;
  }
  uint16_t read16(uint32_t addr) { return uint16_t(read8(addr) | read8(addr + 1) << 8); }
  void write16(uint32_t addr, uint16_t v) { write8(addr, uint8_t(v)); write8(addr + 1, uint8_t(v >> 8)); }

  // Writable windows on the regions outside the workspace.
  MemoryView bios_data() { return MemoryView(mem_, region::bios_data); }
  MemoryView program_prefix() { return MemoryView(mem_, region::program_prefix); }
  MemoryView video_memory() { return MemoryView(mem_, region::video); }
  MemoryView rom_memory() { return MemoryView(mem_, region::rom); }

  uint8_t* bus_memory(BusAccess) { return mem_; }
  uint8_t* workspace(WorkspaceAccess) { return mem_ + kWorkspaceBase; }

  // Interrupt vector n in the table at 0000:0000.
  FarPointer vector(uint8_t n) const {
    const uint8_t* e = mem_ + uint32_t(n) * 4;
    return FarPointer{uint16_t(e[0] | e[1] << 8), uint16_t(e[2] | e[3] << 8)};
  }
  void set_vector(uint8_t n, FarPointer p) {
    uint8_t* e = mem_ + uint32_t(n) * 4;
    e[0] = uint8_t(p.offset);
    e[1] = uint8_t(p.offset >> 8);
    e[2] = uint8_t(p.segment);
    e[3] = uint8_t(p.segment >> 8);
  }
  MemoryWatch watch;

  // I/O ports: video adapter, PIT/speaker, game port; others read FFh.
  uint8_t in8(uint16_t port);
  void out8(uint16_t port, uint8_t value);

  Cpu cpu;
  Video video;
  VideoBios video_bios;
  Keyboard keyboard;
  Mouse mouse;
  Clock clock;
  Speaker speaker;
  Timer timer;
  GamePort game_port;
  Dos dos;
  Transcript transcript;
  Backend* backend = nullptr;  // the host display, if any

 private:
  alignas(16) uint8_t mem_[kMemorySize];
};

}  // namespace zrk
