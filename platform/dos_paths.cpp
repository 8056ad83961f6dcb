/*
 * Turns DOS paths into host paths below a drive's root and compares file names in 8.3 form.
 * resolve_dos_path starts from the root or the drive's current directory and walks the path one
 * component at a time: each name is checked and cut to 8.3, then looked up in the host folder
 * without regard to case. Every host path it hands back has itself, or its folder for a pattern or
 * new name, checked with links resolved to lie inside the root. The FCB helpers give patterns and
 * names the same fixed 11-character layout so that they can be matched position by position. No
 * state is kept between calls, so the host folders are read afresh each time.
 */
#include "platform/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zrk {

namespace {

// Control characters and the space are refused; bytes from 80h up pass, which is why the parameter
// is unsigned.
bool dos_name_char(unsigned char c) {
  if (c < 0x21) return false;
  return std::strchr("\"*+,/:;<=>?[\\]|.", c) == nullptr;
}

// Only ASCII letters are folded, whatever the host locale; other bytes must match exactly.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Appends the part of s (n bytes) to out, cut to limit characters.
bool append_part(const char* s, size_t n, size_t limit, bool wildcards, std::string& out) {
  // Characters beyond the limit are dropped but still checked, so a bad one refuses the name
  // wherever it stands.
  size_t taken = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool wild = wildcards && (c == '?' || c == '*');
    if (!wild && !dos_name_char(c)) return false;
    if (taken < limit) {
      out += upper(char(c));
      ++taken;
    }
  }
  return true;
}

std::string real_path(const std::string& p) {
  char buf[PATH_MAX];
  // realpath resolves links and needs the path to exist; a failure becomes an empty string, which
  // host_path_inside treats as outside.
  if (::realpath(p.c_str(), buf) == nullptr) return std::string();
  return buf;
}

}  // namespace

// Gives the upper-case 8.3 form: "longfilename.text" becomes "LONGFILE.TEX". On false, out may
// hold part of a name.
bool dos_component(const char* s, size_t n, bool wildcards, std::string& out) {
  out.clear();
  while (n > 0 && s[n - 1] == '.') --n;  // "NAME." is NAME without an extension
  if (n == 0) return false;
  const char* dot = static_cast<const char*>(std::memchr(s, '.', n));
  size_t name_len = dot ? size_t(dot - s) : n;
  if (name_len == 0) return false;
  if (!append_part(s, name_len, 8, wildcards, out)) return false;
  if (dot) {
    size_t ext_len = n - name_len - 1;
    // A second dot refuses the name, as in "A.B.C".
    if (std::memchr(dot + 1, '.', ext_len)) return false;
    out += '.';
    if (!append_part(dot + 1, ext_len, 3, wildcards, out)) return false;
  }
  return true;
}

void fcb_form(const std::string& name83, FcbName out) {
  std::memset(out, ' ', 11);
  size_t dot = name83.find('.');
  std::string name = name83.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : name83.substr(dot + 1);
  auto fill = [](const std::string& part, char* field, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) field[j] = '?';
        return;
      }
      field[i] = part[i];
    }
  };
  fill(name, out, 8);
  fill(ext, out + 8, 3);
}

bool host_entry_dos_name(const std::string& host_name, std::string& out) {
  if (host_name.empty() || host_name[0] == '.') return false;
  std::string converted;
  if (!dos_component(host_name.data(), host_name.size(), false, converted)) return false;
  // The entry must be its own 8.3 name: no cutting, no dropped dot.
  if (converted.size() != host_name.size()) return false;
  for (size_t i = 0; i < converted.size(); ++i) {
    if (converted[i] != upper(host_name[i])) return false;
  }
  out = converted;
  return true;
}

