// Checks each folder edge against the table in folder_layers.h: the
// include lines of every source file, and the symbols each folder's
// library takes from the other folders' libraries.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/layering/folder_layers.h"

namespace layering {
namespace {

namespace fs = std::filesystem;

const Layer* layer_named(std::string_view folder) {
  for (const Layer& l : kLayers)
    if (l.folder == folder) return &l;
  return nullptr;
}

// The row a path belongs to: the longest row folder that is a prefix of
// its folders ("platform/host/sdl.cpp" -> "platform/host"); "" for none.
std::string_view folder_of(std::string_view path) {
  std::string_view best;
  for (const Layer& l : kLayers) {
    const std::string_view f = l.folder;
    if (path.size() > f.size() && path.substr(0, f.size()) == f && path[f.size()] == '/' &&
        f.size() > best.size())
      best = f;
  }
  return best;
}

bool may_include(std::string_view from, std::string_view to) {
  if (from == to) return true;
  const Layer* l = layer_named(from);
  if (l == nullptr) return false;
  for (std::string_view f : l->may_include)
    if (f == to || f == kAnyFolder) return true;
  return false;
}

bool is_source(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c" || ext == ".hpp" || ext == ".inc";
}

// Source files under the tree, relative and with '/', skipping build
// folders and hidden ones.
std::vector<std::string> source_files(const fs::path& root) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && is_source(it->path()))
      files.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct Include {
  int line;
  std::string text;    // the whole line
  std::string header;  // the quoted path
};

std::vector<Include> quoted_includes(const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) out.push_back({n, line, m[1].str()});
  }
  return out;
}

const fs::path kRoot = ZRK_SOURCE_DIR;

TEST(FolderLayers, TableNamesOnlyFoldersBelowEachRow) {
  // Each row may name only rows listed before it, so the folder graph the
  // table allows has no cycle.
  for (size_t i = 0; i < kLayers.size(); ++i) {
    for (std::string_view f : kLayers[i].may_include) {
      if (f == kAnyFolder) continue;
      const auto below = std::find_if(kLayers.begin(), kLayers.begin() + long(i),
                                      [&](const Layer& l) { return l.folder == f; });
      EXPECT_NE(below, kLayers.begin() + long(i))
          << kLayers[i].folder << " may include " << f << ", which is not a row above it";
    }
  }
}

TEST(FolderLayers, PathsBelongToTheirRows) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"core/interp.h", "core"},
      {"platform/cpu.cpp", "platform"},
      {"platform/host/window.cpp", "platform/host"},
      {"tests/unit/eval_test.cpp", "tests"},
      {"coreutils/x.h", ""},
      {"interp.h", ""},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(folder_of(path), folder) << path;
  EXPECT_TRUE(may_include("statements", "expr"));
  EXPECT_FALSE(may_include("expr", "statements"));
  EXPECT_FALSE(may_include("platform", "platform/host"));
  EXPECT_TRUE(may_include("tests", "system"));
}

TEST(FolderLayers, EveryFolderWithSourcesHasARow) {
  std::set<std::string> missing;
  for (const std::string& f : source_files(kRoot)) {
    if (f.find('/') == std::string::npos) continue;
    if (folder_of(f).empty()) missing.insert(f.substr(0, f.find('/')));
  }
  for (const std::string& m : missing)
    ADD_FAILURE() << m << "/ holds sources but has no row in tests/layering/folder_layers.h";
}

TEST(FolderLayers, IncludesFollowTheTable) {
  size_t checked = 0;
  for (const std::string& f : source_files(kRoot)) {
    const std::string_view from = folder_of(f);
    if (from.empty()) continue;
    for (const Include& inc : quoted_includes(kRoot / f)) {
      const std::string_view to = folder_of(inc.header);
      if (to.empty()) continue;
      ++checked;
      if (may_include(from, to)) continue;
      ADD_FAILURE() << f << ":" << inc.line << ": " << inc.text << "\n  " << from
                    << "/ may not include " << to << "/ (see tests/layering/folder_layers.h)";
    }
  }
  EXPECT_GT(checked, 100u) << "too few include lines found under " << kRoot;
}

// The folders whose libraries are built, with their library files
// ("core=/path/libzrk_core.a,..." from the build).
std::map<std::string, std::string> folder_libraries() {
  std::map<std::string, std::string> out;
  std::stringstream list(ZRK_FOLDER_LIBRARIES);
  std::string item;
  while (std::getline(list, item, ',')) {
    const size_t eq = item.find('=');
    out[item.substr(0, eq)] = item.substr(eq + 1);
  }
  return out;
}

struct Symbols {
  std::set<std::string> defined;
  std::set<std::string> undefined;
};

// The global symbols of a library as nm lists them.
Symbols library_symbols(const std::string& library) {
  Symbols s;
  const std::string command = "nm -P -g '" + library + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return s;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::istringstream fields(line);
    std::string name, type;
    if (!(fields >> name >> type) || name.back() == ':') continue;  // a member's heading
    if (type == "U")
      s.undefined.insert(name);
    else if (type != "w" && type != "v")
      s.defined.insert(name);
  }
  return s;
}

std::string demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 ? d.get() : name;
}

// The folders a folder may take symbols from: its row, and theirs in turn
// (a header from a folder below may call into the folders under that one).
std::set<std::string_view> reachable(std::string_view folder) {
  std::set<std::string_view> seen{folder};
  std::vector<std::string_view> todo{folder};
  while (!todo.empty()) {
    const Layer* l = layer_named(todo.back());
    todo.pop_back();
    if (l == nullptr) continue;
    for (std::string_view f : l->may_include)
      if (seen.insert(f).second) todo.push_back(f);
  }
  return seen;
}

TEST(FolderLayers, LibrariesTakeSymbolsOnlyFromTheFoldersBelow) {
  const auto libraries = folder_libraries();
  std::map<std::string, Symbols> symbols;
  for (const auto& [folder, library] : libraries) {
    symbols[folder] = library_symbols(library);
    EXPECT_FALSE(symbols[folder].defined.empty()) << "no symbols read from " << library;
  }
  for (const auto& [folder, own] : symbols) {
    const auto allowed = reachable(folder);
    for (const std::string& name : own.undefined) {
      if (own.defined.count(name)) continue;
      for (const auto& [other, theirs] : symbols) {
        if (other == folder || !theirs.defined.count(name)) continue;
        if (allowed.count(other)) break;
        ADD_FAILURE() << libraries.at(folder) << " uses " << demangled(name) << ", defined in "
                      << other << "/\n  " << folder << "/ may not use " << other
                      << "/ (see tests/layering/folder_layers.h)";
        break;
      }
    }
  }
}

}  // namespace
}  // namespace layering
