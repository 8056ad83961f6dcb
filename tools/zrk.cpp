// zrk: runs ZRK BASIC programs on the virtual PC, converts listings and
// tokenized programs, and binds a program into a self-contained executable.
#include <iostream>
#include <string>
#include <vector>

#include "prompt/listing.h"
#include "tools/bound_program.h"
#include "tools/host_messages.h"
#include "tools/host_options.h"
#include "tools/program_file.h"
#include "tools/session.h"
#include "tools/writing_commands.h"

namespace {

using namespace zrk;

const char* const kProduct = "ZRK BASIC for Linux";
const char* const kVersionNumber = "0.1.0";

void usage(std::ostream& out) {
  out << "usage: zrk [edit [FILE]] [options]          the prompt (*BYE leaves), FILE loaded first\n"
         "       zrk run PROGRAM [options] [-- TAIL]   run a listing or tokenized program\n"
         "                                             (PROGRAM - reads it from stdin)\n"
         "       zrk tokenize IN.bas [-o OUT]          listing to tokenized program\n"
         "                                             (default OUT: IN with .zrk for .bas)\n"
         "       zrk list FILE                         program as a listing on stdout\n"
         "       zrk bind IN.bas -o PROG               executable that runs IN\n"
         "       zrk check FILE.bas...                 mistakes in listings, not run\n"
         "       zrk -h | --help, zrk -V | --version\n"
         "options:\n"
      << host_options_help();
}

// IN -o OUT, in either order (out_optional: -o may be left out).
bool in_and_out(const std::vector<std::string>& args, std::string& in, std::string& out,
                bool out_optional = false) {
  // The word after -o is taken as it stands. A second -o, a second input name, an -o at the end or
  // another word that begins with a dash is refused, so "-" does not mean stdin here.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      if (!out.empty()) return false;
      out = args[++i];
    } else if (in.empty() && !args[i].empty() && args[i][0] != '-') {
      in = args[i];
    } else {
      return false;
    }
  }
  return !in.empty() && (out_optional || !out.empty());
}

// IN.bas (any case) becomes IN.zrk; other names get .zrk added.
std::string tokenized_name(const std::string& in) {
  // In "GAME.BAS" the dot is at 4 and the size is 8, so the last four characters are compared and
  // the result is "GAME.zrk"; "notes.txt" becomes "notes.txt.zrk".
  const size_t dot = in.rfind('.');
  const bool bas = dot != std::string::npos && in.size() - dot == 4 &&
                   (in.compare(dot, 4, ".bas") == 0 || in.compare(dot, 4, ".BAS") == 0);
  return (bas ? in.substr(0, dot) : in) + ".zrk";
}

