/*
 * Carries one program from its bytes to a process exit status. run_session checks the tail and the
 * size, sets up the machine with its drive, printer and keyboard, copies the program into the
 * workspace and passes a Run record to a thread with a large stack. That thread opens the display,
 * runs the body and closes the display while the caller waits in the join, so the record needs no
 * lock. Messages and the final screen text follow once the display has gone, and the files asked
 * for at exit come last.
 */
#include "tools/session.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "core/loop.h"
#include "core/native_stack.h"
#include "core/workspace_map.h"
#include "platform/host_stop.h"
#include "platform/pc.h"
#include "system/install.h"
#include "system/startup.h"
#include "tools/host_messages.h"
#include "tools/program_prefix.h"
#include "tools/run_display.h"

namespace zrk {

namespace {

constexpr uint16_t kConventionalEnd = 0xA000;  // segment after the program's memory
// The program must leave the 512-byte margin and some heap below HIMEM.
constexpr uint32_t kWorkspaceReserve = 0x400;

// Filled by run_session and handed to the interpreter thread by address. The thread sets shown,
// problem, status and failure, which are read after it has ended. status is nonzero only for an
// internal failure; the program's own exit status stays in the interpreter.
struct Run {
  Interp* in = nullptr;
  SessionBody body;
  const HostOptions* options = nullptr;
  std::string title;  // the program's name, for the window
  bool hold = false;
  Display shown = Display::None;
  std::string problem;  // the display could not be opened: nothing ran
  int status = 0;
  std::string failure;
};

// An exception leaving the thread's entry function would end the whole process, so errors become a
// failure text and status 70 here. Unwind is an ordinary end and leaves status at 0.
void run_program(Run& run) {
  try {
    if (run.body)
      run.body(*run.in);
    else
      start_program(*run.in);
  } catch (const BasicError& e) {
    run.failure = "error " + std::to_string(e.number) + " escaped the statement loop";
    run.status = 70;
  } catch (const Unwind&) {  // the exit path ran, or input ran out
  } catch (const std::exception& e) {
    run.failure = e.what();
    run.status = 70;
  }
}

// The display lives in this thread from before the program starts until
// after the final screen has been held.
void* run_interpreter(void* arg) {
  Run& run = *static_cast<Run*>(arg);
  std::unique_ptr<HostDisplay> display;
  if (!open_display(run.in->pc, *run.options, run.title, display, run.shown, run.problem))
    return nullptr;
  // Installed after the display, whose library may have its own handlers.
  install_host_stop_signals();
  run_program(run);
  if (display) {
    display->refresh();
    // A closed window can give no key, and a stop signal should not be kept waiting for one, so
    // both skip the hold.
    if (run.hold && run.shown == Display::Window && !display->closed() && host_stop_signal() == 0)
      display->hold(
          run.title +
          (run.in->exit_status == exit_status::ok ? ": finished" : ": ended with an error") +
          " - press a key or close the window");
  }
  // The stop handlers outlast the display, so they still cover its closing.
  display.reset();
  restore_host_stop_signals();
  return nullptr;
}

void run_on_large_stack(Run& run) {
  pthread_attr_t attr;
  pthread_t thread;
  // The first step that fails ends the chain, and the run then takes place in the calling thread
  // on its ordinary stack.
  bool started = pthread_attr_init(&attr) == 0 &&
                 pthread_attr_setstacksize(&attr, kRunStackSize) == 0 &&
                 pthread_create(&thread, &attr, run_interpreter, &run) == 0;
  pthread_attr_destroy(&attr);
  if (started)
    pthread_join(thread, nullptr);
  else
    run_interpreter(&run);
}

const char* signal_name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

// The pictures and the text asked for at exit; false (told) when one
// cannot be written.
bool write_exit_files(PC& pc, const HostOptions& o) {
  // Returns false so that a caller can report and fail in one statement; the files after the
  // failed one are not tried.
  auto cannot = [](const char* option, const std::string& path) {
    host_message(std::string(option) + ": cannot write " + path);
    return false;
  };
  if (!o.screenshot.empty() && !write_screenshot(pc, o.screenshot.c_str()))
    return cannot("--screenshot", o.screenshot);
  // Scale 0 means "fit the display", which gives no factor for a picture, so 2 is used instead.
  if (!o.screenshot_4x3.empty() &&
      !write_screenshot(pc, o.screenshot_4x3.c_str(), true, o.scale >= 1 ? o.scale : 2))
    return cannot("--screenshot-4x3", o.screenshot_4x3);
  if (!o.screen_text.empty() && !write_screen_text(pc, o.screen_text.c_str()))
    return cannot("--screen-text", o.screen_text);
  return true;
}

// A run the host ended because input could not come is told in one line.
void tell_why_input_ended(const Keyboard& keyboard, uint32_t idle_ms) {
  const std::string idle = "nothing new was displayed for " + std::to_string(idle_ms) + " ms";
  switch (keyboard.end_reason()) {
    case Keyboard::EndReason::ScriptUsedUp:
      host_message("run ended: the program waited for a key and the key script was used up");
      break;
    case Keyboard::EndReason::Idle:
      host_message("run ended: the program kept looking for input that could not come, and " +
                   idle);
      break;
    case Keyboard::EndReason::IdleMachineCode:
      host_message("run ended: machine code ran on with no input to stop it, and " + idle);
      break;
    default: break;
  }
}

std::string current_folder() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

}  // namespace

int run_session(const std::vector<uint8_t>& program, const std::string& name,
                const HostOptions& options, const SessionBody& body) {
  std::string error;
  const std::string tail = dos_tail(options.tail, error);
  if (!error.empty()) {
    host_message(error);
    return exit_status::host_problem;
  }
  // The sum must stay within 64K, which also keeps the copy loop further down inside the
  // workspace.
  if (cell::default_page + program.size() + kWorkspaceReserve > 0x10000) {
    host_message("the program (" + std::to_string(program.size()) +
                 " bytes) does not fit in the workspace");
    return exit_status::host_problem;
  }

  auto pc = std::make_unique<PC>();
  const std::string drive = options.drive.empty() ? current_folder() : options.drive;
  if (!pc->dos.set_drive(drive)) {
    host_message("--drive: no such folder: " + drive);
    return exit_status::host_problem;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> printer(nullptr, std::fclose);
  if (!options.printer.empty()) {
    printer.reset(std::fopen(options.printer.c_str(), "wb"));
    if (!printer) {
      host_message("--printer: cannot write " + options.printer);
      return exit_status::host_problem;
    }
    pc->dos.set_printer(printer.get());
  }
  pc->dos.set_command_processor(options.shell);

  if (options.has_keys) {
    pc->keyboard.set_script(options.keys);
  } else if (!isatty(STDIN_FILENO)) {
    // Piped input is read to its end before the program starts, and then serves as its typing. If
    // the program itself came from stdin, that stream is used up and the script is empty.
    const std::string typed{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    pc->keyboard.set_script(typed, false);
  }

  // dos_tail has already held the tail to the 126 characters that the prefix has room for.
  build_program_prefix(pc->program_prefix().bytes(linear(seg::psp, 0), 0x100), kConventionalEnd,
                       tail);

  Interp in(*pc);
  install_handlers(in);
  std::string untrapped;  // told once the display has gone
  // A lambda without captures, so it reaches the string through report_context. untrapped must
  // therefore outlive the run.
  in.report_untrapped = [](void* context, const char* text) {
    *static_cast<std::string*>(context) = text;
  };
  in.report_context = &untrapped;
  pc->keyboard.set_idle_exit_ms(options.idle_exit_ms);
  for (size_t i = 0; i < program.size(); ++i) in.ws[cell::default_page + i] = program[i];

  Run run;
  run.in = &in;
  run.body = body;
  run.options = &options;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "GAME.BAS" stays whole;
  // "games/GAME.BAS" gives "GAME.BAS".
  run.title = name.substr(name.rfind('/') + 1);
  run.hold = options.hold.value_or(false);
  run_on_large_stack(run);
  if (!run.problem.empty()) {
    host_message(run.problem);
    return exit_status::host_problem;
  }
  pc->transcript.flush();
  // With no display the transcript has already gone to stdout, so printing the screen as well
  // would repeat it.
  if (run.shown != Display::None) std::fputs(final_screen_text(*pc).c_str(), stdout);
  std::fflush(stdout);
  if (!untrapped.empty()) host_message(untrapped, name);
  const int stop_signal = host_stop_signal();
  if (stop_signal != 0) host_message(std::string("stopped by ") + signal_name(stop_signal));
  tell_why_input_ended(pc->keyboard, options.idle_exit_ms);
  // The machine lets go of the printer file before it is closed, so it is not left holding a
  // closed stream.
  pc->dos.set_printer(nullptr);
  printer.reset();
  if (run.status != 0) {
    host_message("internal failure: " + run.failure);
    return run.status;
  }
  if (!write_exit_files(*pc, options)) return exit_status::host_problem;
  // A stop signal outranks the program's own status and follows the shell's convention: SIGTERM,
  // 15 on Linux, gives 143.
  return stop_signal != 0 ? 128 + stop_signal : in.exit_status;
}

}  // namespace zrk
