#include "core/output.h"

#include "core/interp.h"
#include "core/keywords.h"
#include "core/workspace_map.h"

namespace zrk {

namespace {

// Parameter bytes each control code 0-31 takes.
constexpr uint8_t kParameterCount[32] = {
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 5, 0, 0, 1, 9, 8, 5, 0, 1, 4, 4, 0, 2,
};

constexpr uint16_t kVduCode = 0x347;
constexpr uint16_t kVduPending = 0x348;

// Interim write-character routine until the VDU driver is linked in: it
// keeps the control-code parameter counts so parameter bytes are never
// shown, honours VDU 6/21, and feeds the transcript.
void transcript_write(Interp& in, uint8_t c) {
  uint8_t& pending = in.ws[kVduPending];
  if (pending != 0) {
    --pending;
    if (in.ws[kVduCode] == 27 && !(in.flags() & cell::flag_vdu_disabled)) {
      in.pc.transcript.displayed(c);
    }
    return;
  }
  if (c < 32) {
    in.ws[kVduCode] = c;
    pending = kParameterCount[c];
    if (c == 21) in.ws[cell::sys_flags] |= cell::flag_vdu_disabled;
    if (c == 6) in.ws[cell::sys_flags] &= uint8_t(~cell::flag_vdu_disabled);
    if (c == 10 && !(in.flags() & cell::flag_vdu_disabled)) in.pc.transcript.line_feed();
    return;
  }
  if (c == 127 || (in.flags() & cell::flag_vdu_disabled)) return;
  in.pc.transcript.displayed(c);
}

}  // namespace

void write_char(Interp& in, uint8_t c) { transcript_write(in, c); }

void print_char(Interp& in, uint8_t c) {
  write_char(in, c);
  uint8_t& count = in.ws[cell::count];
  if (c == 13) {
    count = 0;
    return;
  }
  if (c < 13) return;
  ++count;
  if (count != 0 && count == in.ws[cell::width]) newline(in);
}

void newline(Interp& in) {
  print_char(in, 13);
  print_char(in, 10);
}

void print_text(Interp& in, const uint8_t* message) {
  for (; *message; ++message) {
    const uint8_t b = *message;
    if (b >= 0x0A && b < 0x80) {
      print_char(in, b);
      continue;
    }
    const Word w = word_of(b);
    for (size_t i = 0; i < w.length; ++i) print_char(in, w.text[i]);
  }
}

void print_inline(Interp& in, const char* text) {
  print_text(in, reinterpret_cast<const uint8_t*>(text));
}

void print_line_number(Interp& in, uint16_t n) {
  bool digits = false;
  for (uint16_t unit = 10000; unit != 0; unit /= 10) {
    const uint8_t d = uint8_t(n / unit % 10);
    if (d != 0) digits = true;
    if (digits) print_char(in, uint8_t('0' + d));
  }
}

bool print_at_line(Interp& in, uint16_t n) {
  if (n == 0) return false;
  print_inline(in, " at line ");
  print_line_number(in, n);
  return true;
}

}  // namespace zrk
