// The folders of the tree and the folders each may include from, bottom
// to top. A folder's sources may include its own headers and those of the
// folders its row names; every folder that holds sources needs a row.
// A new folder gets a row naming only folders above it in this list.
#pragma once
#include <string_view>
#include <vector>

namespace layering {

struct Layer {
  std::string_view folder;                  // "platform/host" for a subfolder with its own row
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
    {"input", {"core", "memory", "expr", "screen", "platform"}},
    {"sound", {"core", "expr", "input", "platform"}},
    {"os", {"core", "memory", "expr", "screen", "input", "platform"}},
    {"statements", {"core", "memory", "expr", "screen", "graphics", "input", "os", "platform"}},
    {"assembler", {"core", "memory", "expr", "statements", "input", "os", "platform"}},
    {"system", {"core", "memory", "expr", "statements", "assembler", "screen", "graphics",
                "input", "os", "sound", "platform"}},
    {"tools", {"system", "core", "memory", "expr", "statements", "assembler", "screen",
               "graphics", "input", "os", "sound", "platform", "platform/host"}},
    {"fuzz", {"tools", "system", "core", "memory", "expr", "statements", "assembler", "screen",
              "graphics", "input", "os", "sound", "platform"}},
    {"app", {kAnyFolder}},
    {"bench", {kAnyFolder}},
    {"tests", {kAnyFolder}},
};

// Include lines that still reach upwards while shared services move down;
// each entry is "file -> included header". The list only shrinks.
inline const std::vector<std::pair<std::string_view, std::string_view>> kPendingMoves = {
    {"core/core_handlers.cpp", "screen/wrch.h"},
    {"core/error_trap.cpp", "screen/vdu.h"},
    {"core/error_trap.cpp", "statements/control_stack.h"},
    {"core/loop.cpp", "assembler/assembler.h"},
    {"core/loop.cpp", "input/keys.h"},
    {"core/loop.cpp", "memory/variables.h"},
    {"core/loop.cpp", "os/channels.h"},
    {"core/loop.cpp", "os/clock.h"},
    {"core/loop.cpp", "os/commands.h"},
    {"core/loop.cpp", "os/dos_errors.h"},
    {"core/loop.cpp", "sound/sound.h"},
    {"core/loop.cpp", "statements/procedures.h"},
    {"core/output.cpp", "screen/wrch.h"},
    {"core/program_statements.cpp", "expr/eval.h"},
    {"core/program_statements.cpp", "memory/variables.h"},
    {"core/program_statements.cpp", "os/channels.h"},
    {"core/program_statements.cpp", "os/commands.h"},
    {"core/startup.cpp", "memory/variables.h"},
    {"core/startup.cpp", "screen/vdu.h"},
    {"expr/builtin_functions.cpp", "statements/procedures.h"},
    {"graphics/fills.cpp", "input/keys.h"},
    {"graphics/fills.cpp", "memory/variables.h"},
    {"input/input_handlers.cpp", "os/clock.h"},
    {"input/key_functions.cpp", "sound/sound.h"},
    {"input/keys.cpp", "os/channels.h"},
    {"input/keys.cpp", "os/clock.h"},
    {"input/line_editor.cpp", "os/dos_errors.h"},
    {"memory/arrays.cpp", "expr/eval.h"},
    {"memory/variables.cpp", "expr/arith.h"},
    {"memory/variables.cpp", "expr/eval.h"},
    {"screen/char_defs.cpp", "graphics/font.h"},
    {"screen/colours.cpp", "graphics/coords.h"},
    {"screen/modes.cpp", "graphics/coords.h"},
    {"screen/text_screen.cpp", "input/keys.h"},
    {"screen/vdu.cpp", "graphics/coords.h"},
    {"screen/vdu.cpp", "graphics/gtext.h"},
    {"screen/wrch.cpp", "os/channels.h"},
};

}  // namespace layering
