// File channels: DOS handles as channel numbers, the 252-byte buffered pages
// of handles 5-8, PRINT#/INPUT# records and whole-file load and save.
#pragma once
#include <cstdint>

#include "core/value.h"
#include "memory/variables.h"

namespace zrk {

struct Interp;

// The ChannelPage of a buffered handle (5-8): bytes 0 position, 1 end,
// 2 dirty, 4-255 the data.
constexpr uint16_t kFirstBufferedHandle = 5;
constexpr uint16_t kLastBufferedHandle = 8;
inline bool is_buffered_handle(uint16_t h) {
  return h >= kFirstBufferedHandle && h <= kLastBufferedHandle;
}

// OPENIN (mode 0), OPENOUT (1), OPENUP (2) of the CR-ended name at
// name_addr: the channel, or 0 when OPENIN or OPENUP find no such file.
int32_t open_channel(Interp& in, uint16_t name_addr, int mode);
// The same for a string value (OPENIN etc. as functions): the string is
// copied into the string accumulator and ended with CR.
int32_t open_channel_named(Interp& in, const Value& name, int mode);

// The channel operations. A handle is the channel number as the program
// gave it; its low 16 bits are the DOS handle.
uint8_t channel_read_byte(Interp& in, int32_t handle);  // BGET#: 0 at the end of the file
void channel_write_byte(Interp& in, int32_t handle, uint8_t byte);      // BPUT#
uint32_t channel_ptr(Interp& in, int32_t handle);                       // PTR#
void set_channel_ptr(Interp& in, int32_t handle, uint32_t position);    // PTR#=
uint32_t channel_ext(Interp& in, int32_t handle);                       // EXT#
bool channel_eof(Interp& in, int32_t handle);                           // EOF#
void close_channel(Interp& in, int32_t handle);                         // CLOSE#; 0 closes all

// CLOSE#0: every handle from top_handle down to 5 except the *SPOOL and
// *EXEC files; the exit path also closes *SPOOL (and_spool). All are closed
// even when one fails to write its buffer, then "Disk full" is raised.
void close_all_channels(Interp& in, bool and_spool);

// PRINT# item: a number as five bytes (integer or mantissa low byte first,
// then the exponent byte, 0 for an integer), a string as its bytes and CR.
void channel_write_value(Interp& in, int32_t handle, const Value& v);
// INPUT# item: five bytes into a numeric variable, or bytes up to CR into a
// string variable (through the string accumulator).
void channel_read_into(Interp& in, int32_t handle, VarRef ref);

// Loads the file named by the CR-ended text at name_addr (default
// extension) to workspace offset dest, reading at most max bytes; returns
// the byte count. "File not found" when absent.
uint32_t load_file(Interp& in, uint16_t name_addr, uint16_t dest, uint32_t max);
// The same to any segment:offset of the PC's memory (*LOAD).
uint32_t load_file_far(Interp& in, uint16_t name_addr, uint16_t segment, uint16_t offset,
                       uint32_t max);
// Writes length bytes from segment:offset to a new file (default
// extension); "Disk full" when fewer bytes were written.
void save_file(Interp& in, uint16_t name_addr, uint16_t segment, uint16_t offset,
               uint32_t length);

}  // namespace zrk
