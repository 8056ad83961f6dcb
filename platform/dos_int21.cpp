// INT 21h for 8086 code: registers in, the file services, registers out.
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// An ASCIIZ string at segment:offset, at most 127 characters.
std::string asciiz(PC& pc, uint16_t segment, uint16_t offset) {
  // The 16-bit offset wraps inside the segment, so a string that starts at FFFFh goes on at offset
  // 0 of the same segment.
  std::string s;
  for (uint16_t i = 0; i < 127; ++i) {
    uint8_t c = pc.read8(linear(segment, uint16_t(offset + i)));
    if (c == 0) break;
    s += char(c);
  }
  return s;
}

// Success only clears carry and leaves AX alone, so a function that returns a value in AX sets it
// after this call.
void answer(Registers& r, DosResult result) {
  r.set_carry(!result.ok());
  if (!result.ok()) r.ax = result.error;
}

}  // namespace

// A registered function takes precedence over the switch, even for a number the switch also
// handles.
void Dos::int21(Registers& r) {
  uint8_t function = r.ah();
  if (DosFunction f = functions_[function]) {
    // Registered functions work on the CPU's own registers. When r already is that set it must be
    // used directly: the swap below ends by restoring the saved copy, which would wipe out the
    // function's results.
    if (&r == &pc_.cpu.regs) {
      f(pc_);
      return;
    }
    Registers saved = pc_.cpu.regs;
    pc_.cpu.regs = r;
    f(pc_);
    r = pc_.cpu.regs;
    pc_.cpu.regs = saved;
    return;
  }
  switch (function) {
    case 0x0D: disk_reset(); return;
    case 0x0E: r.set_al(select_drive(r.dl())); return;
    case 0x19: r.set_al(current_drive()); return;
    case 0x1A: set_dta(linear(r.ds, r.dx)); return;
    // The linear address is split so that the offset is 0 to 15: 12345h comes back as 1234:0005.
    // The pair may differ from the one given to 1Ah but means the same byte.
    case 0x2F: r.es = uint16_t(dta_ >> 4); r.bx = uint16_t(dta_ & 0x0F); return;
    // AL is the major version 3, AH the minor version 1Eh, which is 30 in decimal.
    case 0x30: r.ax = 0x1E03; r.bx = 0; r.cx = 0; return;  // DOS 3.30
    case 0x25: pc_.set_vector(r.al(), FarPointer{r.dx, r.ds}); return;
    case 0x35: {
      const FarPointer v = pc_.vector(r.al());
      r.bx = v.offset;
      r.es = v.segment;
      return;
    }
    case 0x39: answer(r, make_dir(asciiz(pc_, r.ds, r.dx).c_str())); return;
    case 0x3A: answer(r, remove_dir(asciiz(pc_, r.ds, r.dx).c_str())); return;
    case 0x3B: answer(r, change_dir(asciiz(pc_, r.ds, r.dx).c_str())); return;
    case 0x41: answer(r, remove(asciiz(pc_, r.ds, r.dx).c_str())); return;
    case 0x3C:
    case 0x3D: {
      std::string path = asciiz(pc_, r.ds, r.dx);
      // Create takes the file attributes from CL, open takes the access mode from AL.
      DosResult result = function == 0x3C ? create(path.c_str(), r.cl()) : open(path.c_str(), r.al());
      answer(r, result);
      if (result.ok()) r.ax = uint16_t(result.value);
      return;
    }
    case 0x3E: answer(r, close(r.bx)); return;
    case 0x3F: {
      std::vector<uint8_t> data(r.cx);
      DosResult result = read(r.bx, data.data(), r.cx);
      answer(r, result);
      if (!result.ok()) return;
      // Only the bytes really read are copied, so the rest of the caller's buffer keeps its
      // contents.
      for (uint32_t i = 0; i < result.value; ++i) pc_.write8(linear(r.ds, uint16_t(r.dx + i)), data[i]);
      r.ax = uint16_t(result.value);
      return;
    }
    case 0x40: {
      std::vector<uint8_t> data(r.cx);
      for (uint32_t i = 0; i < r.cx; ++i) data[i] = pc_.read8(linear(r.ds, uint16_t(r.dx + i)));
      // CX = 0 must still reach write(), because a count of 0 truncates the file.
      DosResult result = write(r.bx, data.data(), r.cx);
      answer(r, result);
      if (result.ok()) r.ax = uint16_t(result.value);
      return;
    }
    case 0x42: {
      // CX:DX is one signed 32-bit offset: FFFFh:FFF0h is -16, a move backwards.
      DosResult result = seek(r.bx, r.al(), int32_t(uint32_t(r.cx) << 16 | r.dx));
      answer(r, result);
      if (result.ok()) {
        r.ax = uint16_t(result.value);
        r.dx = uint16_t(result.value >> 16);
      }
      return;
    }
    case 0x43: {
      std::string path = asciiz(pc_, r.ds, r.dx);
      if (r.al() == 0) {
        DosResult result = get_attributes(path.c_str());
        answer(r, result);
        if (result.ok()) r.cx = uint16_t(result.value);
      } else if (r.al() == 1) {
        answer(r, set_attributes(path.c_str(), r.cl()));
      } else {
        answer(r, DosResult{dos_code::kInvalidFunction, 0});
      }
      return;
    }
    case 0x44: {
      // This test has to come first, since BX is used as an index into handles_ below.
      if (!is_open(r.bx)) {
        answer(r, DosResult{dos_code::kInvalidHandle, 0});
        return;
      }
      bool device = handles_[r.bx].kind != HandleKind::File;
      switch (r.al()) {
        case 0x00:  // device information: bit 7 a character device
          // Standard input gives 81h and standard output 82h. A file gives the current drive
          // number with bit 7 clear, such as 2 for C:.
          r.dx = device ? uint16_t(0x80 | (r.bx == 0 ? 0x01 : 0) | (r.bx == 1 ? 0x02 : 0)) : current_drive_;
          r.ax = r.dx;
          answer(r, DosResult{});
          return;
        case 0x06: {
          DosResult result = input_status(r.bx);
          answer(r, result);
          if (result.ok()) r.set_al(uint8_t(result.value));
          return;
        }
        case 0x07: r.set_al(0xFF); answer(r, DosResult{}); return;
        default: answer(r, DosResult{dos_code::kInvalidFunction, 0}); return;
      }
    }
    case 0x47: {
      char text[64];
      DosResult result = current_dir(r.dl(), text);
      answer(r, result);
      if (!result.ok()) return;
      for (uint16_t i = 0; i < 64; ++i) {
        pc_.write8(linear(r.ds, uint16_t(r.si + i)), uint8_t(text[i]));
        if (text[i] == 0) break;
      }
      return;
    }
    case 0x4A: {
      // Memory ends at A000h; a block asks to reach segment ES + BX.
      uint32_t end = uint32_t(r.es) + r.bx;
      // With ES = 9000h, BX = 1000h ends exactly at A000h and succeeds, while BX = 2000h fails
      // with error 8 and BX set to 1000h, the largest size that fits. Nothing is recorded; this is
      // only a limit check.
      if (end <= 0xA000) {
        answer(r, DosResult{});
      } else {
        answer(r, DosResult{0x08, 0});
        r.bx = uint16_t(r.es < 0xA000 ? 0xA000 - r.es : 0);
      }
      return;
    }
    case 0x4B: {
      // Load and execute: only the command processor with "/C" and a command.
      if (r.al() != 0) {
        answer(r, DosResult{dos_code::kInvalidFunction, 0});
        return;
      }
      // ES:BX points to the parameter block, whose words at 2 and 4 are the far address of the
      // command tail. The tail begins with its length byte. The program name at DS:DX is not
      // looked at.
      uint16_t tail_offset = pc_.read16(linear(r.es, uint16_t(r.bx + 2)));
      uint16_t tail_segment = pc_.read16(linear(r.es, uint16_t(r.bx + 4)));
      uint8_t length = pc_.read8(linear(tail_segment, tail_offset));
      std::string tail;
      for (uint16_t i = 0; i < length && i < 127; ++i) {
        tail += char(pc_.read8(linear(tail_segment, uint16_t(tail_offset + 1 + i))));
      }
      size_t start = tail.find_first_not_of(' ');
      // Masking with DFh accepts both c and C. The tail " /C DIR" has start 1, and " DIR" goes to
      // the shell.
      if (start == std::string::npos || tail.size() < start + 2 || tail[start] != '/' ||
          (tail[start + 1] & 0xDF) != 'C') {
        answer(r, DosResult{dos_code::kFileNotFound, 0});
        return;
      }
      auto discard = [](void*, uint8_t) {};
      // run_command calls its sink without a null test, so a function that drops the output stands
      // in when no screen is set.
      DosOutputSink sink = screen_sink_ ? screen_sink_ : +discard;
      answer(r, run_command(tail.c_str() + start + 2, sink, screen_context_));
      return;
    }
    case 0x4C:
      // If the exit path is unset or returns, the program gets error 1 and continues.
      if (terminate_) terminate_();
      answer(r, DosResult{dos_code::kInvalidFunction, 0});
      return;
    case 0x4E: answer(r, find_first(asciiz(pc_, r.ds, r.dx).c_str(), r.cl())); return;
    case 0x4F: answer(r, find_next()); return;
    case 0x56: answer(r, rename(asciiz(pc_, r.ds, r.dx).c_str(), asciiz(pc_, r.es, r.di).c_str())); return;
    default: answer(r, DosResult{dos_code::kInvalidFunction, 0}); return;
  }
}

}  // namespace zrk
