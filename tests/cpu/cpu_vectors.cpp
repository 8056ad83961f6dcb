// cpu-vectors [--skip-if-missing] DIR: runs single-instruction 8086 test vectors (JSON Lines, one
// test per line, plain or gzip-compressed) through the CPU and prints each failure
// and a final "N passed, M failed". Undefined flags are masked with the
// metadata.json found in DIR or its parent.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace fs = std::filesystem;

namespace {

// A minimal JSON value: enough for the vector files and the metadata.
struct Json {
  // kind tells which of the fields below holds the value. There is no boolean kind: true and false
  // become Number 1 and 0.
  enum Kind { Null, Number, String, Array, Object } kind = Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  // Searches in file order, so the first of two equal keys wins. The result is null for a missing
  // key and for a value that is not an object; otherwise it points into this Json and lasts only
  // as long as members is unchanged.
  const Json* get(const std::string& key) const {
    for (const auto& [k, v] : members)
      if (k == key) return &v;
    return nullptr;
  }
};

// Recursive descent over one text: value picks the routine by the first character, and array and
// object call value again for their contents. On success each routine leaves i_ just past what it
// read. A false result passes straight up and may leave the output half filled. The text is held
// by reference, so it must outlive the parser.
class JsonParser {
 public:
  explicit JsonParser(const std::string& s) : s_(s) {}
  bool parse(Json& out) {
    bool ok = value(out);
    skip();
    // Only white space may follow the value; "1 2" fails because i_ stops at the 2.
    return ok && i_ == s_.size();
  }

 private:
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool value(Json& out) {
    skip();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '{') return object(out);
    if (c == '[') return array(out);
    if (c == '"') {
      out.kind = Json::String;
      return string(out.text);
    }
    if (c == 'n' && s_.compare(i_, 4, "null") == 0) { i_ += 4; out.kind = Json::Null; return true; }
    if (c == 't' && s_.compare(i_, 4, "true") == 0) { i_ += 4; out.kind = Json::Number; out.number = 1; return true; }
    if (c == 'f' && s_.compare(i_, 5, "false") == 0) { i_ += 5; out.kind = Json::Number; out.number = 0; return true; }
    char* end = nullptr;
    out.number = std::strtod(s_.c_str() + i_, &end);
    // An unmoved end pointer means no number starts here, which also rejects any character that
    // begins no other value.
    if (end == s_.c_str() + i_) return false;
    i_ = size_t(end - s_.c_str());
    out.kind = Json::Number;
    return true;
  }
  // Expects i_ at the opening quote. A backslash is dropped and the character after it is taken as
  // it stands, so an escaped quote doesn't end the string.
  bool string(std::string& out) {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
      out += s_[i_++];
    }
    if (i_ >= s_.size()) return false;
    ++i_;
    return true;
  }
  bool array(Json& out) {
    out.kind = Json::Array;
    ++i_;
    skip();
    if (i_ < s_.size() && s_[i_] == ']') { ++i_; return true; }
    for (;;) {
      // The element is parsed in place. Nested calls append only to the element's own vectors, so
      // the reference to it stays valid during the call.
      out.items.emplace_back();
      if (!value(out.items.back())) return false;
      skip();
      if (i_ >= s_.size()) return false;
      if (s_[i_] == ',') { ++i_; continue; }
      if (s_[i_] == ']') { ++i_; return true; }
      return false;
    }
  }
  bool object(Json& out) {
    out.kind = Json::Object;
    ++i_;
    skip();
    // An empty object must be caught here, because the loop insists on a key.
    if (i_ < s_.size() && s_[i_] == '}') { ++i_; return true; }
    for (;;) {
      skip();
      std::string key;
      // The order of the tests matters: string skips one character unseen, so the quote has to be
      // confirmed first.
      if (i_ >= s_.size() || s_[i_] != '"' || !string(key)) return false;
      skip();
      if (i_ >= s_.size() || s_[i_] != ':') return false;
      ++i_;
      Json v;
      if (!value(v)) return false;
      out.members.emplace_back(std::move(key), std::move(v));
      skip();
      if (i_ >= s_.size()) return false;
      if (s_[i_] == ',') { ++i_; continue; }
      if (s_[i_] == '}') { ++i_; return true; }
      return false;
    }
  }
  const std::string& s_;
  size_t i_ = 0;
};

