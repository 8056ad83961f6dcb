// The star commands over files and folders. Each takes the argument at
// workspace offset arg (after the command name and its spaces, CR-ended).
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

void star_cd(Interp& in, uint16_t arg);       // CD, CHDIR: change or show
void star_md(Interp& in, uint16_t arg);       // MD, MKDIR
void star_rd(Interp& in, uint16_t arg);       // RD, RMDIR
void star_drive(Interp& in, uint16_t arg);    // DRIVE X:
void star_delete(Interp& in, uint16_t arg);   // DELETE, DEL, ERASE, ERA
void star_lock(Interp& in, uint16_t arg);     // read-only
void star_unlock(Interp& in, uint16_t arg);   // writable
void star_rename(Interp& in, uint16_t arg);   // RENAME old new, RENAME new=old
void star_dir(Interp& in, uint16_t arg);      // DIR [pattern or folder]
void star_exec(Interp& in, uint16_t arg);     // keyboard input from a file
void star_spool(Interp& in, uint16_t arg);    // SPOOL [new file]
void star_spoolon(Interp& in, uint16_t arg);  // SPOOLON existing file
void star_type(Interp& in, uint16_t arg);     // show a file
void star_load(Interp& in, uint16_t arg);     // LOAD name [address]
void star_save(Interp& in, uint16_t arg);     // SAVE name start end|+length

}  // namespace zrk
