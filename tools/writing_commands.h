// The commands for writing programs: zrk edit (and zrk alone), the
// interactive prompt, and zrk check, the listing check.
#pragma once
#include <string>
#include <vector>

namespace zrk {

// zrk edit [FILE] [options]: the prompt, with FILE loaded first. The
// banner is its first line.
int command_edit(const std::vector<std::string>& args, const std::string& banner);

// zrk check FILE...: "FILE:LINE: message" on stdout for each finding;
// status 1 when there are any.
int command_check(const std::vector<std::string>& args);

}  // namespace zrk
