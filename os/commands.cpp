/*
 * Takes a command line from the vector to its handler. command_line enters through cli_vector;
 * interpret_command, the built-in routine, strips blanks, deals with the special first characters
 * and looks the name up in kCommands. A match calls its handler with the argument and the start of
 * the name, and a line without a match goes to run_os_command. Errors leave by being raised, so
 * the handlers return no status.
 */
#include "os/commands.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/poll.h"
#include "core/text.h"
#include "core/vectors.h"
#include "input/keys.h"
#include "os/command_args.h"
#include "os/dos_errors.h"
#include "os/file_commands.h"
#include "os/file_names.h"
#include "platform/cpu.h"
#include "platform/pc.h"

namespace zrk {

namespace {

using Handler = void (*)(Interp& in, uint16_t arg, uint16_t name_start);

// Output of the command processor on the screen.
void screen_sink(void* context, uint8_t c) { write_char(*static_cast<Interp*>(context), c); }

void star_quit(Interp& in, uint16_t, uint16_t) { exit_to_dos(in); }

// The table's form of a handler that needs only the argument.
template <void (*F)(Interp&, uint16_t)>
void plain(Interp& in, uint16_t arg, uint16_t) {
  F(in, arg);
}

void star_key(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  uint32_t key = read_decimal(in, p);
  // The low byte alone is tested and passed on, so 256 counts as key 0.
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
    // translate_bar moves p past what it reads, so a quote after a bar joins the text instead of
    // ending it.
    text[length++] = translate_bar(in, p);
  }
  // The key is defined before the checks, so it holds the text read so far even when "Bad string"
  // follows. That error covers a missing closing quote, a text that fills all 256 bytes and one
  // that was not stored whole.
  int stored = define_function_key(in, uint8_t(key), text, length);
  if (!terminated || stored < length) raise_os_error(os_error::kBadString);
}

void star_fx(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  if (read_decimal(in, p) == 15) flush_keyboard(in);
}

void star_esc(Interp& in, uint16_t arg, uint16_t) {
  if (read_on_off(in, arg) == 0) {
    in.ws[cell::sys_flags] &= uint8_t(~cell::flag_escape_disabled);
  } else {
    in.ws[cell::sys_flags] |= cell::flag_escape_disabled;
  }
}

void star_ega(Interp& in, uint16_t arg, uint16_t) {
  // The flag has the opposite sense to the one in star_esc: ON sets this bit but clears the Escape
  // one, which means disabled.
  if (read_on_off(in, arg) == 0) {
    in.ws[cell::sys_flags] |= cell::flag_ega;
  } else {
    in.ws[cell::sys_flags] &= uint8_t(~cell::flag_ega);
  }
}

void star_opt(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  in.set_word(cell::opt_output, uint16_t(read_decimal(in, p)));
}

void star_help(Interp& in, uint16_t arg, uint16_t name_start) {
  // With an argument the whole line, name included, goes on, so the command processor's own HELP
  // answers.
  if (!at_line_end(in, arg)) {
    run_os_command(in, name_start);
    return;
  }
  print_inline(in, "PC ZRK BASIC Version 4.61");
  newline(in);
}

void star_edit(Interp& in, uint16_t arg, uint16_t) {
  uint16_t p = arg;
  read_decimal(in, p);
  raise_error(kSyntaxError);
}

void star_tv(Interp&, uint16_t, uint16_t) {}

void star_run(Interp& in, uint16_t arg, uint16_t) { run_os_command(in, arg); }

struct Command {
  const char* name;
  Handler handler;
};

// Searched in this order: ascending first letters, and within a letter the
// order decides what an abbreviation means.
const Command kCommands[] = {
    {"BYE", star_quit},
    {"CD", plain<star_cd>},
    {"CHDIR", plain<star_cd>},
    {"DIR", plain<star_dir>},
    {"DRIVE", plain<star_drive>},
    {"DELETE", plain<star_delete>},
    {"DEL", plain<star_delete>},
    {"EDIT", star_edit},
    {"ERASE", plain<star_delete>},
    {"ERA", plain<star_delete>},
    {"ESC", star_esc},
    {"EXEC", plain<star_exec>},
    {"EGA", star_ega},
    {"FX", star_fx},
    {"HELP", star_help},
    {"KEY", star_key},
    {"LOAD", plain<star_load>},
    {"LOCK", plain<star_lock>},
    {"MD", plain<star_md>},
    {"MKDIR", plain<star_md>},
    {"OPT", star_opt},
    {"QUIT", star_quit},
    {"RENAME", plain<star_rename>},
    {"REN", plain<star_rename>},
    {"RD", plain<star_rd>},
    {"RMDIR", plain<star_rd>},
    {"RUN", star_run},
    {"SAVE", plain<star_save>},
    {"SPOOL ", plain<star_spool>},
    {"SPOOLON", plain<star_spoolon>},
    {"SPOOL", plain<star_spool>},
    {"TYPE", plain<star_type>},
    {"TV", star_tv},
    {"UNLOCK", plain<star_unlock>},
};

// Drops bit 7 and turns 60h-7Fh into 40h-5Fh, so "a" matches "A"; digits, space and the full stop
// keep their codes.
uint8_t fold(uint8_t c) {
  c &= 0x7F;
  return c >= 0x60 ? c & 0x5F : c;
}

// The table entry the name at p starts, with *arg just after it.
const Command* match_command(Interp& in, uint16_t p, uint16_t* arg) {
  uint8_t first = fold(in.ws[p]);
  for (const Command& c : kCommands) {
    uint8_t entry_first = uint8_t(c.name[0]);
    // Relies on the table's ascending first letters: an entry placed after a higher letter would
    // not be found.
    if (first < entry_first) return nullptr;
    if (first > entry_first) continue;
    for (size_t i = 1;; ++i) {
      // An entry also matches when the typed name goes on, so longer names must stand before their
      // own beginnings. With DEL ahead of DELETE, "DELETE X" would run with the argument "ETE X".
      if (c.name[i] == 0) {
        *arg = uint16_t(p + i);
        return &c;
      }
      uint8_t typed = in.ws[p + i];
      // A full stop accepts the first entry that agrees so far: "D." is DIR and "DE." is DELETE.
      // "SPOOL " with its space stands before SPOOLON so that "SP." means SPOOL.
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
  uint16_t p = skip_blanks(in, addr);
  uint8_t c = in.ws[p];
  if (c == kCR || c == '|') return;
  // Skips the table, so a name it holds, such as DIR, can still reach the command processor's
  // version.
  if (c == '/' || c == '*') {
    run_os_command(in, uint16_t(p + 1));
    return;
  }
  if (c == '.') {
    star_dir(in, skip_blanks(in, uint16_t(p + 1)));
    return;
  }
  uint16_t arg = 0;
  const Command* command = match_command(in, p, &arg);
  if (command == nullptr) {
    run_os_command(in, p);
    return;
  }
  command->handler(in, skip_blanks(in, arg), p);
}

void run_os_command(Interp& in, uint16_t addr) {
  char text[256];
  size_t n = 0;
  for (uint16_t p = addr; in.ws[p] != kCR && n < sizeof text - 1; ++p) text[n++] = char(in.ws[p]);
  text[n] = 0;
  // The command tail of the prefix as the command processor would get it.
  const uint32_t tail = linear(seg::psp, 0x80);
  // The tail area has 128 bytes: the count, "/C", up to 124 characters and the CR. The count
  // leaves out the CR, so "DIR" gives 5. A longer command is cut in this copy, while run_command
  // gets up to 255 characters.
  size_t kept = n < 124 ? n : 124;
  in.pc.write8(tail, uint8_t(kept + 2));
  in.pc.write8(tail + 1, '/');
  in.pc.write8(tail + 2, 'C');
  for (size_t i = 0; i < kept; ++i) in.pc.write8(tail + 3 + uint32_t(i), uint8_t(text[i]));
  in.pc.write8(tail + 3 + uint32_t(kept), kCR);
  // The EXEC block's first word, shared with the plot masks, gets the
  // prefix's environment segment only now.
  in.set_word(cell::exec_block, in.pc.read16(linear(seg::psp, 0x2C)));
  DosResult r = in.pc.dos.run_command(text, screen_sink, &in);
  // map_dos_error does not return, so a failed command prints no closing line.
  if (!r.ok()) map_dos_error(in, r.error);
  check_critical_and_escape(in);
  newline(in);
}

}  // namespace zrk