// The name the executable was started by, without its folder.
std::string executable_name(const char* argv0) {
  // A null or empty argv[0] gives "zrk"; "/usr/bin/game" gives "game".
  const std::string path = argv0 && *argv0 ? argv0 : "zrk";
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void bound_usage(std::ostream& out) {
  out << "usage: " << tool_name()
      << " [options] [TAIL]   runs the program bound into this executable\n"
         "options:\n"
      << host_options_help();
}

int print_version(bool bound) {
  if (bound)
    std::cout << tool_name() << " (" << kProduct << " " << kVersionNumber << ")\n";
  else
    std::cout << "zrk (" << kProduct << ") " << kVersionNumber << "\n";
  return exit_status::ok;
}

// Negative, so it cannot be mistaken for one of the exit statuses 0, 1 and 2 that take_options may
// return.
constexpr int kGoOn = -1;

// Parses the host options; answers --help and --version. kGoOn when the
// run should go ahead, else the exit status.
int take_options(const std::vector<std::string>& args, bool bound, HostOptions& options) {
  // An option error outranks --help, and --help outranks --version, whatever their order on the
  // command line.
  if (std::string e = parse_host_options(args, options); !e.empty()) return host_problem(e);
  if (options.help) {
    if (bound)
      bound_usage(std::cout);
    else
      usage(std::cout);
    return exit_status::ok;
  }
  if (options.version) return print_version(bound);
  return kGoOn;
}

// There is no program word to look for here, so every word that is not an option or its value goes
// to the bound program's tail.
int run_bound(const std::vector<uint8_t>& program, const std::vector<std::string>& args) {
  HostOptions options;
  if (int status = take_options(args, true, options); status != kGoOn) return status;
  options.hold = options.hold.value_or(false);  // an application closes at its end
  // Only a missing --drive is filled in; if the folder found is empty too, run_session uses the
  // current one.
  if (options.drive.empty()) options.drive = installed_data_folder();
  return run_session(program, tool_name(), options);
}

int command_run(const std::vector<std::string>& args) {
  const size_t at = find_program_argument(args);
  std::vector<std::string> rest(args);
  // With "--scale 2 GAME.BAS A" the words left are "--scale 2 A", so options may stand on either
  // side of the program and A goes to the tail.
  if (at < args.size()) rest.erase(rest.begin() + long(at));
  HostOptions options;
  if (int status = take_options(rest, false, options); status != kGoOn) return status;
  // Checked after the options, so that "zrk run --help" is answered without a program.
  if (at == args.size()) return host_problem("run: no PROGRAM given");
  std::vector<uint8_t> program;
  std::string error;
  // The last argument lets a malformed program store through unchanged, for the run-time to judge;
  // the other commands report an error instead.
  if (!read_program(args[at], program, error, true)) return host_problem(error);
  options.hold = options.hold.value_or(true);  // the final screen stays to be read
  return run_session(program, file_display_name(args[at]), options);
}

int command_tokenize(const std::vector<std::string>& args) {
  std::string in, out, error;
  if (!in_and_out(args, in, out, true)) return host_problem("usage: zrk tokenize IN.bas [-o OUT]");
  if (out.empty()) out = tokenized_name(in);
  std::vector<uint8_t> program;
  // The second call is made only when the first succeeds, so a program that cannot be read leaves
  // the output file untouched. Both report through the same error string.
  if (!read_program(in, program, error) || !write_file(out, program, error))
    return host_problem(error);
  return 0;
}

int command_list(const std::vector<std::string>& args) {
  if (args.size() != 1) return host_problem("usage: zrk list FILE");
  std::vector<uint8_t> program;
  std::string error;
  // Either form is accepted, so a listing is tokenized first and then printed as list_program
  // writes it.
  if (!read_program(args[0], program, error)) return host_problem(error);
  std::cout << list_program(program.data(), program.size());
  return 0;
}

int command_bind(const std::vector<std::string>& args) {
  std::string in, out, error;
  // Without the optional flag, in_and_out insists on -o, so the executable's name is not derived
  // from IN.
  if (!in_and_out(args, in, out)) return host_problem("usage: zrk bind IN.bas -o PROG");
  std::vector<uint8_t> program;
  if (!read_program(in, program, error) || !write_bound_executable(program, out, error))
    return host_problem(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<uint8_t> bound;
  // Asked before the arguments are looked at: in a bound executable words such as "run" or "list"
  // belong to the program's tail and are not commands.
  if (find_bound_program(bound)) {
    // Set before the options are parsed, because their error messages and the usage text already
    // show this name.
    set_tool_name(executable_name(argv[0]));
    return run_bound(bound, args);
  }

  const std::string banner =
      std::string(kProduct) + " " + kVersionNumber + " - *BYE ends the session";
  if (args.empty()) return command_edit(args, banner);
  const std::string command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    usage(std::cout);
    return exit_status::ok;
  }
  if (command == "--version" || command == "-V") return print_version(false);
  // Passes args and not rest, since the first word is itself an option. It comes after the help
  // and version tests, which also match words that begin with "--".
  if (command.rfind("--", 0) == 0) return command_edit(args, banner);  // options alone
  if (command == "run") return command_run(rest);
  if (command == "edit") return command_edit(rest, banner);
  if (command == "check") return command_check(rest);
  if (command == "tokenize") return command_tokenize(rest);
  if (command == "list") return command_list(rest);
  if (command == "bind") return command_bind(rest);
  // The usage goes to stderr here, which keeps stdout empty for a caller that reads it; the
  // message comes last, below the long text.
  usage(std::cerr);
  return host_problem("unknown command '" + command + "'");
}
