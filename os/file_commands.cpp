/*
 * Carries out the star commands that work on files, folders and drives. Most parse a name into
 * path_buffer with parse_name, pass parsed_path to a DOS call and hand the result to dos_check,
 * which raises any error. Because each parse overwrites that one buffer, a command needing two
 * names copies the first. EXEC and SPOOL leave an open handle in a workspace cell, where 0 means
 * none, while TYPE closes its file before it returns.
 */
#include "os/file_commands.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/interp.h"
#include "core/output.h"
#include "core/poll.h"
#include "core/text.h"
#include "input/keys.h"
#include "os/channels.h"
#include "os/command_args.h"
#include "os/dos_errors.h"
#include "os/file_names.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// The pending check comes first, so an Escape or critical error is raised even when the call
// itself succeeded.
void dos_check(Interp& in, DosResult r) {
  check_critical_and_escape(in);
  if (!r.ok()) map_dos_error(in, r.error);
}

void print_current_dir(Interp& in, uint8_t drive) {
  char path[64];
  dos_check(in, in.pc.dos.current_dir(drive, path));
  // drive counts from 1 with 0 for the current one, but current_drive counts from 0: 3 gives C,
  // and so does 0 when current_drive is 2.
  uint8_t letter = uint8_t('A' + (drive ? drive - 1 : in.pc.dos.current_drive()));
  print_char(in, letter);
  print_inline(in, ":\\");
  print_inline(in, path);
  newline(in);
}

void set_attributes(Interp& in, uint16_t arg, uint8_t attributes) {
  parse_name(in, arg, true);
  dos_check(in, in.pc.dos.set_attributes(parsed_path(in), attributes));
}

void close_spool(Interp& in) {
  uint16_t h = in.word(cell::spool_handle);
  if (h == 0) return;
  // Cleared first, so an error while closing leaves no stale handle behind.
  in.set_word(cell::spool_handle, 0);
  close_channel(in, h);
}

}  // namespace

void star_cd(Interp& in, uint16_t arg) {
  ParsedName name = parse_name(in, arg, false);
  size_t length = std::strlen(parsed_path(in));
  // An empty argument or a bare drive such as "A:" shows the directory; anything longer changes
  // it.
  if (length == 0 || (length == 2 && name.drive != 0)) {
    print_current_dir(in, name.drive);
    return;
  }
  dos_check(in, in.pc.dos.change_dir(parsed_path(in)));
}

void star_md(Interp& in, uint16_t arg) {
  parse_name(in, arg, false);
  dos_check(in, in.pc.dos.make_dir(parsed_path(in)));
}

void star_rd(Interp& in, uint16_t arg) {
  parse_name(in, arg, false);
  dos_check(in, in.pc.dos.remove_dir(parsed_path(in)));
}

void star_drive(Interp& in, uint16_t arg) {
  ParsedName name = parse_name(in, arg, false);
  if (name.drive == 0) raise_os_error(os_error::kBadCommand);
  in.pc.dos.select_drive(uint8_t(name.drive - 1));
  check_critical_and_escape(in);
}

void star_delete(Interp& in, uint16_t arg) {
  parse_name(in, arg, true);
  dos_check(in, in.pc.dos.remove(parsed_path(in)));
}

// 01h is the DOS read-only attribute, which star_dir shows as a star; 20h, archive, is set by both
// commands.
void star_lock(Interp& in, uint16_t arg) { set_attributes(in, arg, 0x21); }
void star_unlock(Interp& in, uint16_t arg) { set_attributes(in, arg, 0x20); }

void star_rename(Interp& in, uint16_t arg) {
  char first[64];
  ParsedName a = parse_name(in, arg, true);
  // The second parse_name reuses path_buffer, so the first name has to be saved here.
  std::memcpy(first, parsed_path(in), sizeof first);
  // The parser stops on an unquoted "=" without passing it. "NEW=OLD" therefore puts NEW.ZRK in
  // first, and the two names swap roles below.
  bool new_first = in.ws[a.end] == '=';
  uint16_t p = skip_blanks(in, uint16_t(a.end + (new_first ? 1 : 0)));
  if (in.ws[p] == kCR) raise_os_error(os_error::kBadCommand);
  parse_name(in, p, true);
  const char* second = parsed_path(in);
  const char* from = new_first ? second : first;
  const char* to = new_first ? first : second;
  DosResult r = in.pc.dos.rename(from, to);
  check_critical_and_escape(in);
  // For a rename, code 5 is reported as an existing target, not as the "Access denied" that
  // map_dos_error would give.
  if (r.error == 0x05) raise_os_error(os_error::kFileExists);
  if (!r.ok()) map_dos_error(in, r.error);
}

