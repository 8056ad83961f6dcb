// Find first/next: FCB-style patterns over a host folder, the search state
// in the disk transfer area.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/dos.h"
#include "platform/pc.h"

namespace zrk {

namespace {

constexpr uint8_t kAttrDirectory = 0x10;

// DOS packed time and date of a host modification time.
void dos_time_date(time_t t, uint16_t& time_word, uint16_t& date_word) {
  struct tm tm_local;
  localtime_r(&t, &tm_local);
  int year = std::clamp(tm_local.tm_year + 1900, 1980, 2107);
  time_word = uint16_t(tm_local.tm_hour << 11 | tm_local.tm_min << 5 | tm_local.tm_sec / 2);
  date_word = uint16_t((year - 1980) << 9 | (tm_local.tm_mon + 1) << 5 | tm_local.tm_mday);
}

}  // namespace

// Search state in the DTA's first 21 bytes: 0 drive, 1-11 the pattern,
// 12 the attribute mask, 13-14 the next entry index, 15-16 the folder slot.
DosResult Dos::find_first(const char* pattern, uint8_t attributes) {
  DosPath p;
  uint16_t e = resolve_dos_path(drives_, kDrives, current_drive_, pattern, false, true, p);
  if (e) return DosResult{e == dos_code::kFileNotFound ? dos_code::kNoMoreFiles : e, 0};
  if (p.components.empty()) return DosResult{dos_code::kNoMoreFiles, 0};
  struct stat st;
  if (::stat(p.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosResult{dos_code::kPathNotFound, 0};
  // The folder is kept by slot; searches in the same folder share one.
  std::string folder = p.host + (p.components.size() > 1 ? "" : "/");
  auto it = std::find_if(find_dirs_.begin(), find_dirs_.end(),
                         [&](const FindFolder& f) { return f.folder == folder; });
  uint16_t slot = uint16_t(it - find_dirs_.begin());
  if (it == find_dirs_.end()) find_dirs_.push_back(FindFolder{folder, drives_[p.drive].root});
  FcbName fcb;
  fcb_form(p.components.back(), fcb);
  pc_.write8(dta_, uint8_t(p.drive));
  for (int i = 0; i < 11; ++i) pc_.write8(dta_ + 1 + i, uint8_t(fcb[i]));
  pc_.write8(dta_ + 12, attributes);
  return find_scan(slot, fcb, attributes, 0);
}

DosResult Dos::find_next() {
  FcbName fcb;
  for (int i = 0; i < 11; ++i) fcb[i] = char(pc_.read8(dta_ + 1 + i));
  uint8_t attributes = pc_.read8(dta_ + 12);
  uint16_t index = pc_.read16(dta_ + 13);
  uint16_t slot = pc_.read16(dta_ + 15);
  if (slot >= find_dirs_.size()) return DosResult{dos_code::kNoMoreFiles, 0};
  return find_scan(slot, fcb, attributes, index);
}

DosResult Dos::find_scan(uint16_t slot, const FcbName pattern, uint8_t attributes, uint16_t index) {
  std::string folder = find_dirs_[slot].folder;
  const std::string& drive_root = find_dirs_[slot].root;
  bool root = !folder.empty() && folder.back() == '/';
  if (root) folder.pop_back();
  // Entries in a fixed order: "." and ".." first below the root, then by name.
  std::vector<std::pair<std::string, std::string>> entries;  // DOS name, host name
  if (!root) {
    entries.emplace_back(".", ".");
    entries.emplace_back("..", "..");
  }
  if (DIR* d = ::opendir(folder.c_str())) {
    std::string dos_name;
    std::vector<std::pair<std::string, std::string>> named;
    while (dirent* e = ::readdir(d)) {
      if (host_entry_dos_name(e->d_name, dos_name)) named.emplace_back(dos_name, e->d_name);
    }
    ::closedir(d);
    std::sort(named.begin(), named.end());
    // One entry per DOS name: the host spelling that opening would find.
    std::vector<std::string> spellings;
    for (size_t i = 0; i < named.size();) {
      size_t end = i;
      spellings.clear();
      for (; end < named.size() && named[end].first == named[i].first; ++end) spellings.push_back(named[end].second);
      entries.push_back(named[i + seen_spelling(drive_root, folder, spellings)]);
      i = end;
    }
  }
  for (size_t i = index; i < entries.size(); ++i) {
    const auto& [dos_name, host_name] = entries[i];
    FcbName name;
    if (dos_name[0] == '.') {
      std::memset(name, ' ', 11);
      std::memcpy(name, dos_name.data(), dos_name.size());
    } else {
      fcb_form(dos_name, name);
    }
    if (!fcb_match(pattern, name)) continue;
    std::string entry = folder + "/" + host_name;
    struct stat st;
    if (::lstat(entry.c_str(), &st) != 0) continue;
    // A link is listed only when it leads to something inside the drive.
    if (S_ISLNK(st.st_mode) && !host_path_inside(drive_root, entry)) continue;
    if (::stat(entry.c_str(), &st) != 0) continue;
    uint8_t attr = host_attributes(st.st_mode);
    if ((attr & kAttrDirectory) && !(attributes & kAttrDirectory)) continue;
    pc_.write16(dta_ + 13, uint16_t(i + 1));
    pc_.write16(dta_ + 15, slot);
    uint16_t time_word, date_word;
    dos_time_date(st.st_mtime, time_word, date_word);
    pc_.write8(dta_ + 0x15, attr);
    pc_.write16(dta_ + 0x16, time_word);
    pc_.write16(dta_ + 0x18, date_word);
    uint32_t size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<off_t>(st.st_size, UINT32_MAX));
    pc_.write16(dta_ + 0x1A, uint16_t(size));
    pc_.write16(dta_ + 0x1C, uint16_t(size >> 16));
    for (size_t k = 0; k < 13; ++k) {
      pc_.write8(dta_ + 0x1E + uint32_t(k), k < dos_name.size() ? uint8_t(dos_name[k]) : 0);
    }
    return DosResult{};
  }
  pc_.write16(dta_ + 13, uint16_t(entries.size()));
  return DosResult{dos_code::kNoMoreFiles, 0};
}

}  // namespace zrk