bool fcb_match(const FcbName pattern, const FcbName name) {
  for (int i = 0; i < 11; ++i) {
    // A question mark also matches the padding blanks, so "*.TXT" finds names shorter than eight
    // characters.
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

size_t seen_spelling(const std::string& root, const std::string& dir,
                     const std::vector<std::string>& spellings) {
  // Picks among host names that differ only in case: the first one inside the drive, or index 0 if
  // none is. A single spelling is returned unchecked, so callers still have to test where it
  // leads.
  if (spellings.size() > 1) {
    for (size_t i = 0; i < spellings.size(); ++i) {
      if (host_path_inside(root, dir + "/" + spellings[i])) return i;
    }
  }
  return 0;
}

std::string find_host_entry(const std::string& root, const std::string& dir,
                            const std::string& name83) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::string();
  std::vector<std::string> spellings;
  std::string dos_name;
  while (dirent* e = ::readdir(d)) {
    if (host_entry_dos_name(e->d_name, dos_name) && dos_name == name83) spellings.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (spellings.empty()) return std::string();
  // readdir gives no fixed order; sorting makes the choice the same each time and the same as in
  // find_scan.
  std::sort(spellings.begin(), spellings.end());
  return spellings[seen_spelling(root, dir, spellings)];
}

std::string host_path_of(const std::string& root, const std::vector<std::string>& components) {
  std::string p = root;
  for (const std::string& c : components) {
    p += '/';
    p += c;
  }
  return p;
}

bool host_path_inside(const std::string& root, const std::string& host) {
  std::string r = real_path(root);
  std::string h = real_path(host);
  if (r.empty() || h.empty()) return false;
  if (h == r) return true;
  // The character after the root must be a slash, or "/dos2" would count as inside "/dos". The
  // root "/" already ends in one and needs its own case.
  return h.size() > r.size() && h.compare(0, r.size(), r) == 0 && (r == "/" || h[r.size()] == '/');
}

// Only the owner's write bit counts: a file with mode 0444 gives 21h, a writable folder 10h.
uint8_t host_attributes(unsigned mode) {
  uint8_t read_only = (mode & S_IWUSR) ? 0 : 0x01;
  return uint8_t((S_ISDIR(mode) ? 0x10 : 0x20) | read_only);
}

// Returns 0 or a DOS error code. A bad component in the middle is "path not found", a bad last one
// mostly "file not found".
uint16_t resolve_dos_path(const DosDrive drives[], int drive_count, int current_drive,
                          const char* path, bool last_may_be_missing, bool wildcards,
                          DosPath& out) {
  constexpr uint16_t kFileNotFound = 2, kPathNotFound = 3, kInvalidDrive = 0x0F;
  out = DosPath();
  int drive = current_drive;
  const char* p = path;
  if (p[0] != 0 && p[1] == ':') {
    char letter = upper(p[0]);
    if (letter < 'A' || letter > 'Z') return kInvalidDrive;
    drive = letter - 'A';
    p += 2;
  }
  if (drive >= drive_count || drives[drive].root.empty()) return kInvalidDrive;
  const DosDrive& d = drives[drive];
  out.drive = drive;
  std::vector<std::string> comps;
  if (*p == '\\' || *p == '/') {
    ++p;
  } else {
    comps = d.cwd;
  }
  // Split into components; the last one may be missing on the host.
  std::vector<std::pair<const char*, size_t>> parts;
  while (*p) {
    const char* start = p;
    while (*p && *p != '\\' && *p != '/') ++p;
    // Empty parts are skipped, so doubled or trailing separators make no difference.
    if (p > start) parts.emplace_back(start, size_t(p - start));
    if (*p) ++p;
  }
  std::string name83;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    auto [s, n] = parts[i];
    if (n == 1 && s[0] == '.') continue;
    if (n == 2 && s[0] == '.' && s[1] == '.') {
      // At the root ".." has nothing to remove and stays there, so it can't climb out of the
      // drive.
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    if (!dos_component(s, n, wildcards && last, name83)) {
      return last ? kFileNotFound : kPathNotFound;
    }
    // The last component stays a pattern and is not looked up; host is the folder to search,
    // without it.
    if (last && wildcards) {
      comps.push_back(name83);
      out.components = comps;
      out.host = host_path_of(d.root, std::vector<std::string>(comps.begin(), comps.end() - 1));
      if (!host_path_inside(d.root, out.host)) return kPathNotFound;
      return 0;
    }
    std::string dir = host_path_of(d.root, comps);
    std::string entry = find_host_entry(d.root, dir, name83);
    if (entry.empty()) {
      if (!last) return kPathNotFound;
      if (!last_may_be_missing) return kFileNotFound;
      // A new name keeps the program's spelling, cut to its 8.3 form.
      std::string spelled;
      size_t k = 0;
      // Walks both spellings together and skips the characters that were cut: "longfilename.txt"
      // with "LONGFILE.TXT" gives "longfile.txt".
      for (size_t j = 0; j < n && k < name83.size(); ++j) {
        if (upper(s[j]) == name83[k]) {
          spelled += s[j];
          ++k;
        }
      }
      comps.push_back(spelled.size() == name83.size() ? spelled : name83);
      out.components = comps;
      out.host = host_path_of(d.root, comps);
      // The new entry can't be resolved because it doesn't exist yet, so its folder is tested
      // instead.
      if (!host_path_inside(d.root, dir)) return kPathNotFound;
      out.exists = false;
      return 0;
    }
    comps.push_back(entry);
    std::string host = host_path_of(d.root, comps);
    // A link that leads out of the drive is reported as if the entry did not exist.
    if (!host_path_inside(d.root, host)) return last ? kFileNotFound : kPathNotFound;
    if (!last) {
      struct stat st;
      if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    }
  }
  out.components = comps;
  out.host = host_path_of(d.root, comps);
  out.exists = true;
  return 0;
}

}  // namespace zrk
