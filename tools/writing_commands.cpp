/*
 * Carries out the edit and check commands. command_edit loads an optional file, treats the other
 * words as options and gives run_session a body that starts the prompt in place of the program.
 * command_check only reads listings and prints what check_listing finds, without setting up a
 * machine.
 */
#include "tools/writing_commands.h"

#include <iostream>
#include <string_view>

#include "prompt/listing_check.h"
#include "prompt/session.h"
#include "tools/host_messages.h"
#include "tools/host_options.h"
#include "tools/program_file.h"
#include "tools/session.h"

namespace zrk {

namespace {

void edit_usage(std::ostream& out) {
  out << "usage: zrk edit [FILE] [options]   the prompt, with FILE loaded first\n"
         "       zrk                         the prompt with no program\n"
         "Lines that start with a number edit the program; other lines run at once.\n"
         "*BYE (or *QUIT), or the end of the input, ends the session.\n"
         "options:\n"
      << host_options_help();
}

}  // namespace

int command_edit(const std::vector<std::string>& args, const std::string& banner) {
  std::vector<std::string> rest(args);
  // An end marker with no lines before it: the empty program the prompt starts from.
  std::vector<uint8_t> program = {0x00, 0xFF, 0xFF};
  std::string name = "zrk";
  const size_t at = find_program_argument(args);
  if (at < args.size()) {
    std::string error;
    if (!read_program(args[at], program, error)) return host_problem(error);
    name = args[at];
    // Taken out so that it does not become a word of the command tail.
    rest.erase(rest.begin() + long(at));
  }
  HostOptions options;
  if (std::string e = parse_host_options(rest, options); !e.empty()) return host_problem(e);
  if (options.help) {
    edit_usage(std::cout);
    return exit_status::ok;
  }
  return run_session(program, name, options,
                     [&banner](Interp& in) { run_prompt_session(in, banner); });
}

int command_check(const std::vector<std::string>& args) {
  if (args.empty()) return host_problem("usage: zrk check FILE.bas...");
  bool found = false;
  for (const std::string& path : args) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Findings already printed for earlier files stand, but the status is then 2 and not 1.
    if (!read_file(path, bytes, error)) return host_problem(error);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const Finding& f : check_listing(text)) {
      std::cout << path << ":" << f.line << ": " << f.message << "\n";
      found = true;
    }
  }
  return found ? exit_status::program_error : exit_status::ok;
}

}  // namespace zrk
