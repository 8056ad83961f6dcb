/*
 * Serves DOS file, folder and drive calls from host files, with one handle table shared by files
 * and character devices. Calls that take a path test for a device name first, then turn the path
 * into a host path through resolve(), and only then touch the host; open and create end by filling
 * a free handle. Each result carries a DOS error code, 0 for success, and a value. Host failures
 * pass through host_error(), which may also leave a critical error status that stays pending until
 * take_critical_status() collects it.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrVolume = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;

// Looks at the owner's write bit alone, not at whether this process could write. It is the bit
// set_attributes() clears for read-only.
bool writable(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

DosResult fail(uint16_t code) { return DosResult{code, 0}; }
DosResult done(uint32_t value = 0) { return DosResult{0, value}; }

// A file name cannot end in a folder separator.
bool names_folder(const char* path) {
  // An empty path counts as a folder, so create, open and remove answer it with path not found.
  size_t n = std::strlen(path);
  return n == 0 || path[n - 1] == '\\' || path[n - 1] == '/' || path[n - 1] == ':';
}

// The character device a path names, as DOS sees it in any folder and with
// any extension: CON, PRN, LPT1-3, AUX, COM1-4 and NUL.
enum class Device : uint8_t { None, Console, Printer, Aux, Null };
// Only the part after the last separator and before the first dot counts, in upper case:
// c:\tmp\con.txt gives CON and so the console. At most 8 characters are compared.
Device device_named(const char* path) {
  const char* name = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
  }
  // Nine zeroed bytes for at most eight characters keep the text terminated for strcmp.
  char base[9] = {};
  for (int i = 0; i < 8 && name[i] && name[i] != '.'; ++i) {
    base[i] = (name[i] >= 'a' && name[i] <= 'z') ? char(name[i] - 32) : name[i];
  }
  static const struct { const char* name; Device device; } kDevices[] = {
      {"CON", Device::Console}, {"PRN", Device::Printer}, {"LPT1", Device::Printer},
      {"LPT2", Device::Printer}, {"LPT3", Device::Printer}, {"AUX", Device::Aux},
      {"COM1", Device::Aux}, {"COM2", Device::Aux}, {"COM3", Device::Aux},
      {"COM4", Device::Aux}, {"NUL", Device::Null},
  };
  for (const auto& d : kDevices) {
    if (std::strcmp(base, d.name) == 0) return d.device;
  }
  return Device::None;
}

bool is_device(const char* path) { return device_named(path) != Device::None; }

}  // namespace

Dos::Dos(PC& pc) : pc_(pc) {
  // A write beyond the host's file-size limit must be a short count.
  std::signal(SIGXFSZ, SIG_IGN);
  handles_[0].kind = HandleKind::Input;
  handles_[1].kind = HandleKind::Output;
  handles_[2].kind = HandleKind::Error;
  handles_[3].kind = HandleKind::Aux;
  handles_[4].kind = HandleKind::Printer;
  console_ = stdout;
  // The callback holds this object's address, so the object must stay in place for as long as the
  // CPU can raise interrupt 21h.
  pc.cpu.set_interrupt_service(0x21, [this](Registers& r) { int21(r); });
}

Dos::~Dos() {
  for (Handle& h : handles_) {
    // Only File handles own a descriptor; for other kinds fd must not be closed.
    if (h.kind == HandleKind::File) ::close(h.fd);
  }
}

// Drives count from 0, so 2 is C, and mapping it also makes it current. A failure leaves the old
// mapping as it was. The stored root is absolute, so it does not depend on the process's working
// folder.
bool Dos::set_drive(const std::string& host_folder, int drive) {
  if (drive < 0 || drive >= kDrives) return false;
  char buf[PATH_MAX];
  if (::realpath(host_folder.c_str(), buf) == nullptr) return false;
  struct stat st;
  if (::stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  drives_[drive].root = buf;
  // The old current directory belonged to the previous root and may not exist under the new one.
  drives_[drive].cwd.clear();
  if (drive == 2) current_drive_ = 2;
  return true;
}

void Dos::disk_reset() {
  for (Handle& h : handles_) {
    if (h.kind == HandleKind::File) ::fsync(h.fd);
  }
}

// An unknown or unmapped drive is ignored without an error; the caller gets the drive count either
// way.
uint8_t Dos::select_drive(uint8_t drive) {
  if (drive < kDrives && !drives_[drive].root.empty()) current_drive_ = drive;
  return kDrives;
}

Dos::Handle* Dos::handle_at(uint16_t handle) {
  if (handle >= kMaxHandles || handles_[handle].kind == HandleKind::Closed) return nullptr;
  return &handles_[handle];
}

bool Dos::is_open(uint16_t handle) const {
  return handle < kMaxHandles && handles_[handle].kind != HandleKind::Closed;
}

// Gives the lowest free slot, or -1 when the table is full. Nothing is reserved: the slot stays
// Closed until the caller sets its kind.
int Dos::free_handle() const {
  // Handles 0-4 stay the standard devices' even when closed: a file never
  // gets one, so channel 0 never names a file.
  for (int i = kFirstFileHandle; i < kMaxHandles; ++i) {
    if (handles_[i].kind == HandleKind::Closed) return i;
  }
  return -1;
}

void Dos::critical_error(uint8_t code, bool character_device, bool writing) {
  // AH: bit 7 character device, bits 1-2 the data area, bit 0 writing; the
  // pending mark is bit 3.
  uint8_t ah = uint8_t((character_device ? 0x80 : 0x06) | (writing ? 0x01 : 0x00) | 0x08);
  // AH goes in the high byte: a failed disk write gives 0x06 | 0x01 | 0x08 = 0x0F, a failed device
  // write 0x89. A newer error replaces one not yet taken.
  critical_status_ = uint16_t(ah << 8 | code);
}

// Reading clears the status, so each error is reported once. Zero means none, since a recorded one
// has the pending bit set.
uint16_t Dos::take_critical_status() {
  uint16_t s = critical_status_;
  critical_status_ = 0;
  return s;
}

// Besides returning a code, this records a critical error for EROFS and EIO. The writing argument
// matters only for EIO.
uint16_t Dos::host_error(int err, bool writing) {
  switch (err) {
    case ENOENT: return dos_code::kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return dos_code::kPathNotFound;
    case EMFILE: case ENFILE: return dos_code::kTooManyOpenFiles;
    case EBADF: return dos_code::kInvalidHandle;
    // A read-only file system refuses only changes, so this counts as a write whatever the caller
    // passed.
    case EROFS:
      critical_error(critical_code::kWriteProtect, false, true);
      return dos_code::kAccessDenied;
    case EIO:
      critical_error(writing ? critical_code::kWriteFault : critical_code::kReadFault, false, writing);
      return dos_code::kAccessDenied;
    case EACCES: case EPERM: case EEXIST: case ENOTEMPTY: case EISDIR: case EBUSY:
    case ETXTBSY: case ENOSPC: case EDQUOT: case EFBIG:
      return dos_code::kAccessDenied;
    default: return 0x1F;  // general failure
  }
}

// Callers that make a new name (create, make_dir, the target of rename) let the last component be
// missing; the others need the whole path to exist.
DosResult Dos::resolve(const char* path, DosPath& out, bool last_may_be_missing) {
  uint16_t e = resolve_dos_path(drives_, kDrives, current_drive_, path, last_may_be_missing, false, out);
  return e ? fail(e) : done();
}

DosResult Dos::open_host(const std::string& host, int flags, uint8_t access) {
  // The slot is found before the host open, because create() passes O_TRUNC: a full table must not
  // cost an existing file its contents.
  int slot = free_handle();
  if (slot < 0) return fail(dos_code::kTooManyOpenFiles);
  int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return fail(host_error(errno, access != 0));
  handles_[slot].kind = HandleKind::File;
  handles_[slot].fd = fd;
  // Access is 0 for reading, 1 for writing and 2 for both; read() and write() check it themselves.
  handles_[slot].access = access;
  return done(uint32_t(slot));
}

DosResult Dos::open_device(const char* path) {
  static constexpr HandleKind kKinds[] = {HandleKind::Closed, HandleKind::Output,
                                          HandleKind::Printer, HandleKind::Aux, HandleKind::Aux};
  // Indexed by Device, so the order must follow that enum. NUL shares the Aux kind, whose writes
  // are discarded and reported as complete.
  HandleKind kind = kKinds[int(device_named(path))];
  if (kind == HandleKind::Closed) return fail(dos_code::kFileNotFound);
  int slot = free_handle();
  if (slot < 0) return fail(dos_code::kTooManyOpenFiles);
  handles_[slot].kind = kind;
  return done(uint32_t(slot));
}

DosResult Dos::create(const char* path, uint8_t attributes) {
  if (names_folder(path)) return fail(dos_code::kPathNotFound);
  if (is_device(path)) return open_device(path);
  if (attributes & (kAttrVolume | kAttrDirectory)) return fail(dos_code::kAccessDenied);
  DosPath p;
  DosResult r = resolve(path, p, true);
  if (!r.ok()) return r;
  // No components means the root folder, which cannot be created as a file.
  if (p.components.empty()) return fail(dos_code::kAccessDenied);
  struct stat st;
  if (p.exists && ::stat(p.host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || !writable(st)) return fail(dos_code::kAccessDenied);
  }
  r = open_host(p.host, O_RDWR | O_CREAT | O_TRUNC, 2);
  // The mode changes only after the open, so the new handle can still write to a file that is now
  // read-only.
  if (r.ok() && (attributes & kAttrReadOnly)) ::chmod(p.host.c_str(), 0444);
  return r;
}

// Bits 0-2 hold the mode, bit 3 must be clear and bits 4-6 hold the sharing value: 0x42 is mode 2
// with sharing 4. Sharing is only range-checked.
DosResult Dos::open(const char* path, uint8_t access) {
  if (names_folder(path)) return fail(dos_code::kPathNotFound);
  uint8_t mode = access & 0x07;
  uint8_t share = (access >> 4) & 0x07;
  if (mode > 2 || share > 4 || (access & 0x08)) return fail(dos_code::kInvalidAccess);
  if (is_device(path)) return open_device(path);
  DosPath p;
  DosResult r = resolve(path, p, false);
  if (!r.ok()) return r;
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0) return fail(host_error(errno, false));
  if (S_ISDIR(st.st_mode)) return fail(dos_code::kAccessDenied);
  // Tested here because the host may let a privileged process write despite the mode bits.
  if (mode != 0 && !writable(st)) return fail(dos_code::kAccessDenied);
  static constexpr int kFlags[3] = {O_RDONLY, O_WRONLY, O_RDWR};
  return open_host(p.host, kFlags[mode], mode);
}

// The slot is freed even when the host close reports an error, so a handle must not be closed
// again after a failure.
DosResult Dos::close(uint16_t handle) {
  Handle* h = handle_at(handle);
  if (h == nullptr) return fail(dos_code::kInvalidHandle);
  int result = 0;
  if (h->kind == HandleKind::File) result = ::close(h->fd);
  *h = Handle();
  if (result != 0) return fail(host_error(errno, true));
  return done();
}

// Repeats host reads until count is met or the file ends, so a short count means end of file or an
// error after some data; 0 means nothing was left.
DosResult Dos::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
  Handle* h = handle_at(handle);
  if (h == nullptr) return fail(dos_code::kInvalidHandle);
  if (h->kind != HandleKind::File) return done(0);  // devices have no input here
  if (h->access == 1) return fail(dos_code::kAccessDenied);
  size_t total = 0;
  while (total < count) {
    ssize_t n = ::read(h->fd, buffer + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already in the buffer have moved the file position, so they are reported instead of
      // the error.
      if (total) break;
      return fail(host_error(errno, false));
    }
    if (n == 0) break;
    total += size_t(n);
  }
  return done(uint32_t(total));
}

DosResult Dos::write(uint16_t handle, const uint8_t* buffer, uint16_t count) {
  Handle* h = handle_at(handle);
  if (h == nullptr) return fail(dos_code::kInvalidHandle);
  std::FILE* device = nullptr;
  switch (h->kind) {
    case HandleKind::Input: return done(0);
    case HandleKind::Aux: return done(count);
    case HandleKind::Output: device = console_; break;
    case HandleKind::Error: device = stderr; break;
    case HandleKind::Printer: device = printer_; break;
    default: break;
  }
  if (h->kind != HandleKind::File) {
    // With no stream attached the output is dropped but reported as fully written, so the program
    // carries on.
    if (device == nullptr || count == 0) return done(count);
    if (h->kind == HandleKind::Output) pc_.transcript.flush();
    size_t n = std::fwrite(buffer, 1, count, device);
    // A device that takes less than it was given is a device fault.
    if (std::fflush(device) != 0 || n < count) critical_error(critical_code::kWriteFault, true, true);
    // A device fault still returns the count taken; the failure itself travels in the critical
    // status.
    return done(uint32_t(n));
  }
  if (h->access == 0) return fail(dos_code::kAccessDenied);
  // A write of zero bytes sets the file's length to the current position, cutting it or extending
  // it with zeros.
  if (count == 0) {
    off_t end = ::lseek(h->fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(h->fd, end) != 0) return fail(host_error(errno, true));
    return done(0);
  }
  // Files end below 2 GB, as on a FAT disk: what goes beyond is a short write.
  off_t at = ::lseek(h->fd, 0, SEEK_CUR);
  if (at < 0) return fail(host_error(errno, true));
  constexpr off_t kLargestFile = 0x7FFFFFFF;
  // At position 0x7FFFFFF0 a write of 0x20 bytes is cut to 0x0F; at or past the limit nothing is
  // written and the count is 0.
  if (at + count > kLargestFile) count = uint16_t(at >= kLargestFile ? 0 : kLargestFile - at);
  size_t total = 0;
  while (total < count) {
    ssize_t n = ::write(h->fd, buffer + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk or the host's size limit gives a short count.
      if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) break;
      if (total) break;
      return fail(host_error(errno, true));
    }
    if (n == 0) break;
    total += size_t(n);
  }
  return done(uint32_t(total));
}

// Method 0 counts from the start, 1 from the current position and 2 from the end. The method is
// checked before the kind, so a bad one fails on devices too; a valid one gives them position 0.
DosResult Dos::seek(uint16_t handle, uint8_t method, int32_t offset) {
  Handle* h = handle_at(handle);
  if (h == nullptr) return fail(dos_code::kInvalidHandle);
  if (method > 2) return fail(dos_code::kInvalidFunction);
  if (h->kind != HandleKind::File) return done(0);
  off_t base = 0;
  if (method == 1) base = ::lseek(h->fd, 0, SEEK_CUR);
  if (method == 2) base = ::lseek(h->fd, 0, SEEK_END);
  if (base < 0) return fail(host_error(errno, false));
  // Method 0 takes the offset unsigned; the others add it signed.
  int64_t target = method == 0 ? int64_t(uint32_t(offset)) : int64_t(base) + offset;
  // The position must fit in 32 unsigned bits. With method 1, offset -20 from position 10 gives
  // -10 and fails. A target past the end is allowed and does not itself lengthen the file.
  if (target < 0 || target > int64_t(UINT32_MAX)) return fail(dos_code::kSeekError);
  if (::lseek(h->fd, off_t(target), SEEK_SET) < 0) return fail(host_error(errno, false));
  return done(uint32_t(target));
}

// 0xFF means ready and 0 not ready. In a file of 10 bytes, position 9 is ready and position 10 is
// not.
DosResult Dos::input_status(uint16_t handle) {
  Handle* h = handle_at(handle);
  if (h == nullptr) return fail(dos_code::kInvalidHandle);
  if (h->kind == HandleKind::Input) return done(0);
  if (h->kind != HandleKind::File) return done(0xFF);
  off_t at = ::lseek(h->fd, 0, SEEK_CUR);
  struct stat st;
  if (at < 0 || ::fstat(h->fd, &st) != 0) return fail(host_error(errno, false));
  return done(at >= st.st_size ? 0 : 0xFF);
}

DosResult Dos::make_dir(const char* path) {
  if (is_device(path)) return fail(dos_code::kAccessDenied);  // the name is taken
  DosPath p;
  DosResult r = resolve(path, p, true);
  // The new name is allowed to be missing, so a not-found result is reported as a path error.
  if (!r.ok()) return r.error == dos_code::kFileNotFound ? fail(dos_code::kPathNotFound) : r;
  if (p.exists || p.components.empty()) return fail(dos_code::kAccessDenied);
  if (::mkdir(p.host.c_str(), 0777) != 0) return fail(host_error(errno, true));
  return done();
}

DosResult Dos::remove_dir(const char* path) {
  if (is_device(path)) return fail(dos_code::kPathNotFound);
  DosPath p;
  DosResult r = resolve(path, p, false);
  if (!r.ok()) return fail(dos_code::kPathNotFound);
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(dos_code::kPathNotFound);
  if (p.components.empty()) return fail(dos_code::kAccessDenied);
  // The current directory of any drive cannot be removed (DOS error 10h).
  const std::vector<std::string>& cwd = drives_[p.drive].cwd;
  // The folder is in use if its components begin the current directory: being in A\B\C blocks
  // removing A\B but not A\D. The size test comes first, or std::equal could read past the end of
  // cwd.
  if (cwd.size() >= p.components.size() &&
      std::equal(p.components.begin(), p.components.end(), cwd.begin())) {
    return fail(0x10);
  }
  if (::rmdir(p.host.c_str()) != 0) return fail(host_error(errno, true));
  return done();
}

// Changes the current directory of the path's own drive; current_drive_ stays as it is.
DosResult Dos::change_dir(const char* path) {
  if (*path == 0 || is_device(path)) return fail(dos_code::kPathNotFound);
  DosPath p;
  DosResult r = resolve(path, p, false);
  if (!r.ok()) return fail(r.error == dos_code::kInvalidDrive ? r.error : dos_code::kPathNotFound);
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(dos_code::kPathNotFound);
  // Each component counts one extra for its separator, so GAMES\SAVE is 5 + 1 + 4 + 1 = 11. The
  // limit keeps the text within the 64 bytes current_dir() fills.
  size_t length = 0;
  for (const std::string& c : p.components) length += c.size() + 1;
  if (length > 63) return fail(dos_code::kPathNotFound);
  drives_[p.drive].cwd = p.components;
  return done();
}

DosResult Dos::remove(const char* path) {
  if (names_folder(path)) return fail(dos_code::kPathNotFound);
  if (is_device(path)) return fail(dos_code::kFileNotFound);
  DosPath p;
  DosResult r = resolve(path, p, false);
  if (!r.ok()) return r;
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0) return fail(host_error(errno, true));
  // Host unlink depends on the folder's permissions, not the file's, so without this test a
  // read-only file could be deleted.
  if (S_ISDIR(st.st_mode) || !writable(st)) return fail(dos_code::kAccessDenied);
  if (::unlink(p.host.c_str()) != 0) return fail(host_error(errno, true));
  return done();
}

DosResult Dos::get_attributes(const char* path) {
  if (is_device(path)) return fail(dos_code::kFileNotFound);
  DosPath p;
  DosResult r = resolve(path, p, false);
  if (!r.ok()) return r;
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0) return fail(host_error(errno, false));
  return done(host_attributes(st.st_mode));
}

DosResult Dos::set_attributes(const char* path, uint8_t attributes) {
  if (is_device(path)) return fail(dos_code::kFileNotFound);
  DosPath p;
  DosResult r = resolve(path, p, false);
  if (!r.ok()) return r;
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0) return fail(host_error(errno, true));
  if (attributes & (kAttrVolume | kAttrDirectory)) return fail(dos_code::kAccessDenied);
  mode_t mode = st.st_mode & 07777;
  if (attributes & kAttrReadOnly) {
    mode &= mode_t(~0222);
  } else {
    // Group write returns only where the group can read, and others never gain it: 0444 becomes
    // 0664, 0400 becomes 0600.
    mode |= S_IWUSR | ((mode & 0040) ? S_IWGRP : 0);
  }
  if (::chmod(p.host.c_str(), mode) != 0) return fail(host_error(errno, true));
  return done();
}

// Drive 0 means the current one and 1 means A. The text has no drive letter or leading backslash,
// so the root gives an empty string.
DosResult Dos::current_dir(uint8_t drive, char out[64]) {
  int d = drive == 0 ? current_drive_ : drive - 1;
  if (d >= kDrives || drives_[d].root.empty()) return fail(dos_code::kInvalidDrive);
  std::string text;
  for (const std::string& c : drives_[d].cwd) {
    if (!text.empty()) text += '\\';
    for (char ch : c) text += (ch >= 'a' && ch <= 'z') ? char(ch - 32) : ch;
  }
  // Cutting at 63 leaves room in out for the terminating zero, which the copy below includes.
  text.resize(std::min<size_t>(text.size(), 63));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return done();
}

DosResult Dos::rename(const char* from, const char* to) {
  // A device is no file to rename, and its name is never free to take.
  if (is_device(from)) return fail(dos_code::kFileNotFound);
  if (is_device(to)) return fail(dos_code::kAccessDenied);
  DosPath a, b;
  DosResult r = resolve(from, a, false);
  if (!r.ok()) return r;
  r = resolve(to, b, true);
  if (!r.ok()) return r.error == dos_code::kFileNotFound ? fail(dos_code::kPathNotFound) : r;
  if (a.drive != b.drive) return fail(0x11);  // not the same device
  // Host rename can silently replace an existing target, so that case must be refused before the
  // call.
  if (b.exists || a.components.empty() || b.components.empty()) return fail(dos_code::kAccessDenied);
  if (::rename(a.host.c_str(), b.host.c_str()) != 0) return fail(host_error(errno, true));
  return done();
}

}  // namespace zrk