// gzread passes uncompressed data through unchanged, so plain files work too. Empty lines are
// dropped. A false result means the file would not open or a read failed, and lines may then
// already hold some entries.
bool read_gzip_lines(const fs::path& path, std::vector<std::string>& lines) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  std::string pending;
  char buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) {
    pending.append(buf, size_t(n));
    size_t start = 0, nl;
    while ((nl = pending.find('\n', start)) != std::string::npos) {
      if (nl > start) lines.push_back(pending.substr(start, nl - start));
      start = nl + 1;
    }
    // Keeps the unfinished last line for the next block: "ab\ncd" followed by "e\n" gives "ab" and
    // "cde".
    pending.erase(0, start);
  }
  // The last line may lack its newline.
  if (!pending.empty()) lines.push_back(pending);
  gzclose(f);
  return n == 0;
}

// The order must match the pointer list in reg_of, and run_test relies on flags being entry 13.
const char* const kRegNames[] = {"ax", "bx", "cx", "dx", "cs", "ss", "ds",
                                 "es", "sp", "bp", "si", "di", "ip", "flags"};

// The index must be 0 to 13; it is not checked. The reference is to the caller's own register set,
// so it can be assigned through.
uint16_t& reg_of(zrk::Registers& r, int i) {
  uint16_t* regs[] = {&r.ax, &r.bx, &r.cx, &r.dx, &r.cs, &r.ss, &r.ds,
                      &r.es, &r.sp, &r.bp, &r.si, &r.di, &r.ip, &r.flags};
  return *regs[i];
}

// The flags mask of a vector file "<OP>.jsonl.gz" or "<OP>.<reg>.jsonl.gz".
uint16_t flags_mask(const Json* metadata, const std::string& file) {
  // Any gap in the metadata gives 0xFFFF, which compares all the flag bits. For "F6.4.jsonl.gz" op
  // is "F6" and reg is "4", so the mask comes from opcodes, F6, reg, 4.
  if (!metadata) return 0xFFFF;
  std::string stem = file.substr(0, file.find(".jsonl"));
  std::string op = stem.substr(0, stem.find('.'));
  std::string reg = stem.find('.') == std::string::npos ? "" : stem.substr(stem.find('.') + 1);
  // Files for these opcodes may have no register part in their name, so their entry is looked up
  // under register 0.
  if (reg.empty() && (op == "8F" || op == "C6" || op == "C7")) reg = "0";
  const Json* opcodes = metadata->get("opcodes");
  const Json* entry = opcodes ? opcodes->get(op) : nullptr;
  if (!entry) return 0xFFFF;
  if (!reg.empty()) {
    const Json* regs = entry->get("reg");
    // When the register has no entry of its own, the opcode's entry stays in use.
    if (regs && regs->get(reg)) entry = regs->get(reg);
  }
  const Json* mask = entry->get("flags-mask");
  return mask ? uint16_t(mask->number) : 0xFFFF;
}

struct Totals {
  long passed = 0, failed = 0;
};

// Runs one test line; returns an empty string on a pass, else why it failed.
std::string run_test(zrk::PC& pc, const Json& test, uint16_t mask) {
  const Json* initial = test.get("initial");
  const Json* final = test.get("final");
  if (!initial || !final || !initial->get("regs") || !final->get("regs")) return "malformed test";
  zrk::Registers start;
  for (int i = 0; i < 14; ++i)
    if (const Json* v = initial->get("regs")->get(kRegNames[i])) reg_of(start, i) = uint16_t(v->number);
  std::vector<uint32_t> touched;
  if (const Json* ram = initial->get("ram"))
    for (const Json& cell : ram->items) {
      // Addresses are cut to 20 bits, the 1 MB the 8086 can reach.
      uint32_t a = uint32_t(cell.items[0].number) & 0xFFFFF;
      pc.poke(a, uint8_t(cell.items[1].number));
      touched.push_back(a);
    }
  pc.cpu.regs = start;
  pc.cpu.step();
  const zrk::Registers& got = pc.cpu.regs;
  // Begins from the initial registers, so a register the final state doesn't list is expected to
  // be unchanged.
  zrk::Registers want = start;
  for (int i = 0; i < 14; ++i)
    if (const Json* v = final->get("regs")->get(kRegNames[i])) reg_of(want, i) = uint16_t(v->number);

  std::ostringstream why;
  for (int i = 0; i < 14; ++i) {
    // The cast is needed because reg_of takes a mutable set; the value is only read here.
    uint16_t g = reg_of(const_cast<zrk::Registers&>(got), i), w = reg_of(want, i);
    if (i == 13) { g &= mask; w &= mask; }
    if (g != w) why << kRegNames[i] << " " << std::hex << g << " want " << w << std::dec << "; ";
  }
  // A divide error leaves the flags (with their undefined bits) on the stack.
  bool divide_trap = want.cs == 0 && want.ip == 0x400 && mask != 0xFFFF;
  // An interrupt pushes flags, CS and IP, so the flags word lies 4 bytes above the final SP. The
  // offset wraps within the segment before the base is added: with SS &1000 and SP &FFFC the word
  // is at &10000, not &20000.
  uint32_t flags_at = ((uint32_t(want.ss) << 4) + uint16_t(want.sp + 4)) & 0xFFFFF;
  uint32_t flags_hi = ((uint32_t(want.ss) << 4) + uint16_t(want.sp + 5)) & 0xFFFFF;
  if (const Json* ram = final->get("ram"))
    for (const Json& cell : ram->items) {
      uint32_t a = uint32_t(cell.items[0].number) & 0xFFFFF;
      uint8_t w = uint8_t(cell.items[1].number), g = pc.memory()[a];
      // The low and high flag bytes are masked separately, as the test lists memory byte by byte.
      if (divide_trap && a == flags_at) { w &= uint8_t(mask); g &= uint8_t(mask); }
      if (divide_trap && a == flags_hi) { w &= uint8_t(mask >> 8); g &= uint8_t(mask >> 8); }
      if (g != w) why << "[" << std::hex << a << "] " << int(g) << " want " << int(w) << std::dec << "; ";
      touched.push_back(a);
    }
  // Clears just the bytes this test set or listed, so the next test starts from zeros without a
  // sweep of the whole memory.
  for (uint32_t a : touched) pc.poke(a, 0);
  return why.str();
}

}  // namespace

