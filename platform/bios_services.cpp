/*
 * Answers INT 10h, 16h and 33h natively: a function number in AH (AX for the mouse) picks a case,
 * arguments come from the other registers, and results go back into the same Registers, where the
 * calling code finds them. A function number without a case leaves the registers as they were.
 * install_bios_services ties these routines to their vectors and sets the poll hook, which keeps
 * host input and the timer moving while 8086 code runs.
 */
#include "platform/bios_services.h"

#include "platform/backend.h"
#include "platform/dos_clock.h"
#include "platform/dos_console.h"
#include "platform/font_cp437.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// INT 10h AH=10h, chosen by AL. Tables lie at ES:DX, and each entry's offset is cut to 16 bits, so
// a long table wraps within its segment.
void palette_functions(PC& pc, Registers& r) {
  VideoBios& bios = pc.video_bios;
  Video& v = pc.video;
  switch (r.al()) {
    case 0x00: bios.set_palette_register(r.bl(), r.bh()); break;
    case 0x01: v.set_overscan(r.bh()); break;
    case 0x02: {
      // Sixteen palette registers followed by the overscan colour, the same layout that case 09h
      // writes back.
      uint8_t table[17];
      for (int i = 0; i < 17; ++i) table[i] = pc.read8(linear(r.es, uint16_t(r.dx + i)));
      bios.set_all_palette(table);
      break;
    }
    case 0x03: v.set_blink_enabled(r.bl() != 0); break;
    // BL above 15 names no palette register and reports 0, which keeps the index passed to
    // palette() in range.
    case 0x07: r.set_bh(r.bl() < 16 ? v.palette(r.bl()) : 0); break;
    case 0x08: r.set_bh(v.overscan()); break;
    case 0x09:
      for (int i = 0; i < 16; ++i) pc.write8(linear(r.es, uint16_t(r.dx + i)), v.palette(i));
      pc.write8(linear(r.es, uint16_t(r.dx + 16)), v.overscan());
      break;
    case 0x10: bios.set_dac_register(uint8_t(r.bx), r.dh(), r.ch(), r.cl()); break;
    case 0x12:
      // CX counts registers, not bytes, and 0 does nothing. The register number wraps at 256:
      // BX=254 with CX=4 sets 254, 255, 0 and 1.
      for (int i = 0; i < r.cx; ++i) {
        uint32_t a = linear(r.es, uint16_t(r.dx + 3 * i));
        v.set_dac((r.bx + i) & 255, pc.read8(a), pc.read8(a + 1), pc.read8(a + 2));
      }
      break;
    case 0x15: {
      uint8_t red, green, blue;
      v.dac(r.bx & 255, red, green, blue);
      r.set_dh(red);
      r.set_ch(green);
      r.set_cl(blue);
      break;
    }
    case 0x17:
      for (int i = 0; i < r.cx; ++i) {
        uint8_t red, green, blue;
        v.dac((r.bx + i) & 255, red, green, blue);
        uint32_t a = linear(r.es, uint16_t(r.dx + 3 * i));
        pc.write8(a, red);
        pc.write8(a + 1, green);
        pc.write8(a + 2, blue);
      }
      break;
    default: break;
  }
}

// 11h/30h: where a font is (ES:BP), the character height and rows - 1.
void font_information(PC& pc, Registers& r) {
  // Only the query 30h is answered; other values of AL return with the registers unchanged.
  if (r.al() != 0x30) return;
  auto vec = [&](uint8_t n, uint16_t& seg, uint16_t& off) {
    const FarPointer v = pc.vector(n);
    seg = v.segment;
    off = v.offset;
  };
  // The built-in fonts share segment F000h, so most cases set only the offset. Codes 0 and 1 read
  // vectors 1Fh and 43h instead, which hold pointers to font data rather than handlers, so a font
  // installed by a program is reported.
  uint16_t seg = 0xF000, off = 0;
  switch (r.bh()) {
    case 0: vec(0x1F, seg, off); break;
    case 1: vec(0x43, seg, off); break;
    case 2: off = VideoBios::kRomFont8x14; break;
    case 3: off = VideoBios::kRomFont8x8; break;
    case 4: off = VideoBios::kRomFont8x8Upper; break;
    case 6: off = VideoBios::kRomFont8x16; break;
    default: off = VideoBios::kRomFont8x16; break;
  }
  r.es = seg;
  r.bp = off;
  r.cx = pc.video.mode().char_height;
  r.set_dl(uint8_t(pc.video.mode().rows - 1));
}

}  // namespace

