// The line editor INPUT reads keyboard lines with: insert and overwrite,
// cursor movement, deletion, a repeat count, and a copy cursor that copies
// text from the screen into the line.
#pragma once

namespace zrk {

struct Interp;

// Reads one line into input_buffer (&200), ending it with a CR; the line
// starts empty and the caller has printed the prompt. Keys come through
// rdch_vector and are echoed through the write-character routine. Escape
// (other than with Return) raises "Escape"; capture_ptr is set to &200.
void read_input_line(Interp& in);

}  // namespace zrk
