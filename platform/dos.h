// DOS services over host folders: drives, paths, handles, files, directories,
// find first/next and the command processor. The run-time calls these as C++
// functions; 8086 code reaches the same functions through int21().
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/cpu.h"
#include "platform/dos_paths.h"

namespace zrk {

class PC;

// DOS error codes returned by the services.
namespace dos_code {
constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kPathNotFound = 0x03;
constexpr uint16_t kTooManyOpenFiles = 0x04;
constexpr uint16_t kAccessDenied = 0x05;
constexpr uint16_t kInvalidHandle = 0x06;
constexpr uint16_t kInvalidFunction = 0x01;
constexpr uint16_t kInvalidAccess = 0x0C;
constexpr uint16_t kInvalidDrive = 0x0F;
constexpr uint16_t kNoMoreFiles = 0x12;
constexpr uint16_t kSeekError = 0x19;
}  // namespace dos_code

// Critical-error codes (the low byte of DI at INT 24h).
namespace critical_code {
constexpr uint8_t kWriteProtect = 0x00;
constexpr uint8_t kWriteFault = 0x0A;
constexpr uint8_t kReadFault = 0x0B;
constexpr uint8_t kGeneralFailure = 0x0C;
}  // namespace critical_code

// Result of a DOS call: error 0 is success (carry clear), value is AX or
// the 32-bit position DX:AX.
struct DosResult {
  uint16_t error = 0;
  uint32_t value = 0;
  bool ok() const { return error == 0; }
};

// Receives the output of a command run by the command processor.
using DosOutputSink = void (*)(void* context, uint8_t c);
// An INT 21h function provided elsewhere (console, clock): reads and sets
// the caller's registers in pc.cpu.regs.
using DosFunction = void (*)(PC& pc);

class Dos {
 public:
  static constexpr int kMaxHandles = 20;  // FILES=20
  static constexpr int kFirstFileHandle = 5;  // 0-4 are the standard devices
  static constexpr int kDrives = 26;

  explicit Dos(PC& pc);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Maps DOS drive C: (or another drive, 0 = A) onto a host folder, with
  // the root as its current directory; drive C: becomes the current drive.
  // Returns false when the folder does not exist.
  bool set_drive(const std::string& host_folder, int drive = 2);
  const std::string& drive_root(int drive) const { return drives_[drive].root; }

  // Where the standard devices go: handle 1 (standard output, default the
  // host stdout), handle 4 (the printer; nothing when unset).
  void set_console_output(std::FILE* f) { console_ = f; }
  void set_printer(std::FILE* f) { printer_ = f; }
  std::FILE* printer() const { return printer_; }

  // 0Dh, 0Eh, 19h: disk reset, select drive (returns the number of drives),
  // current drive (0 = A).
  void disk_reset();
  uint8_t select_drive(uint8_t drive);
  uint8_t current_drive() const { return current_drive_; }

  // 3Ch create, 3Dh open (a device name such as PRN or NUL, in any folder
  // and with any extension, opens that device), 3Eh close, 3Fh read, 40h write (count 0
  // truncates), 42h seek (method 0 start, 1 current, 2 end), 44h/06h input
  // status (0 at the end, FFh otherwise).
  DosResult create(const char* path, uint8_t attributes);
  DosResult open(const char* path, uint8_t access);
  DosResult close(uint16_t handle);
  DosResult read(uint16_t handle, uint8_t* buffer, uint16_t count);
  DosResult write(uint16_t handle, const uint8_t* buffer, uint16_t count);
  DosResult seek(uint16_t handle, uint8_t method, int32_t offset);
  DosResult input_status(uint16_t handle);
  bool is_open(uint16_t handle) const;

