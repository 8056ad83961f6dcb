/*
 * Turns DOS result codes, critical errors and a pending Escape into run-time errors.
 * raise_os_error pairs a number with its message, and the other two raising routines end in it or
 * in raise_error. A critical error outranks Escape, and both outrank the code of the DOS call
 * itself. State that belongs to the interrupted work is cleared before raising, since control does
 * not come back.
 */
#include "os/dos_errors.h"

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/poll.h"
#include "input/keys.h"
#include "platform/pc.h"

namespace zrk {

const char* os_error_message(int number) {
  switch (number) {
    case os_error::kAccessDenied: return "Access denied";
    case os_error::kTooManyOpenFiles: return "Too many open files";
    case os_error::kFileExists: return "File exists";
    case os_error::kDiskFull: return "Disk full";
    case os_error::kDiskFault: return "Disk fault";
    case os_error::kDiskReadOnly: return "Disk read only";
    case os_error::kDeviceFault: return "Device fault";
    case os_error::kBadName: return "Bad name";
    case os_error::kBadDrive: return "Bad drive";
    case os_error::kBadDirectory: return "Bad directory";
    case os_error::kFileNotFound: return "File not found";
    case os_error::kChannel: return "Channel";
    case os_error::kBadKey: return "Bad key";
    case os_error::kBadString: return "Bad string";
    case os_error::kBadCommand: return "Bad command";
    default: return "";
  }
}

void raise_os_error(int number) { raise_error_text(number, os_error_message(number)); }

void map_dos_error(Interp& in, uint16_t dos_code) {
  check_critical_and_escape(in);
  switch (dos_code) {
    // The cases need no break because raise_os_error does not return.
    case 0x02: raise_os_error(os_error::kFileNotFound);
    case 0x03: raise_os_error(os_error::kBadDirectory);
    case 0x04: raise_os_error(os_error::kTooManyOpenFiles);
    case 0x05: raise_os_error(os_error::kAccessDenied);
    case 0x06: raise_os_error(os_error::kChannel);
    case 0x0F: raise_os_error(os_error::kBadDrive);
    default: raise_os_error(os_error::kBadCommand);
  }
}

void raise_pending_critical_or_escape(Interp& in) {
  Dos& dos = in.pc.dos;
  if (dos.critical_status() & 0x0800) {
    uint16_t status = dos.take_critical_status();
    uint8_t code = uint8_t(status);
    // Bit 15 is tested before the low byte, so a device error is not reported as one of the disk
    // errors. As each branch raises, an Escape pending at the same time stays flagged for a later
    // check.
    if (status & 0x8000) raise_os_error(os_error::kDeviceFault);
    if (code == 0x00) raise_os_error(os_error::kDiskReadOnly);
    if (code == 0x0C) raise_os_error(os_error::kAccessDenied);
    raise_os_error(os_error::kDiskFault);
  }
  if (in.ws[cell::sys_flags] & cell::flag_escape_pending) {
    flush_keyboard(in);
    uint16_t exec = in.word(cell::exec_handle);
    if (exec != 0) {
      // Zeroed before the close, so the cell does not name a closed file.
      in.set_word(cell::exec_handle, 0);
      dos.close(exec);
    }
    dos.disk_reset();
    // Must come before the raise; a flag left set would raise Escape again at the next check.
    in.ws[cell::sys_flags] &= uint8_t(~cell::flag_escape_pending);
    raise_error(kEscape);
  }
}

}  // namespace zrk