void int10_video(PC& pc, Registers& r) {
  VideoBios& bios = pc.video_bios;
  switch (r.ah()) {
    case 0x00: bios.set_mode(r.al()); break;
    case 0x01: bios.set_cursor_shape(r.ch(), r.cl()); break;
    case 0x02: bios.set_cursor(r.bh(), r.dh(), r.dl()); break;
    case 0x03: {
      uint8_t row, col;
      bios.cursor(r.bh(), row, col);
      r.set_dh(row);
      r.set_dl(col);
      r.cx = bios.cursor_shape();
      break;
    }
    case 0x05: bios.set_active_page(r.al()); break;
    // Both directions take the same arguments: AL lines, BH attribute, and the window corners in
    // CH,CL and DH,DL. Only the direction flag differs.
    case 0x06:
    case 0x07:
      bios.scroll(r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      break;
    case 0x08: r.ax = bios.read_char_attr(r.bh()); break;
    case 0x09: bios.write_char_attr(r.bh(), r.al(), r.bl(), r.cx); break;
    case 0x0A: bios.write_char(r.bh(), r.al(), r.bl(), r.cx); break;
    case 0x0B: bios.set_colour(r.bh(), r.bl()); break;
    case 0x0C: bios.write_pixel(r.bh(), r.cx, r.dx, r.al()); break;
    case 0x0D: r.set_al(bios.read_pixel(r.bh(), r.cx, r.dx)); break;
    case 0x0E: bios.teletype(r.al(), r.bl()); break;
    case 0x0F:
      r.set_al(bios.current_mode());
      r.set_ah(bios.columns());
      r.set_bh(bios.active_page());
      break;
    case 0x10: palette_functions(pc, r); break;
    case 0x11: font_information(pc, r); break;
    case 0x12:
      // Callers detect an EGA by seeing BL change from 10h, so BL must stay untouched when none is
      // present.
      if (r.bl() == 0x10 && bios.ega_present()) {
        r.set_bh(0);     // colour
        r.set_bl(3);     // 256 KB
        r.cx = 0x0009;   // feature bits 0, switches 9
      }
      break;
    case 0x1A:
      if (r.al() == 0x00) {
        // AL=1Ah on return is how the caller learns that the function is supported.
        r.set_al(0x1A);
        r.bx = 0x0008;  // VGA with colour display
      }
      break;
    default: break;
  }
}

// The flag result in case 01h reaches the caller because the CPU's trap performs the IRET before
// it runs the service; the popped flags cannot overwrite it.
void int16_keyboard(PC& pc, Registers& r) {
  Keyboard& kb = pc.keyboard;
  switch (r.ah()) {
    case 0x00:
    case 0x10:
      r.ax = kb.wait_key();
      break;
    case 0x01:
    case 0x11: {
      kb.look();
      uint16_t key;
      bool ready = kb.peek(key);
      // ZF carries the answer: clear with the key in AX, or set with AX left alone.
      if (ready) r.ax = key;
      r.set_zero(!ready);
      break;
    }
    case 0x02:
    case 0x12:
      r.set_al(kb.shift_state());
      break;
    case 0x05:
      // CL holds the character and CH the scan code; AL returns 0 if the key was stored and 1 if
      // push refused it.
      r.set_al(kb.push(r.cl(), r.ch()) ? 0 : 1);
      break;
    default: break;
  }
}

// Switches on the whole of AX, so a nonzero AH matches no case. Use is noted first, even for a
// function that is not handled.
void int33_mouse(PC& pc, Registers& r) {
  Mouse& m = pc.mouse;
  m.note_used();
  switch (r.ax) {
    case 0x00:
      r.bx = uint16_t(m.reset());
      // FFFFh tells the caller that a mouse driver is installed.
      r.ax = 0xFFFF;
      break;
    case 0x01: m.show(); break;
    case 0x02: m.hide(); break;
    case 0x03: {
      uint16_t x, y;
      r.bx = m.read_state(x, y);
      r.cx = x;
      r.dx = y;
      break;
    }
    case 0x04: m.set_position(r.cx, r.dx); break;
    // Limits are signed, so FFFFh means -1 and not 65535.
    case 0x07: m.set_x_range(int16_t(r.cx), int16_t(r.dx)); break;
    case 0x08: m.set_y_range(int16_t(r.cx), int16_t(r.dx)); break;
    default: break;
  }
}

// The lambdas hold pc by reference, so it must outlive the services and the hook registered here.
void install_bios_services(PC& pc) {
  pc.cpu.set_interrupt_service(0x10, [&pc](Registers& r) { int10_video(pc, r); });
  pc.cpu.set_interrupt_service(0x16, [&pc](Registers& r) { int16_keyboard(pc, r); });
  pc.cpu.set_interrupt_service(0x33, [&pc](Registers& r) { int33_mouse(pc, r); });
  pc.cpu.set_poll_hook([&pc] {
    // A timeout of 0 keeps the poll from holding up the running code. A closed window becomes end
    // of input on the keyboard, and the timer is still serviced afterwards. A headless run has no
    // backend and goes straight to the timer.
    if (pc.backend && !pc.backend->pump_events(0))
      pc.keyboard.end_of_input(Keyboard::EndReason::HostClosed);
    pc.timer.service();
  });
  install_dos_console(pc);
  install_dos_clock(pc);
}

}  // namespace zrk