void star_dir(Interp& in, uint16_t arg) {
  Dos& dos = in.pc.dos;
  ParsedName name = parse_name(in, arg, false);
  uint8_t drive = name.drive ? name.drive : uint8_t(dos.current_drive() + 1);
  char saved[64];
  dos_check(in, dos.current_dir(drive, saved));
  char letter = char('A' + drive - 1);
  char pattern[160];
  if (at_line_end(in, arg)) {
    // DOS gives the current directory without a leading backslash and empty for the root, so the
    // separator is added only when there is a path: "C:\*.ZRK" or "C:\GAMES\*.ZRK".
    std::snprintf(pattern, sizeof pattern, "%c:\\%s%s*.ZRK", letter, saved, saved[0] ? "\\" : "");
  } else if (dos.change_dir(parsed_path(in)).ok()) {
    char full[64];
    dos.current_dir(drive, full);
    std::snprintf(pattern, sizeof pattern, "%c:\\%s%s*.ZRK", letter, full, full[0] ? "\\" : "");
    char back[72];
    std::snprintf(back, sizeof back, "%c:\\%s", letter, saved);
    dos.change_dir(back);
  } else {
    // Parsed again for the default extension, so "A*" searches for "A*.ZRK".
    parse_name(in, arg, true);
    std::snprintf(pattern, sizeof pattern, "%s", parsed_path(in));
  }
  check_critical_and_escape(in);
  // The run-time's own scratch area for the search: the prefix's tail.
  const uint32_t dta = linear(seg::psp, 0x80);
  dos.set_dta(dta);
  print_inline(in, "Directory of ");
  print_inline(in, pattern);
  newline(in);
  int fields = 0;
  // The mask 31h admits read-only files, folders and archive files; hidden and system entries stay
  // out.
  for (DosResult r = dos.find_first(pattern, 0x31); r.ok(); r = dos.find_next()) {
    print_inline(in, (in.pc.read8(dta + 0x15) & 0x01) ? "* " : "  ");
    int width = 2;
    for (uint32_t i = 0; i < 13; ++i, ++width) {
      // In the DOS search record the attribute byte is at 15h and the zero-ended name at 1Eh, 13
      // bytes at most.
      uint8_t c = in.pc.read8(dta + 0x1E + i);
      if (c == 0) break;
      print_char(in, c);
    }
    // Each field is 20 characters wide, so four fill an 80-column line.
    for (; width < 20; ++width) print_char(in, ' ');
    if (++fields % 4 == 0) newline(in);
    escape_lookahead(in);
    check_critical_and_escape(in);
  }
  newline(in);
}

void star_exec(Interp& in, uint16_t arg) {
  // While one EXEC file is open, a further EXEC is ignored.
  if (in.word(cell::exec_handle) != 0) return;
  int32_t h = open_channel(in, arg, 0);
  if (h == 0) raise_os_error(os_error::kFileNotFound);
  in.set_word(cell::exec_handle, uint16_t(h));
}

void star_spool(Interp& in, uint16_t arg) {
  close_spool(in);
  if (at_line_end(in, arg)) return;
  in.set_word(cell::spool_handle, uint16_t(open_channel(in, arg, 1)));
}

void star_spoolon(Interp& in, uint16_t arg) {
  close_spool(in);
  if (at_line_end(in, arg)) return;
  int32_t h = open_channel(in, arg, 2);
  if (h == 0) raise_os_error(os_error::kFileNotFound);
  DosResult r = in.pc.dos.seek(uint16_t(h), 2, 0);
  // The handle reaches spool_handle only after the seek succeeds; otherwise the file is closed
  // here and dos_check raises the error.
  if (!r.ok()) {
    in.pc.dos.close(uint16_t(h));
    dos_check(in, r);
  }
  in.set_word(cell::spool_handle, uint16_t(h));
}

void star_type(Interp& in, uint16_t arg) {
  int32_t h = open_channel(in, arg, 0);
  if (h == 0) raise_os_error(os_error::kFileNotFound);
  try {
    // A pending Escape just ends the loop, so the file is closed below before a later check raises
    // it.
    while (!channel_eof(in, h) && !(in.ws[cell::sys_flags] & cell::flag_escape_pending)) {
      write_char(in, channel_read_byte(in, h));
      escape_lookahead(in);
    }
  } catch (const BasicError&) {
    in.pc.dos.close(uint16_t(h));  // the program never knew this file
    throw;
  }
  close_channel(in, h);
  newline(in);
}

void star_load(Interp& in, uint16_t arg) {
  // This parse serves to find where the address starts; load_file_far is given the name argument
  // again.
  uint16_t p = parse_name(in, arg, true).end;
  CommandAddress at = read_address(in, p);
  expect_line_end(in, p);
  // The room left in the segment: offset F000h allows 1000h bytes. Offset 0 would give 10000h, so
  // it is held to FFFFh.
  uint32_t max = at.offset == 0 ? 0xFFFF : 0x10000u - at.offset;
  load_file_far(in, arg, at.segment, at.offset, max);
}

void star_save(Interp& in, uint16_t arg) {
  ParsedName n = parse_name(in, arg, true);
  uint16_t p = n.end;
  CommandAddress start = read_address(in, p);
  p = skip_blanks(in, p);
  bool plus = in.ws[p] == '+';
  if (plus) ++p;
  CommandAddress second = read_address(in, p);
  expect_line_end(in, p);
  if (!start.given || !second.given) raise_os_error(os_error::kBadCommand);
  uint32_t length;
  if (plus) {
    length = second.value;
  } else {
    // Linear addresses are compared, so start and end may use different segments. "1000 1800" and
    // "1000+800" both save 800h bytes; equal addresses mean FFFFh, while "+0" stays 0.
    if (second.linear() < start.linear()) raise_os_error(os_error::kBadCommand);
    length = second.linear() - start.linear();
    if (length == 0) length = 0xFFFF;
  }
  if (length > 0xFFFF) raise_os_error(os_error::kBadCommand);
  save_file(in, arg, start.segment, start.offset, length);
}

}  // namespace zrk
