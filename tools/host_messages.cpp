/*
 * Builds each message as one string and sends it to stderr in a single write, under a process-wide
 * name that callers may replace.
 */
#include "tools/host_messages.h"

#include <cstdio>

namespace zrk {

namespace {
std::string& name_store() {
  static std::string name = "zrk";
  return name;
}
}  // namespace

void set_tool_name(std::string_view name) { name_store() = name; }
const std::string& tool_name() { return name_store(); }

void host_message(std::string_view text, std::string_view name) {
  if (name.empty()) name = tool_name();
  std::string line;
  line.reserve(name.size() + text.size() + 3);
  line.append(name).append(": ").append(text).append("\n");
  // Pending stdout text goes out first, so program output and the message keep their order on a
  // shared terminal.
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

int host_problem(std::string_view text) {
  host_message(text);
  return exit_status::host_problem;
}

}  // namespace zrk
