// The folders of the tree and the folders each may include from, bottom
// to top. A folder's sources may include its own headers and those of the
// folders its row names; every folder that holds sources needs a row.
// A new folder gets a row naming only folders above it in this list. A
// folder listed in ZRK_RUNTIME_FOLDERS (CMakeLists.txt) is also a library,
// linked to the libraries of the folders its row names.
#pragma once
#include <string_view>
#include <vector>

namespace layering {

struct Layer {
  std::string_view folder;  // "platform/host" for a subfolder with its own row
  std::vector<std::string_view> may_include;
};

// Stands for every folder: test and benchmark code may include anything.
constexpr std::string_view kAnyFolder = "*";

inline const std::vector<Layer> kLayers = {
    {"platform", {}},
    {"platform/host", {"platform"}},
    {"core", {"platform"}},
    {"memory", {"core", "platform"}},
    {"expr", {"core", "memory", "platform"}},
    {"screen", {"core", "platform"}},
    {"graphics", {"core", "expr", "screen", "platform"}},
    {"sound", {"core", "expr", "platform"}},
    {"input", {"core", "memory", "expr", "screen", "sound", "platform"}},
    {"os", {"core", "memory", "expr", "screen", "input", "platform"}},
    {"statements", {"core", "memory", "expr", "screen", "graphics", "input", "os", "platform"}},
    {"assembler", {"core", "memory", "expr", "statements", "input", "os", "platform"}},
    {"decoded", {"core", "memory", "expr", "statements", "platform"}},
    {"system",
     {"core", "memory", "expr", "statements", "decoded", "assembler", "screen", "graphics", "input",
      "os", "sound", "platform"}},
    {"prompt",
     {"system", "core", "memory", "expr", "statements", "assembler", "screen", "graphics", "input",
      "os", "sound", "platform"}},
    {"tools",
     {"system", "prompt", "core", "memory", "expr", "statements", "assembler", "screen", "graphics",
      "input", "os", "sound", "platform", "platform/host"}},
    {"fuzz",
     {"tools", "prompt", "system", "core", "memory", "expr", "statements", "assembler", "screen",
      "graphics", "input", "os", "sound", "platform"}},
    {"app", {kAnyFolder}},
    {"bench", {kAnyFolder}},
    {"tests", {kAnyFolder}},
};

}  // namespace layering
