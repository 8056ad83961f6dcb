// Reading a program from a host file: a listing, or the program-store
// bytes of a tokenized file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zrk {

// The path that stands for standard input.
constexpr const char* kStdinPath = "-";

// How messages name the file at path ("stdin" for kStdinPath).
std::string file_display_name(const std::string& path);

// Errors name the file and give the system's reason.
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// A file named *.bas, or one that is not a well-formed program store, is
// read as a listing; otherwise as tokenized lines (a final single &00 gets
// its &FF &FF). error names the file and, for a listing, the line.
// as_is_when_malformed: a file that is neither (and does not begin like a
// listing) is taken byte for byte, so that the run-time's own check of the
// store ("Bad program") judges it.
bool read_program(const std::string& path, std::vector<uint8_t>& program, std::string& error,
                  bool as_is_when_malformed = false);

// A tokenized file: the lines and the complete end marker, or false.
bool as_tokenized_program(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& program);

}  // namespace zrk
