#include "os/commands.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/text.h"
#include "input/keys.h"
#include "os/channels.h"
#include "os/dos_errors.h"
#include "platform/cpu.h"
#include "statements/machine_code.h"

namespace zrk {

namespace {

using Handler = void (*)(Interp& in, uint16_t arg, uint16_t name_start);

const char* path_text(Interp& in) { return reinterpret_cast<const char*>(in.ws + cell::path_buffer); }

void dos_check(Interp& in, DosResult r) {
  check_critical_and_escape(in);
  if (!r.ok()) map_dos_error(in, r.error);
}

uint16_t skip(Interp& in, uint16_t p) {
  while (in.ws[p] == ' ') ++p;
  return p;
}

bool at_end(Interp& in, uint16_t p) { return in.ws[skip(in, p)] == kCR; }

// A decimal number after spaces; p is left after it and the spaces behind.
uint32_t read_decimal(Interp& in, uint16_t& p) {
  p = skip(in, p);
  uint32_t n = 0;
  while (in.ws[p] >= '0' && in.ws[p] <= '9') n = n * 10 + (in.ws[p++] - '0');
  p = skip(in, p);
  return n;
}

int hex_digit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  c &= 0xDF;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The "ON"/"OFF" argument: an optional "O", then a hexadecimal number.
uint32_t read_on_off(Interp& in, uint16_t p) {
  p = skip(in, p);
  if ((in.ws[p] & 0xDF) == 'O') ++p;
  uint32_t n = 0;
  for (int d; (d = hex_digit(in.ws[p])) >= 0; ++p) n = n << 4 | uint32_t(d);
  return n;
}

// A LOAD or SAVE address: up to four hex digits are a workspace offset,
// five or more a segment (upper 16 bits) and offset.
struct Address {
  uint16_t segment;
  uint16_t offset;
  uint32_t value;
  bool given;
  uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
};

Address read_address(Interp& in, uint16_t& p) {
  p = skip(in, p);
  uint32_t n = 0;
  int digits = 0;
  for (int d; (d = hex_digit(in.ws[p])) >= 0; ++p, ++digits) n = n << 4 | uint32_t(d);
  if (digits <= 4) return Address{seg::workspace, uint16_t(n), n, digits > 0};
  return Address{uint16_t(n >> 16), uint16_t(n), n, true};
}

void expect_line_end(Interp& in, uint16_t p) {
  if (!at_end(in, p)) raise_os_error(os_error::kBadCommand);
}

// Output of the command processor on the screen.
void screen_sink(void* context, uint8_t c) { write_char(*static_cast<Interp*>(context), c); }

void cmd_quit(Interp& in, uint16_t, uint16_t) { exit_to_dos(in); }

void print_current_dir(Interp& in, uint8_t drive) {
  char path[64];
  dos_check(in, in.pc.dos.current_dir(drive, path));
  uint8_t letter = uint8_t('A' + (drive ? drive - 1 : in.pc.dos.current_drive()));
  print_char(in, letter);
  print_inline(in, ":\\");
  print_inline(in, path);
  newline(in);
}

void cmd_cd(Interp& in, uint16_t arg, uint16_t) {
  ParsedName name = parse_name(in, arg, false);
  size_t length = std::strlen(path_text(in));
  if (length == 0 || (length == 2 && name.drive != 0)) {
    print_current_dir(in, name.drive);
    return;
  }
  dos_check(in, in.pc.dos.change_dir(path_text(in)));
}

void cmd_md(Interp& in, uint16_t arg, uint16_t) {
  parse_name(in, arg, false);
  dos_check(in, in.pc.dos.make_dir(path_text(in)));
}

void cmd_rd(Interp& in, uint16_t arg, uint16_t) {
  parse_name(in, arg, false);
  dos_check(in, in.pc.dos.remove_dir(path_text(in)));
}

void cmd_drive(Interp& in, uint16_t arg, uint16_t) {
  ParsedName name = parse_name(in, arg, false);
  if (name.drive == 0) raise_os_error(os_error::kBadCommand);
  in.pc.dos.select_drive(uint8_t(name.drive - 1));
  check_critical_and_escape(in);
}

void cmd_delete(Interp& in, uint16_t arg, uint16_t) {
  parse_name(in, arg, true);
  dos_check(in, in.pc.dos.remove(path_text(in)));
}

void set_attributes(Interp& in, uint16_t arg, uint8_t attributes) {
  parse_name(in, arg, true);
  dos_check(in, in.pc.dos.set_attributes(path_text(in), attributes));
}
void cmd_lock(Interp& in, uint16_t arg, uint16_t) { set_attributes(in, arg, 0x21); }
void cmd_unlock(Interp& in, uint16_t arg, uint16_t) { set_attributes(in, arg, 0x20); }

void cmd_rename(Interp& in, uint16_t arg, uint16_t) {
  char first[64];
  ParsedName a = parse_name(in, arg, true);
  std::memcpy(first, path_text(in), sizeof first);
  bool new_first = in.ws[a.end] == '=';
  uint16_t p = skip(in, uint16_t(a.end + (new_first ? 1 : 0)));
  if (in.ws[p] == kCR) raise_os_error(os_error::kBadCommand);
  parse_name(in, p, true);
  const char* second = path_text(in);
  const char* from = new_first ? second : first;
  const char* to = new_first ? first : second;
  DosResult r = in.pc.dos.rename(from, to);
  check_critical_and_escape(in);
  if (r.error == 0x05) raise_os_error(os_error::kFileExists);
  if (!r.ok()) map_dos_error(in, r.error);
}

void cmd_dir(Interp& in, uint16_t arg, uint16_t) {
  Dos& dos = in.pc.dos;
  ParsedName name = parse_name(in, arg, false);
  uint8_t drive = name.drive ? name.drive : uint8_t(dos.current_drive() + 1);
  char saved[64];
  dos_check(in, dos.current_dir(drive, saved));
  char letter = char('A' + drive - 1);
  char pattern[160];
  if (at_end(in, arg)) {
    std::snprintf(pattern, sizeof pattern, "%c:\\%s%s*.ZRK", letter, saved, saved[0] ? "\\" : "");
  } else if (dos.change_dir(path_text(in)).ok()) {
    char full[64];
    dos.current_dir(drive, full);
    std::snprintf(pattern, sizeof pattern, "%c:\\%s%s*.ZRK", letter, full, full[0] ? "\\" : "");
    char back[72];
    std::snprintf(back, sizeof back, "%c:\\%s", letter, saved);
    dos.change_dir(back);
  } else {
    parse_name(in, arg, true);
    std::snprintf(pattern, sizeof pattern, "%s", path_text(in));
  }
  check_critical_and_escape(in);
  // The run-time's own scratch area for the search: the prefix's tail.
  uint32_t dta = uint32_t(seg::psp) * 16 + 0x80;
  dos.set_dta(dta);
  print_inline(in, "Directory of ");
  print_inline(in, pattern);
  newline(in);
  int fields = 0;
  for (DosResult r = dos.find_first(pattern, 0x31); r.ok(); r = dos.find_next()) {
    print_inline(in, (in.pc.read8(dta + 0x15) & 0x01) ? "* " : "  ");
    int width = 2;
    for (uint32_t i = 0; i < 13; ++i, ++width) {
      uint8_t c = in.pc.read8(dta + 0x1E + i);
      if (c == 0) break;
      print_char(in, c);
    }
    for (; width < 20; ++width) print_char(in, ' ');
    if (++fields % 4 == 0) newline(in);
    escape_lookahead(in);
    check_critical_and_escape(in);
  }
  newline(in);
}

void cmd_exec(Interp& in, uint16_t arg, uint16_t) {
  if (in.word(cell::exec_handle) != 0) return;
  int32_t h = open_channel(in, arg, 0);
  if (h == 0) raise_os_error(os_error::kFileNotFound);
  in.set_word(cell::exec_handle, uint16_t(h));
}

void close_spool(Interp& in) {
  uint16_t h = in.word(cell::spool_handle);
  if (h == 0) return;
  in.set_word(cell::spool_handle, 0);
  close_channel(in, h);
}

void cmd_spool(Interp& in, uint16_t arg, uint16_t) {
  close_spool(in);
  if (at_end(in, arg)) return;
  in.set_word(cell::spool_handle, uint16_t(open_channel(in, arg, 1)));
}

void cmd_spoolon(Interp& in, uint16_t arg, uint16_t) {
  close_spool(in);
  if (at_end(in, arg)) return;
  int32_t h = open_channel(in, arg, 2);
  if (h == 0) raise_os_error(os_error::kFileNotFound);
  DosResult r = in.pc.dos.seek(uint16_t(h), 2, 0);
  if (!r.ok()) {
    in.pc.dos.close(uint16_t(h));
    dos_check(in, r);
  }
  in.set_word(cell::spool_handle, uint16_t(h));
}

void cmd_type(Interp& in, uint16_t arg, uint16_t) {
  int32_t h = open_channel(in, arg, 0);
  if (h == 0) raise_os_error(os_error::kFileNotFound);
  while (!channel_eof(in, h) && !(in.ws[cell::sys_flags] & cell::flag_escape_pending)) {
    write_char(in, channel_read_byte(in, h));
    escape_lookahead(in);
  }
  close_channel(in, h);
  newline(in);
}

void cmd_load(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = parse_name(in, arg, true).end;
  Address at = read_address(in, p);
  expect_line_end(in, p);
  uint32_t max = at.offset == 0 ? 0xFFFF : 0x10000u - at.offset;
  load_file_far(in, arg, at.segment, at.offset, max);
}

void cmd_save(Interp& in, uint16_t arg, uint16_t) {
  ParsedName n = parse_name(in, arg, true);
  uint16_t p = n.end;
  Address start = read_address(in, p);
  p = skip(in, p);
  bool plus = in.ws[p] == '+';
  if (plus) ++p;
  Address second = read_address(in, p);
  expect_line_end(in, p);
  if (!start.given || !second.given) raise_os_error(os_error::kBadCommand);
  uint32_t length;
  if (plus) {
    length = second.value;
  } else {
    if (second.linear() < start.linear()) raise_os_error(os_error::kBadCommand);
    length = second.linear() - start.linear();
    if (length == 0) length = 0xFFFF;
  }
  if (length > 0xFFFF) raise_os_error(os_error::kBadCommand);
  save_file(in, arg, start.segment, start.offset, length);
}

void cmd_key(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  uint32_t key = read_decimal(in, p);
  if ((key & 0xFF) >= 24) raise_os_error(os_error::kBadKey);
  bool quoted = in.ws[p] == '"';
  if (quoted) ++p;
  uint8_t text[256];
  int length = 0;
  bool terminated = false;
  while (length < 256) {
    uint8_t c = in.ws[p];
    if (c == kCR) {
      terminated = !quoted;
      break;
    }
    if (quoted && c == '"') {
      terminated = true;
      break;
    }
    text[length++] = translate_bar(in, p);
  }
  int stored = define_function_key(in, uint8_t(key), text, length);
  if (!terminated || stored < length) raise_os_error(os_error::kBadString);
}

void cmd_fx(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  if (read_decimal(in, p) == 15) flush_keyboard(in);
}

void cmd_esc(Interp& in, uint16_t arg, uint16_t) {
  if (read_on_off(in, arg) == 0) {
    in.ws[cell::sys_flags] &= uint8_t(~cell::flag_escape_disabled);
  } else {
    in.ws[cell::sys_flags] |= cell::flag_escape_disabled;
  }
}

void cmd_ega(Interp& in, uint16_t arg, uint16_t) {
  if (read_on_off(in, arg) == 0) {
    in.ws[cell::sys_flags] |= cell::flag_ega;
  } else {
    in.ws[cell::sys_flags] &= uint8_t(~cell::flag_ega);
  }
}

void cmd_opt(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  in.set_word(cell::opt_output, uint16_t(read_decimal(in, p)));
}

void cmd_help(Interp& in, uint16_t arg, uint16_t name_start) {
  if (!at_end(in, arg)) {
    run_os_command(in, name_start);
    return;
  }
  print_inline(in, "PC ZRK BASIC Version 4.61");
  newline(in);
}

void cmd_edit(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  read_decimal(in, p);
  raise_error(kSyntaxError);
}

void cmd_tv(Interp&, uint16_t, uint16_t) {}

void cmd_run(Interp& in, uint16_t arg, uint16_t) { run_os_command(in, arg); }

struct Command {
  const char* name;
  Handler handler;
};

// Searched in this order: ascending first letters, and within a letter the
// order decides what an abbreviation means.
const Command kCommands[] = {
    {"BYE", cmd_quit},      {"CD", cmd_cd},         {"CHDIR", cmd_cd},
    {"DIR", cmd_dir},       {"DRIVE", cmd_drive},   {"DELETE", cmd_delete},
    {"DEL", cmd_delete},    {"EDIT", cmd_edit},     {"ERASE", cmd_delete},
    {"ERA", cmd_delete},    {"ESC", cmd_esc},       {"EXEC", cmd_exec},
    {"EGA", cmd_ega},       {"FX", cmd_fx},         {"HELP", cmd_help},
    {"KEY", cmd_key},       {"LOAD", cmd_load},     {"LOCK", cmd_lock},
    {"MD", cmd_md},         {"MKDIR", cmd_md},      {"OPT", cmd_opt},
    {"QUIT", cmd_quit},     {"RENAME", cmd_rename}, {"REN", cmd_rename},
    {"RD", cmd_rd},         {"RMDIR", cmd_rd},      {"RUN", cmd_run},
    {"SAVE", cmd_save},     {"SPOOL ", cmd_spool},  {"SPOOLON", cmd_spoolon},
    {"SPOOL", cmd_spool},   {"TYPE", cmd_type},     {"TV", cmd_tv},
    {"UNLOCK", cmd_unlock},
};

uint8_t fold(uint8_t c) {
  c &= 0x7F;
  return c >= 0x60 ? c & 0x5F : c;
}

// The table entry the name at p starts, with *arg just after it.
const Command* match_command(Interp& in, uint16_t p, uint16_t* arg) {
  uint8_t first = fold(in.ws[p]);
  for (const Command& c : kCommands) {
    uint8_t entry_first = uint8_t(c.name[0]);
    if (first < entry_first) return nullptr;
    if (first > entry_first) continue;
    for (size_t i = 1;; ++i) {
      if (c.name[i] == 0) {
        *arg = uint16_t(p + i);
        return &c;
      }
      uint8_t typed = in.ws[uint16_t(p + i)];
      if (typed == '.') {
        *arg = uint16_t(p + i + 1);
        return &c;
      }
      if (fold(typed) != uint8_t(c.name[i])) break;
    }
  }
  return nullptr;
}

}  // namespace

void command_line(Interp& in, uint16_t addr) {
  Registers r = machine_code_registers(in);
  r.dx = addr;
  call_vector(in, cell::cli_vector, r);
}

void interpret_command(Interp& in, uint16_t addr) {
  uint16_t p = skip(in, addr);
  uint8_t c = in.ws[p];
  if (c == kCR || c == '|') return;
  if (c == '/' || c == '*') {
    run_os_command(in, uint16_t(p + 1));
    return;
  }
  if (c == '.') {
    cmd_dir(in, skip(in, uint16_t(p + 1)), p);
    return;
  }
  uint16_t arg = 0;
  const Command* command = match_command(in, p, &arg);
  if (command == nullptr) {
    run_os_command(in, p);
    return;
  }
  command->handler(in, skip(in, arg), p);
}

void run_os_command(Interp& in, uint16_t addr) {
  char text[256];
  size_t n = 0;
  for (uint16_t p = addr; in.ws[p] != kCR && n < sizeof text - 1; ++p) text[n++] = char(in.ws[p]);
  text[n] = 0;
  // The command tail of the prefix as the command processor would get it.
  uint32_t tail = uint32_t(seg::psp) * 16 + 0x80;
  size_t kept = n < 124 ? n : 124;
  in.pc.write8(tail, uint8_t(kept + 2));
  in.pc.write8(tail + 1, '/');
  in.pc.write8(tail + 2, 'C');
  for (size_t i = 0; i < kept; ++i) in.pc.write8(tail + 3 + uint32_t(i), uint8_t(text[i]));
  in.pc.write8(tail + 3 + uint32_t(kept), kCR);
  DosResult r = in.pc.dos.run_command(text, screen_sink, &in);
  if (!r.ok()) map_dos_error(in, r.error);
  check_critical_and_escape(in);
  newline(in);
}

}  // namespace zrk
