/*
 * Turns a caught BasicError into interpreter state and decides how the run goes on. take_error
 * records message, number and line and cuts the control stack back; when it returns false,
 * untrapped_error prints what was recorded and ends the run. REPORT prints from the same
 * in.report_text.
 */
#include "core/error_trap.h"

#include <string>

#include "core/keywords.h"
#include "core/loop.h"
#include "core/output.h"
#include "core/program.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/workspace_map.h"

namespace zrk {

namespace {

constexpr uint16_t kOptOutputKept = 3;   // *OPT 3 routing survives an untrapped error

// The message as plain text, tokens and fragments expanded.
std::string message_text(const uint8_t* message, uint16_t line) {
  std::string text;
  for (const uint8_t* p = message; *p; ++p) {
    if (*p >= 0x0A && *p < 0x80) {
      text += char(*p);
    } else {
      // One byte can stand for a whole word: 6, 4 becomes "Out of" plus " range".
      const Word w = word_of(*p);
      text.append(reinterpret_cast<const char*>(w.text), w.length);
    }
  }
  if (line != 0) text += " at line " + std::to_string(line);
  return text;
}

}  // namespace

static_assert(sizeof Interp::report_text == kMaxErrorMessage + 1);

const uint8_t* report_message(const Interp& in) { return in.report_text; }

void set_report_message(Interp& in, const uint8_t* message) {
  copy_message(in.report_text, message);
}

bool take_error(Interp& in, const BasicError& e) {
  set_report_message(in, e.message);
  // Not an address but the number plus one, so error 0 stores 1.
  in.set_word(cell::error_msg_ptr, uint16_t(e.number + 1));
  const uint16_t mark = in.word(cell::error_stack_mark);
  // A zero mark means none is set, and the stack empties to HIMEM.
  in.sp = mark != 0 ? mark : in.word(cell::himem);
  in.ws[cell::err] = e.number;
  in.set_word(cell::erl, e.line >= 0 ? uint16_t(e.line)
                                      : line_number_at(in, in.word(cell::stmt_ptr)));
  const uint16_t handler = in.word(cell::error_handler_ptr);
  // Error 0 goes untrapped even when a handler is set.
  if (e.number == 0 || handler == 0) return false;
  in.ptr = handler;
  return true;
}

void untrapped_error(Interp& in) {
  in.sp = in.word(cell::himem);
  if (in.word(cell::opt_output) != kOptOutputKept) in.set_word(cell::opt_output, 0);
  // Must precede the printing, or a sequence still waiting for parameters would swallow the
  // message's first bytes.
  in.hooks.vdu_abandon_sequence(in);
  newline(in);
  print_text(in, report_message(in));
  print_at_line(in, in.word(cell::erl));
  newline(in);
  if (in.report_untrapped) {
    const std::string text = message_text(report_message(in), in.word(cell::erl));
    in.report_untrapped(in.report_context, text.c_str());
  }
  end_of_run(in, kUntrappedStatus);
}

Next statement_report(Interp& in) {
  print_text(in, report_message(in));
  return Next::Statement;
}

}  // namespace zrk
