/*
 * Appends a program to a copy of the running executable and finds it again by reading backwards
 * from the end of the file. Writing first strips a program that is already bound, using the same
 * search, then adds the new program, its length and the marker. The running binary is reached
 * through /proc/self/exe, which also yields the data folder's path.
 */
#include "tools/bound_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tools/program_file.h"

namespace zrk {

namespace {

constexpr char kMarker[8] = {'Z', 'R', 'K', 'B', 'O', 'U', 'N', 'D'};
constexpr size_t kTrailer = 4 + sizeof kMarker;
const char* const kSelf = "/proc/self/exe";

// The executable without any program already bound to it.
bool read_runtime(std::vector<uint8_t>& image, std::string& error) {
  if (!read_file(kSelf, image, error)) return false;
  std::vector<uint8_t> bound;
  // A 500-byte program takes 512 bytes off the image, trailer included; without this cut, binding
  // again would pile up programs.
  if (find_bound_program(bound)) image.resize(image.size() - bound.size() - kTrailer);
  return true;
}

}  // namespace

bool find_bound_program(std::vector<uint8_t>& program) {
  std::FILE* f = std::fopen(kSelf, "rb");
  if (!f) return false;
  uint8_t trailer[kTrailer];
  bool found = false;
  if (std::fseek(f, -long(kTrailer), SEEK_END) == 0 &&
      std::fread(trailer, 1, kTrailer, f) == kTrailer &&
      std::memcmp(trailer + 4, kMarker, sizeof kMarker) == 0) {
    // The top byte is widened before its shift, since 0x80 or more shifted by 24 does not fit a
    // signed int.
    const uint32_t length = uint32_t(trailer[0] | trailer[1] << 8 | trailer[2] << 16 |
                                     uint32_t(trailer[3]) << 24);
    // The length is checked before it sizes the buffer, so a huge value allocates nothing.
    if (length <= 0x10000) program.resize(length);
    found = length <= 0x10000 && std::fseek(f, -long(kTrailer + length), SEEK_END) == 0 &&
            std::fread(program.data(), 1, length, f) == length;
  }
  std::fclose(f);
  return found;
}

std::string installed_data_folder() {
  char buf[4096];
  const ssize_t n = readlink(kSelf, buf, sizeof buf - 1);
  if (n <= 0) return "";
  // readlink adds no terminating zero, so the count sets the string's length.
  const std::string self(buf, size_t(n));
  const size_t slash = self.rfind('/');
  if (slash == std::string::npos) return "";
  // For example, /usr/bin/game gives /usr/bin/../share/game.
  const std::string folder = self.substr(0, slash) + "/../share/" + self.substr(slash + 1);
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : "";
}

bool write_bound_executable(const std::vector<uint8_t>& program, const std::string& path,
                            std::string& error) {
  std::vector<uint8_t> image;
  if (!read_runtime(image, error)) return false;
  image.insert(image.end(), program.begin(), program.end());
  const uint32_t n = uint32_t(program.size());
  image.insert(image.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
  image.insert(image.end(), kMarker, kMarker + sizeof kMarker);
  if (!write_file(path, image, error)) return false;
  // If this fails, the written file stays at path.
  if (chmod(path.c_str(), 0755) != 0) {
    error = "cannot make " + path + " executable";
    return false;
  }
  return true;
}

}  // namespace zrk
