// Bound executables: a copy of the zrk binary with a tokenized program
// appended, then its length (4 bytes, little-endian) and a marker.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zrk {

// The program bound into the running executable, if there is one.
bool find_bound_program(std::vector<uint8_t>& program);

// Writes the running executable with program bound to it at path (made
// executable).
bool write_bound_executable(const std::vector<uint8_t>& program, const std::string& path,
                            std::string& error);

// The folder an installed bound executable's files go in: PREFIX/share/NAME
// beside PREFIX/bin/NAME (NAME its file's own name); "" when there is none.
std::string installed_data_folder();

}  // namespace zrk
