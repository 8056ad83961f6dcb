/*
 * Runs a fuzz input as a program on a newly built PC whose drive is a temporary folder shared by
 * the whole process. A listing is tokenized into an image, the image is copied to the default page
 * and started, and a budget of statements and one of machine-code slices bound the run. Files
 * outlive a run, so a target that needs an empty drive calls reset_scratch_drive first; that call
 * also checks whether an earlier run changed anything beside the drive.
 */
#include "fuzz/fuzz_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "prompt/listing.h"
#include "system/install.h"
#include "system/startup.h"
#include "tools/program_prefix.h"

namespace zrk::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutsideText = "outside the drive";
// Bytes that must stay free between the end of the image and the top of the 64K workspace.
constexpr uint32_t kWorkspaceReserve = 0x400;
constexpr uint16_t kConventionalEnd = 0xA000;

// Owns the temporary tree. The destructor runs at normal exit only, so a process that aborts
// leaves its folder behind.
struct Scratch {
  std::string base, drive, outside;
  Scratch() {
    char tmpl[] = "/tmp/zrk-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    base = tmpl;
    drive = base + "/drive";
    outside = base + "/outside";
    fs::create_directories(drive);
    fs::create_directories(outside);
    std::ofstream(outside + "/KEEP.ZRK") << kOutsideText;
    make_links();
  }
  ~Scratch() {
    std::error_code ec;
    // The owner's rights come back first: without them on the drive folder, remove_all could not
    // delete its entries.
    fs::permissions(drive, fs::perms::owner_all, ec);
    fs::remove_all(base, ec);
  }
  void make_links() const {
    std::error_code ec;
    // Errors are ignored because a link that is still there makes the call fail without effect,
    // while a deleted one is made anew.
    fs::create_directory_symlink("../outside", drive + "/OUT", ec);
    fs::create_symlink("../outside/KEEP.ZRK", drive + "/LEAK.ZRK", ec);
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

std::FILE* null_output() {
  static std::FILE* f = std::fopen("/dev/null", "wb");
  return f;
}

// Nothing beside the drive may change: the outside folder keeps its one
// file, and the base holds only the two folders.
void check_outside(const Scratch& s) {
  std::ifstream f(s.outside + "/KEEP.ZRK");
  std::string text((std::istreambuf_iterator<char>(f)), {});
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(s.outside)) {
    (void)e;
    ++entries;
  }
  size_t beside = 0;
  for (const auto& e : fs::directory_iterator(s.base)) {
    (void)e;
    ++beside;
  }
  if (text != kOutsideText || entries != 1 || beside != 2) {
    std::fprintf(stderr, "fuzz: a run changed files outside its drive\n");
    std::abort();
  }
}

bool show_runs() {
  static const bool show = std::getenv("ZRK_FUZZ_SHOW") != nullptr;
  return show;
}

}  // namespace

const std::string& scratch_drive() { return scratch().drive; }

void reset_scratch_drive() {
  Scratch& s = scratch();
  check_outside(s);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(s.drive, ec)) {
    const std::string name = e.path().filename().string();
    // Skipped because fs::permissions follows symbolic links and the walk below would open the
    // target of OUT, so both would act on the outside folder.
    if (name == "OUT" || name == "LEAK.ZRK") continue;
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& inner : fs::recursive_directory_iterator(e.path(), ec)) {
      fs::permissions(inner.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(e.path(), ec);
  }
  s.make_links();
}

void put_drive_file(const std::string& name, std::string_view bytes) {
  std::ofstream(scratch().drive + "/" + name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void run_image(const std::vector<uint8_t>& program, uint64_t statements) {
  // An image may be at most 0xFC00 minus the default page in length; a longer one is dropped
  // without a run.
  if (cell::default_page + program.size() + kWorkspaceReserve > 0x10000) return;
  auto pc = std::make_unique<PC>();
  pc->clock.use_manual(915'000'000);
  if (!pc->dos.set_drive(scratch_drive())) std::abort();
  pc->dos.set_command_processor(false);
  pc->dos.set_console_output(null_output());
  pc->keyboard.set_script("", false);
  // To see what an input does: ZRK_FUZZ_SHOW=1 prints the listing and the
  // transcript on stderr.
  if (show_runs()) pc->transcript.set_output(stderr);
  build_program_prefix(pc->program_prefix().bytes(linear(seg::psp, 0), 0x100), kConventionalEnd,
                       "");

  Interp in(*pc);
  install_handlers(in);
  in.statements_left = statements;
  in.ws.write(cell::default_page, program.data(), uint32_t(program.size()));
  // Machine code that runs on past its slices takes the exit path.
  uint32_t slices = 0;
  // The hook found here is called first by the new one, so its work goes on. The new hook holds in
  // and slices by reference, which are valid only until this function returns.
  std::function<void()> hook = pc->cpu.poll_hook();
  pc->cpu.set_poll_hook([&in, &slices, hook] {
    if (hook) hook();
    // The count is not reset between calls into machine code: with a limit of 4, the fifth slice
    // of the whole run ends it.
    if (in.pc.cpu.running() && ++slices > kMachineCodeSlices) exit_to_dos(in);
  });
  try {
    start_program(in);
  } catch (const BasicError& e) {
    std::fprintf(stderr, "fuzz: error %d escaped the statement loop\n", e.number);
    std::abort();
  } catch (const Unwind&) {  // the exit path ran, or input ran out
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz: host failure: %s\n", e.what());
    std::abort();
  }
  pc->transcript.flush();
}

// True means that the listing was tokenized; an image that run_image drops for its size still
// gives true.
bool run_listing(std::string_view listing, uint64_t statements) {
  if (show_runs()) std::fprintf(stderr, "%.*s", int(listing.size()), listing.data());
  ListingResult r = tokenize_listing(listing);
  if (!r.error.empty()) {
    if (show_runs()) std::fprintf(stderr, "listing refused: %s\n", r.error.c_str());
    return false;
  }
  run_image(r.program, statements);
  return true;
}

}  // namespace zrk::fuzz
