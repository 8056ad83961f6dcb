// What the host tells the user on stderr, and the process exit statuses.
#pragma once
#include <string>
#include <string_view>

namespace zrk {

namespace exit_status {
constexpr int ok = 0;             // the program ran and ended (END, STOP, its last line)
constexpr int program_error = 1;  // the program ended with an untrapped error
constexpr int host_problem = 2;   // bad arguments, unreadable files, no display
}  // namespace exit_status

// The name host messages begin with: "zrk", or a bound executable's own name.
void set_tool_name(std::string_view name);
const std::string& tool_name();

// Writes "NAME: TEXT" and a newline on stderr; NAME is the tool's name
// unless one is given.
void host_message(std::string_view text, std::string_view name = {});
// host_message(text), then exit_status::host_problem to return.
int host_problem(std::string_view text);

}  // namespace zrk