  // 39h, 3Ah, 3Bh, 41h, 43h, 47h, 56h. Attributes: 01h read-only (the
  // host's write permission), 10h directory, 20h archive. A device name is
  // no file or folder: deleting, renaming it or reading its attributes is
  // "file not found", changing to or removing it "path not found", and
  // making a folder or renaming a file to it "access denied" (the name is
  // taken), so no host entry hides behind a device or is lost through one.
  DosResult make_dir(const char* path);
  DosResult remove_dir(const char* path);
  DosResult change_dir(const char* path);
  DosResult remove(const char* path);
  DosResult get_attributes(const char* path);
  DosResult set_attributes(const char* path, uint8_t attributes);
  // The current directory of drive (0 = current, 1 = A) without drive and
  // leading backslash, zero-terminated into out[64].
  DosResult current_dir(uint8_t drive, char out[64]);
  DosResult rename(const char* from, const char* to);

  // 1Ah, 4Eh, 4Fh: the disk transfer area is a linear address in PC memory;
  // a match puts its attribute at 15h, time 16h, date 18h, size 1Ah and
  // the name at 1Eh.
  void set_dta(uint32_t linear) { dta_ = linear & 0xFFFFF; }
  uint32_t dta() const { return dta_; }
  DosResult find_first(const char* pattern, uint8_t attributes);
  DosResult find_next();

  // 4B00h for the command processor: runs text with the host shell in the
  // current directory of the current drive, standard input empty, standard
  // output and error to sink. Fails with "file not found" when no shell
  // can be started, or when the command processor is turned off.
  DosResult run_command(const char* text, DosOutputSink sink, void* context);
  void set_command_processor(bool enabled) { command_processor_ = enabled; }

  // INT 21h from 8086 code: dispatches on AH to a registered function or to
  // the file services above; unknown functions return error 1.
  void register_function(uint8_t ah, DosFunction f) { functions_[ah] = f; }
  void int21(Registers& r);
  // What 4Ch (terminate) from 8086 code does: the run-time's exit path.
  void set_terminate(std::function<void()> f) { terminate_ = std::move(f); }
  // Where the output of a command run by 8086 code through 4B00h goes.
  void set_screen_output(DosOutputSink sink, void* context) {
    screen_sink_ = sink;
    screen_context_ = context;
  }

  // The critical-error status word as the INT 24h handler records it: low
  // byte the critical code, high byte the AH of the interrupt with bit 3 as
  // the pending mark. take_critical_status reads and clears it.
  void critical_error(uint8_t code, bool character_device, bool writing);
  uint16_t take_critical_status();
  uint16_t critical_status() const { return critical_status_; }

 private:
  enum class HandleKind : uint8_t { Closed, Input, Output, Error, Aux, Printer, File };
  struct Handle {
    HandleKind kind = HandleKind::Closed;
    int fd = -1;
    uint8_t access = 0;  // 0 read, 1 write, 2 read/write
  };

  Handle* handle_at(uint16_t handle);
  int free_handle() const;
  // errno after a failed host call, as a DOS code; I/O faults also record
  // a critical error.
  uint16_t host_error(int err, bool writing);
  DosResult resolve(const char* path, DosPath& out, bool last_may_be_missing);
  DosResult find_scan(uint16_t slot, const FcbName pattern, uint8_t attributes, uint16_t index);
  DosResult open_host(const std::string& host, int flags, uint8_t access);
  DosResult open_device(const char* path);

  PC& pc_;
  DosDrive drives_[kDrives];
  uint8_t current_drive_ = 2;
  Handle handles_[kMaxHandles];
  std::FILE* console_ = nullptr;
  std::FILE* printer_ = nullptr;
  uint32_t dta_ = 0;
  uint16_t critical_status_ = 0;
  struct FindFolder {
    std::string folder;  // host folder searched ("/" ends a drive's root)
    std::string root;    // the drive's root, which listed entries must lie in
  };
  std::vector<FindFolder> find_dirs_;  // by slot
  DosFunction functions_[256] = {};
  std::function<void()> terminate_;
  DosOutputSink screen_sink_ = nullptr;
  bool command_processor_ = true;
  void* screen_context_ = nullptr;
};

}  // namespace zrk
