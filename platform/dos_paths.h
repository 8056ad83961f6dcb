// DOS path names over a host folder: drives, 8.3 names matched without
// regard to case, "\" folders, ".." that stops at the drive's root, and the
// FCB-style wildcard patterns of find first/next.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zrk {

// A DOS drive: the host folder that is its root and the current directory
// as host-spelled components below it.
struct DosDrive {
  std::string root;  // absolute host path, no trailing "/"; empty: no such drive
  std::vector<std::string> cwd;
};

// A resolved DOS path: the drive, the components below the root (existing
// ones in their host spelling) and the host path they make.
struct DosPath {
  int drive = 0;
  std::vector<std::string> components;
  std::string host;
  bool exists = false;  // the last component exists on the host
};

// The 11-character blank-padded form of an 8.3 name ("FOO     BAR"), in
// upper case; a pattern keeps "?" and has "*" expanded to "?" fill.
using FcbName = char[11];

// Turns one DOS path component (n bytes at s) into its 8.3 form: name part
// cut to 8 and extension to 3 as DOS does, a trailing "." dropped, letters
// in upper case. With wildcards allowed "?" and "*" are kept. Returns false
// for a name DOS could not hold (bad characters, a second ".", empty).
bool dos_component(const char* s, size_t n, bool wildcards, std::string& out);

// The FCB form of an 8.3 name or pattern in dos_component's form.
void fcb_form(const std::string& name83, FcbName out);

// The DOS name a host directory entry shows, when it has one: an 8.3 name
// of characters DOS accepts, in upper case. Returns false otherwise.
bool host_entry_dos_name(const std::string& host_name, std::string& out);

// A "?" in the pattern matches any character, a blank included.
bool fcb_match(const FcbName pattern, const FcbName name);

// Host names in dir that differ only in case show as one DOS name. Of
// such names, in byte order, the one DOS sees: the first that leads inside
// the drive's root, else the first.
size_t seen_spelling(const std::string& root, const std::string& dir,
                     const std::vector<std::string>& spellings);

// The host entry in folder dir of the drive at root whose DOS name is
// name83, in its host spelling (as seen_spelling picks); empty when there
// is none.
std::string find_host_entry(const std::string& root, const std::string& dir,
                            const std::string& name83);

// Resolves a DOS path against the drives. drive_of_path gives the drive
// (0 = A) or current. The last component may be missing from the host when
// last_may_be_missing (it is then spelled as given, in its 8.3 form but
// with its own case); folders before it must exist. With wildcards the last
// component is kept as an unresolved pattern. Nothing resolves outside the
// drive's root: ".." at the root stays there and symbolic links that lead
// out are not followed. Returns 0 or a DOS error code.
uint16_t resolve_dos_path(const DosDrive drives[], int drive_count, int current_drive,
                          const char* path, bool last_may_be_missing, bool wildcards,
                          DosPath& out);

// The host path of components under root.
std::string host_path_of(const std::string& root, const std::vector<std::string>& components);

// The DOS attributes of a host entry of the given st_mode: 10h a
// directory, 20h a file, 01h when the owner may not write it.
uint8_t host_attributes(unsigned mode);

// True when the host path lies inside root after following links.
bool host_path_inside(const std::string& root, const std::string& host);

}  // namespace zrk
