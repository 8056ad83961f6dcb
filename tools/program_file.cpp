/*
 * Loads programs from host files or standard input, and writes result files. read_program reads
 * all the bytes before it decides on their form: a name ending in .bas goes straight to the
 * listing tokenizer, while other files are tried as a program store first and as a listing second.
 * Failures come back as false, with a message in the caller's string.
 */
#include "tools/program_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/program.h"
#include "prompt/listing.h"

namespace zrk {

namespace {

// Only ASCII capitals are folded, so "GAME.BAS" and "game.Bas" both count as listings.
bool has_listing_extension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == ".bas";
}

// Text that begins with a digit, a space, a line break or a byte order
// mark. Program stores hold zero bytes (line numbers below 256, the end
// marker); listings do not.
bool looks_like_listing(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return true;
  if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) return false;
  const uint8_t c = bytes[0];
  return (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xEF;
}

}  // namespace

std::string file_display_name(const std::string& path) {
  return path == kStdinPath ? "stdin" : path;
}

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const bool from_stdin = path == kStdinPath;
  std::FILE* f = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot read " + file_display_name(path) + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  // errno is saved before fclose, which may change it.
  const int reason = std::ferror(f) ? errno : 0;
  if (!from_stdin) std::fclose(f);
  if (reason != 0) error = "cannot read " + file_display_name(path) + ": " + std::strerror(reason);
  return reason == 0;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  int reason = f ? 0 : errno;
  if (f && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) reason = errno;
  // fclose writes out what is still buffered, so a full disk may show up only here. An earlier
  // reason is kept.
  if (f && std::fclose(f) != 0 && reason == 0) reason = errno;
  if (reason != 0) error = "cannot write " + path + ": " + std::strerror(reason);
  return reason == 0;
}

bool as_tokenized_program(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& program) {
  if (bytes.empty() || bytes.size() > 0x10000) return false;
  // The image is zero-filled, so whatever is read after the file's own bytes is zero.
  std::vector<uint8_t> ws(0x10000 + 3, 0);
  std::copy(bytes.begin(), bytes.end(), ws.begin());
  MemoryWatch scratch;  // the copy is read, never decoded
  const uint16_t top = program_end(Workspace(ws.data(), scratch), 0);
  // The file must end at the end marker: its zero byte, or all three bytes.
  if (top == 0 || (bytes.size() != top && bytes.size() != size_t(top) - 2)) return false;
  // For a program with no lines top is 3: the file may be 00 FF FF or the single byte 00, and both
  // come out as 00 FF FF.
  if (bytes.size() == top && (bytes[top - 2] != 0xFF || bytes[top - 1] != 0xFF)) return false;
  program.assign(ws.begin(), ws.begin() + top);
  program[top - 2] = 0xFF;
  program[top - 1] = 0xFF;
  return true;
}

bool read_program(const std::string& path, std::vector<uint8_t>& program, std::string& error,
                  bool as_is_when_malformed) {
  std::vector<uint8_t> bytes;
  if (!read_file(path, bytes, error)) return false;
  const bool listing = has_listing_extension(path);
  if (!listing && as_tokenized_program(bytes, program)) return true;
  ListingResult r =
      tokenize_listing(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // A .bas name, or bytes that open like text and hold no zero byte, keep the listing error even
  // when the caller allows malformed files.
  if (!r.error.empty() && !listing && as_is_when_malformed && !looks_like_listing(bytes)) {
    program = bytes;
    return true;
  }
  if (!r.error.empty()) {
    error = file_display_name(path) +
            (listing ? ": " : ": not a tokenized program; as a listing, ") + r.error;
    return false;
  }
  program = std::move(r.program);
  return true;
}

}  // namespace zrk
