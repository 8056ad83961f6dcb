// The DOS path resolver and every naming service on arbitrary names (up
// to three, separated by zero bytes): nothing resolves or is made outside
// the drive folder.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_run.h"
#include "platform/dos.h"
#include "platform/pc.h"

namespace {

// The path, or for a name still to be made its folder, lies in the drive.
void check_inside(const std::string& root, const zrk::DosPath& p, bool wildcards) {
  const std::string folder =
      p.exists || wildcards ? p.host : p.host.substr(0, p.host.rfind('/'));
  if (p.host.compare(0, root.size(), root) != 0 || !zrk::host_path_inside(root, folder)) {
    std::fprintf(stderr, "resolved outside the drive: %s\n", p.host.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  std::vector<std::string> names(1);
  for (size_t i = 0; i < size && names.size() <= 3; ++i) {
    if (data[i] == 0) names.emplace_back();
    else names.back() += char(data[i]);
  }
  while (names.size() < 3) names.push_back(names.back());
  fuzz::reset_scratch_drive();
  auto pc = std::make_unique<PC>();
  Dos& dos = pc->dos;
  const std::string& root = fuzz::scratch_drive();
  if (!dos.set_drive(root)) std::abort();
  DosDrive drives[Dos::kDrives];
  drives[2].root = dos.drive_root(2);
  for (const std::string& name : names) {
    for (bool wild : {false, true}) {
      DosPath p;
      if (resolve_dos_path(drives, Dos::kDrives, 2, name.c_str(), true, wild, p) == 0) {
        check_inside(drives[2].root, p, wild);
      }
    }
  }
  const char* a = names[0].c_str();
  const char* b = names[1].c_str();
  const char* c = names[2].c_str();
  DosResult r = dos.create(a, 0);
  if (r.ok()) {
    dos.write(uint16_t(r.value), reinterpret_cast<const uint8_t*>("x"), 1);
    dos.close(uint16_t(r.value));
  }
  dos.make_dir(b);
  dos.change_dir(b);
  dos.rename(a, c);
  dos.set_attributes(c, 0x21);
  dos.get_attributes(a);
  r = dos.open(c, 0x22);
  if (r.ok()) dos.close(uint16_t(r.value));
  dos.set_dta(0x5000);
  int listed = 0;
  for (DosResult f = dos.find_first(b, 0x31); f.ok() && listed < 1000; f = dos.find_next()) ++listed;
  char cwd[64];
  dos.current_dir(0, cwd);
  dos.remove(c);
  dos.change_dir("\\");
  dos.remove_dir(b);
  return 0;
}
