// The listing check: mistakes the dialect turns into run-time surprises,
// found without running the program. The listing is read as the loader
// reads it; a listing the loader refuses gives the loader's one message.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

struct Finding {
  size_t line;  // listing line, from 1
  std::string message;
};

// Findings in listing-line order.
std::vector<Finding> check_listing(std::string_view text);

}  // namespace zrk