int main(int argc, char** argv) {
  // --skip-if-missing: a folder that is not there is a skipped run (77).
  const bool skip_if_missing = argc == 3 && std::strcmp(argv[1], "--skip-if-missing") == 0;
  if (argc != 2 && !skip_if_missing) {
    std::fprintf(stderr, "usage: cpu-vectors [--skip-if-missing] DIR\n");
    return 2;
  }
  fs::path dir = argv[argc - 1];
  if (!fs::is_directory(dir)) {
    std::fprintf(stderr, "cpu-vectors: %s is not a folder%s\n", dir.c_str(),
                 skip_if_missing ? ": skipped" : "");
    return skip_if_missing ? 77 : 2;
  }
  // Stays null when neither place has the file, and flags_mask then compares all the bits. The
  // first file that opens is used; if it doesn't parse, the run stops instead of going on with
  // wrong masks.
  std::unique_ptr<Json> metadata;
  for (const fs::path& candidate : {dir / "metadata.json", dir.parent_path() / "metadata.json"}) {
    std::ifstream in(candidate);
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    metadata = std::make_unique<Json>();
    if (!JsonParser(text).parse(*metadata)) {
      std::fprintf(stderr, "cpu-vectors: cannot parse %s\n", candidate.c_str());
      return 2;
    }
    break;
  }

  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().string().ends_with(".jsonl.gz") || e.path().string().ends_with(".jsonl"))
      files.push_back(e.path());
  // Directory order is unspecified, so sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());

  auto pc = std::make_unique<zrk::PC>();
  pc->cpu.set_plain_memory(true);
  Totals total;
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    uint16_t mask = flags_mask(metadata.get(), name);
    std::vector<std::string> lines;
    if (!read_gzip_lines(file, lines)) {
      std::printf("%s: cannot read\n", name.c_str());
      // An unreadable file counts as one failure, so the exit code reports it.
      ++total.failed;
      continue;
    }
    for (uint32_t a = 0; a < zrk::kMemorySize; ++a) pc->poke(a, 0);
    int shown = 0;
    for (const std::string& line : lines) {
      Json test;
      std::string why;
      if (!JsonParser(line).parse(test)) why = "cannot parse";
      else why = run_test(*pc, test, mask);
      if (why.empty()) {
        ++total.passed;
        continue;
      }
      ++total.failed;
      // Prints at most five failures per file, though each one is counted.
      if (shown++ < 5) {
        // A line that failed to parse may lack these members, in which case -1 and "?" are
        // printed.
        const Json* idx = test.get("idx");
        const Json* tname = test.get("name");
        std::printf("%s idx %d (%s): %s\n", name.c_str(), idx ? int(idx->number) : -1,
                    tname ? tname->text.c_str() : "?", why.c_str());
      }
    }
  }
  std::printf("%ld passed, %ld failed\n", total.passed, total.failed);
  return total.failed == 0 ? 0 : 1;
}
