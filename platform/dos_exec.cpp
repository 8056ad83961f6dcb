// The command processor: a command line run by the host shell in the
// current directory of the current drive.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"

namespace zrk {

DosResult Dos::run_command(const char* text, DosOutputSink sink, void* context) {
  const DosDrive& drive = drives_[current_drive_];
  if (drive.root.empty()) return DosResult{dos_code::kInvalidDrive, 0};
  if (!command_processor_) return DosResult{dos_code::kFileNotFound, 0};
  std::string folder = host_path_of(drive.root, drive.cwd);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return DosResult{dos_code::kFileNotFound, 0};
  // The child reports a failure to start the shell here; a started shell
  // closes it unwritten.
  int started[2];
  if (::pipe2(started, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return DosResult{dos_code::kFileNotFound, 0};
  }
  pid_t child = ::fork();
  if (child < 0) {
    for (int fd : {out[0], out[1], started[0], started[1]}) ::close(fd);
    return DosResult{dos_code::kFileNotFound, 0};
  }
  if (child == 0) {
    int null_in = ::open("/dev/null", O_RDONLY);
    if (null_in >= 0) ::dup2(null_in, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    uint8_t failure = uint8_t(dos_code::kPathNotFound);
    if (::chdir(folder.c_str()) == 0) {
      ::execl("/bin/sh", "sh", "-c", text, static_cast<char*>(nullptr));
      failure = uint8_t(dos_code::kFileNotFound);
    }
    (void)!::write(started[1], &failure, 1);
    ::_exit(127);
  }
  ::close(started[1]);
  ::close(out[1]);
  // Host lines end in LF; the screen needs CR LF.
  uint8_t buffer[512];
  uint8_t previous = 0;
  for (;;) {
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n' && previous != '\r') sink(context, '\r');
      sink(context, buffer[i]);
      previous = buffer[i];
    }
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  uint8_t failure = 0;
  ssize_t got;
  while ((got = ::read(started[0], &failure, 1)) < 0 && errno == EINTR) {
  }
  ::close(started[0]);
  return DosResult{got == 1 ? uint16_t(failure) : uint16_t(0), 0};
}

}  // namespace zrk
