// The interactive session: a banner, then lines typed at the prompt ">"
// with the run-time's line editor. A line that starts with a number edits
// the program at PAGE; any other line runs at once through the statement
// loop. The end of a run (END, STOP, an error, Escape) comes back to the
// prompt; only a quitting star command (*BYE, *QUIT) or the end of input
// ends the session.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zrk {

struct Interp;

// What the session keeps outside the workspace.
struct PromptSession {
  // The store as NEW found it, so OLD can bring it back while the bytes
  // after its first line header are still there.
  std::vector<uint8_t> removed;
};

// Starts the run-time (the program already at PAGE) and runs the session.
// Ends by throwing ExitProgram (core/loop.h).
[[noreturn]] void run_prompt_session(Interp& in, const std::string& banner);

// Reads a line with the line editor into input_buffer (&200); the
// editor's Return leaves the output at the start of a line (COUNT 0).
void read_typed_line(Interp& in);

// One line typed at the prompt, CR-ended at text (in the workspace).
void obey_typed_line(Interp& in, uint16_t text);

}  // namespace zrk
