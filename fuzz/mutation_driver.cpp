// A stand-in for libFuzzer where the compiler has none: the same target
// entry point, fed the corpus and then random mutations of it for a time.
// Options as libFuzzer spells them: -max_total_time=S, -runs=N,
// -artifact_prefix=P, -seed=N; files run once each, folders are corpora.
// A crash saves the input as P crash-<n> before the process dies.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// A sanitizer report can end the process without raising a signal that main handles, so main then
// registers save_current as a death callback too.
#define ZRK_HAVE_SANITIZER_CALLBACK 1
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Bounds mutants only, and with them the growth of inputs that join the corpus; files read from
// disk run at full length.
constexpr size_t kMaxInput = 4096;

std::vector<uint8_t> current;    // the input being run
char crash_path[4096] = "crash";  // where it goes if the run dies

// Called from signal handlers, where the heap and stdio may be unusable, so it makes plain system
// calls and uses a path formatted beforehand.
void save_current() {
  int fd = ::open(crash_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (!current.empty()) (void)!::write(fd, current.data(), current.size());
  ::close(fd);
  const char note[] = "mutation driver: the crashing input is saved as ";
  (void)!::write(2, note, sizeof note - 1);
  (void)!::write(2, crash_path, std::strlen(crash_path));
  (void)!::write(2, "\n", 1);
}

void on_fatal_signal(int sig) {
  save_current();
  // With the default action back, the raised signal ends the process and its parent sees the
  // original cause.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void run(const std::vector<uint8_t>& input) {
  // Copied before the call, so that save_current finds this input if the target dies.
  current = input;
  LLVMFuzzerTestOneInput(current.data(), current.size());
}

const uint8_t kInteresting[] = {0, 1, 0x0D, 0x0A, 0x20, 0x22, 0x2A, 0x3A, 0x7F, 0x80, 0x8D, 0xC6, 0xFF};

// Makes one to four changes. The corpus must not be empty, since the splice takes a remainder by
// its size; d may be empty or become so, hence the tests in the cases.
void mutate(std::vector<uint8_t>& d, const std::vector<std::vector<uint8_t>>& corpus, std::mt19937& rng) {
  for (int n = 1 + int(rng() % 4); n > 0; --n) {
    size_t at = d.empty() ? 0 : rng() % d.size();
    switch (rng() % 7) {
      case 0: if (!d.empty()) d[at] ^= uint8_t(1u << (rng() % 8)); break;
      case 1: if (!d.empty()) d[at] = uint8_t(rng()); break;
      case 2: d.insert(d.begin() + long(at), kInteresting[rng() % sizeof kInteresting]); break;
      // Removes up to eight bytes, stopping at the end: with 10 bytes, at = 7 and a length of 6,
      // the end 13 is held to 10 and three bytes go.
      case 3: if (!d.empty()) d.erase(d.begin() + long(at), d.begin() + long(std::min(d.size(), at + 1 + rng() % 8))); break;
      case 4: if (!d.empty()) {
        size_t from = rng() % d.size(), len = 1 + rng() % std::min<size_t>(16, d.size() - from);
        // Copied out first, since vector::insert does not allow a range taken from the vector
        // itself.
        std::vector<uint8_t> chunk(d.begin() + long(from), d.begin() + long(from + len));
        d.insert(d.begin() + long(at), chunk.begin(), chunk.end());
      } break;
      case 5: {
        const std::vector<uint8_t>& other = corpus[rng() % corpus.size()];
        if (other.empty()) break;
        size_t from = rng() % other.size(), len = 1 + rng() % (other.size() - from);
        d.insert(d.begin() + long(at), other.begin() + long(from), other.begin() + long(from + len));
      } break;
      default: if (d.size() > 1) d.resize(at + 1); break;
    }
  }
  if (d.size() > kMaxInput) d.resize(kMaxInput);
}

}  // namespace

int main(int argc, char** argv) {
  double max_seconds = 0;
  long max_runs = -1;
  std::string prefix;
  unsigned seed = unsigned(std::random_device{}());
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The known options are tested before the bare "-", which would otherwise skip them. Each
    // substr count is the length of its option name with the equals sign.
    if (a.rfind("-max_total_time=", 0) == 0) max_seconds = std::stod(a.substr(16));
    else if (a.rfind("-runs=", 0) == 0) max_runs = std::stol(a.substr(6));
    else if (a.rfind("-artifact_prefix=", 0) == 0) prefix = a.substr(17);
    else if (a.rfind("-seed=", 0) == 0) seed = unsigned(std::stoul(a.substr(6)));
    else if (a.rfind("-", 0) == 0) continue;  // other libFuzzer options do not apply
    else paths.push_back(a);
  }
  // The number in the name is the seed: -seed=7 with -artifact_prefix=out/ gives out/crash-7. It
  // must be ready before the handlers are set.
  std::snprintf(crash_path, sizeof crash_path, "%scrash-%u", prefix.c_str(), seed);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_fatal_signal);
#ifdef ZRK_HAVE_SANITIZER_CALLBACK
  __sanitizer_set_death_callback(save_current);
#endif

  std::vector<std::vector<uint8_t>> corpus;
  bool folders = false;
  long runs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& p : paths) {
    if (std::filesystem::is_directory(p)) {
      folders = true;
      for (const auto& e : std::filesystem::directory_iterator(p)) {
        if (e.is_regular_file()) corpus.push_back(read_bytes(e.path()));
      }
    } else {
      run(read_bytes(p));
      ++runs;
    }
  }
  for (const auto& input : corpus) {
    run(input);
    ++runs;
  }
  if (folders) {
    // Empty folders still give one empty input to mutate, and the remainder by corpus.size() needs
    // at least one entry.
    if (corpus.empty()) corpus.emplace_back();
    std::mt19937 rng(seed);
    auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Runs already made count too: -runs=100 after 30 corpus inputs leaves 70 mutants.
    while ((max_runs < 0 || runs < max_runs) && (max_seconds <= 0 || elapsed() < max_seconds)) {
      // With neither limit given, nothing is mutated and the driver ends after the corpus.
      if (max_runs < 0 && max_seconds <= 0) break;
      // A copy, so the corpus entry stays as it was.
      std::vector<uint8_t> input = corpus[rng() % corpus.size()];
      mutate(input, corpus, rng);
      run(input);
      ++runs;
      // Now and then a mutant joins the corpus, so changes build on each other.
      if (rng() % 64 == 0 && corpus.size() < 10000) corpus.push_back(input);
    }
  }
  std::fprintf(stderr, "Done %ld runs in %.0f second(s)\n", runs,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
