// File channels: DOS handles, buffered pages for handles 5-8, whole files.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void close_all_channels(Interp& in, bool and_spool);  // CLOSE#0; the exit path also closes *SPOOL
// Loads the file named by the CR-ended text at name_addr to workspace
// offset dest, reading at most max bytes; returns the byte count.
uint32_t load_file(Interp& in, uint16_t name_addr, uint16_t dest, uint32_t max);

// Byte transfer and the channel statements (BPUT#, BGET#, PRINT#, INPUT#,
// PTR#=, CLOSE#). A handle is the channel number as the program gave it.
void channel_write_byte(Interp& in, int32_t handle, uint8_t byte);
uint8_t channel_read_byte(Interp& in, int32_t handle);  // 0 at the end of the file
void channel_set_ptr(Interp& in, int32_t handle, uint32_t position);
void close_channel(Interp& in, int32_t handle);  // 0 closes all

}  // namespace zrk
