// Reads the include lines of every source file and checks each folder
// edge against the table in folder_layers.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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

bool pending(std::string_view file, std::string_view header) {
  return std::find(kPendingMoves.begin(), kPendingMoves.end(), std::pair{file, header}) !=
         kPendingMoves.end();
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
      if (may_include(from, to) || pending(f, inc.header)) continue;
      ADD_FAILURE() << f << ":" << inc.line << ": " << inc.text << "\n  " << from
                    << "/ may not include " << to << "/ (see tests/layering/folder_layers.h)";
    }
  }
  EXPECT_GT(checked, 100u) << "too few include lines found under " << kRoot;
}

TEST(FolderLayers, PendingMovesAreStillPending) {
  for (const auto& [file, header] : kPendingMoves) {
    bool found = false;
    for (const Include& inc : quoted_includes(kRoot / file)) found |= inc.header == header;
    EXPECT_TRUE(found) << file << " no longer includes " << header
                       << ": drop it from kPendingMoves";
    EXPECT_FALSE(may_include(folder_of(file), folder_of(header)))
        << file << " -> " << header << " is allowed by the table: drop it from kPendingMoves";
  }
}

}  // namespace
}  // namespace layering
