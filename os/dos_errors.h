// DOS error mapping: the errors of files and the operating system, and
// raising a pending critical error or Escape.
#pragma once
#include <cstdint>
#include "core/interp.h"

namespace zrk {

// Error numbers of files and the operating system.
namespace os_error {
constexpr uint8_t kAccessDenied = 189;
constexpr uint8_t kTooManyOpenFiles = 192;
constexpr uint8_t kFileExists = 196;
constexpr uint8_t kDiskFull = 198;
constexpr uint8_t kDiskFault = 199;
constexpr uint8_t kDiskReadOnly = 201;
constexpr uint8_t kDeviceFault = 202;
constexpr uint8_t kBadName = 204;
constexpr uint8_t kBadDrive = 205;
constexpr uint8_t kBadDirectory = 206;
constexpr uint8_t kFileNotFound = 214;
constexpr uint8_t kChannel = 222;
constexpr uint8_t kBadKey = 251;
constexpr uint8_t kBadString = 253;
constexpr uint8_t kBadCommand = 254;
}  // namespace os_error

// The message of one of the errors above ("" for other numbers).
const char* os_error_message(int number);

// Raises one of the errors above with its message.
[[noreturn]] void raise_os_error(int number);

// A DOS error code as a run-time error: pending critical errors and Escape
// first, then 2 "File not found", 3 "Bad directory", 4 "Too many open
// files", 5 "Access denied", 6 "Channel", 0Fh "Bad drive", else "Bad command".
[[noreturn]] void map_dos_error(Interp& in, uint16_t dos_code);

// Raises the pending critical DOS error, else the pending Escape (flushing
// the keyboard, closing the *EXEC file); returns when neither is pending.
// The hook behind check_critical_and_escape (core/poll.h).
void raise_pending_critical_or_escape(Interp& in);

}  // namespace zrk
