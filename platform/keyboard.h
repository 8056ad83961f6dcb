// The BIOS keyboard: ring buffer in segment 40h, shift state, the key script.
//
// The buffer is the PC's own: 16 words at 0040:001E..003D (character byte
// first, then the scan code), head word at 0040:001A, tail at 0040:001C,
// so 8086 code and the Escape look-ahead see exactly what is queued.
// Keys arrive from the key script (one at a time, when the program looks
// and the buffer is empty) or from a live backend (window, terminal). A
// scripted wait holds back what follows for its time, counted from when it
// reached the head of the script; a click is seen down by one mouse read and
// up by the next. Once the script is used up and no live input is attached,
// a read that would wait for ever ends the run through end_of_input(), and
// so does a program that keeps polling (or making timed reads) while nothing
// new has been displayed for the idle time.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_watch.h"
#include "platform/scan_codes.h"
#include "platform/unwind.h"

namespace zrk {

class PC;

// Thrown when a read would wait for input that can no longer come and no
// end-of-input handler is installed (or the handler returned).
struct EndOfInput : Unwind {};

// BIOS data area offsets (from 0040:0000).
namespace bda {
constexpr uint16_t shift_flags = 0x17;
constexpr uint16_t kbd_head = 0x1A;
constexpr uint16_t kbd_tail = 0x1C;
constexpr uint16_t kbd_buffer = 0x1E;      // first entry
constexpr uint16_t kbd_buffer_end = 0x3E;  // one past the last entry
}  // namespace bda

// Shift-state bits (INT 16h function 02h).
namespace shift {
constexpr uint8_t right_shift = 0x01, left_shift = 0x02, ctrl = 0x04, alt = 0x08;
}

// One item of a key script.
struct ScriptEvent {
  enum Kind : uint8_t { Key, Click, Wait } kind;
  uint8_t ch = 0;      // Key: character (0 for an extended key)
  uint8_t scan = 0;    // Key: scan code
  uint16_t x = 0, y = 0;  // Click: screen pixel from the top left
  uint32_t centiseconds = 0;  // Wait
};

// Parses a key script with its escapes (\r \e \t \b \\ \xHH, {F1}..{F10},
// cursor and editing keys, {Ctrl-Left}, {Shift-Tab}, {Alt-A}..{Alt-Z},
// {Click:X,Y}, {Wait:N}). Unknown escapes are taken literally, except that
// with error given an unknown {Name} sets *error (listing the names) and
// gives no events. With escapes false every byte is a key and LF is Return
// (stdin as a script).
std::vector<ScriptEvent> parse_key_script(std::string_view text, bool escapes = true,
                                          std::string* error = nullptr);
// The braced names, for messages.
extern const char* const kKeyNamesHelp;


class Keyboard {
 public:
  explicit Keyboard(PC& pc) : pc_(pc), screen_watch_(pc) {}

  // Sets the buffer pointers in the BIOS data area to an empty buffer.
  void reset();

  // BIOS buffer: entries are (scan << 8) | character.
  bool push(uint8_t ch, uint8_t scan);  // false when full (key dropped)
  bool peek(uint16_t& key) const;
  bool pop(uint16_t& key);
  bool empty() const;
  void clear();
  // Throws away what has been typed so far (host events pumped, buffer
  // emptied); script keys not yet typed stay for later.
  void discard_typed_ahead();
  uint8_t shift_state() const;
  void set_shift_state(uint8_t bits);

  // Keys from a host display: they wait in a host-side queue and enter the
  // BIOS buffer as it has room, whenever the program looks, so a paste of
  // any length arrives whole. clear() empties the queue too.
  void host_key(uint8_t ch, uint8_t scan) { host_keys_.push_back(uint16_t(scan << 8 | ch)); }

  // Key script.
  void set_script(std::string_view text, bool escapes = true);
  bool script_pending() const { return next_ < script_.size(); }
  // A live input source (window or terminal) is attached: once the script
  // is used up, waits go to the backend instead of ending the run.
  void set_live_input(bool live) { live_ = live; }
  bool live_input() const { return live_; }

  // The program looks at the keyboard (key poll, Escape look-ahead, INT 16h
  // status): host events are pumped and the next script key enters the
  // buffer when the buffer is empty. A counted look at a buffer that has
  // not moved since the last one is an idle poll when no live input is
  // attached and no scripted wait is running.
  void look(bool counted = true);
  // The Escape look-ahead's look: as look(false), except that the next
  // script key enters only when no key has been read since the previous
  // look-ahead (a person types the next key after the program has acted on
  // the last one; a busy program that reads nothing still sees it).
  void look_ahead();

  // Idle rule: idle polls end the run once nothing new has been displayed
  // (and no key has moved) for ms milliseconds; 0: never.
  void set_idle_exit_ms(uint32_t ms) { idle_exit_ms_ = ms; }
  // Input may still come from elsewhere (an *EXEC file): not idle.
  void note_input_elsewhere();

  // DOS 06h with DL = FFh: a character without waiting; an extended key
  // gives 0 and its scan code on the next call. False: nothing ready.
  bool dos_direct_input(uint8_t& ch);
  // INT 16h 00h: waits for a key and removes it.
  uint16_t wait_key();
  // Waits until a key is in the buffer or timeout_ms has passed (negative:
  // no limit). Never burns a core. True when a key is there.
  bool wait_for_key(int timeout_ms);

  // Mouse side of the script: when a click is at the head, sets the mouse
  // position and reports the button state the next read sees.
  bool script_click(uint16_t& x, uint16_t& y, bool& down);

  // Called when the run must end because input cannot come (or the host
  // asks); the run-time installs its exit path here (it must not return).
  using EndOfInputHandler = void (*)(void* context);
  void set_end_of_input(EndOfInputHandler handler, void* context) {
    end_handler_ = handler;
    end_context_ = context;
  }
  // Why the run was ended here, so that the host can say so: the window
  // or terminal went, a read waited on a used-up key script, the idle rule
  // (in BASIC, or in machine code that runs on), or a stop request.
  enum class EndReason : uint8_t { None, HostClosed, ScriptUsedUp, Idle, IdleMachineCode, Stopped };
  [[noreturn]] void end_of_input(EndReason why);
  EndReason end_reason() const { return end_reason_; }

  static constexpr uint32_t kDefaultIdleExitMs = 2000;
  // Idle polls in a row before each one sleeps a millisecond (no core is
  // burnt, and a manual clock moves on).
  static constexpr uint32_t kIdleSpinPolls = 200;
  // How often idle polls look at the screen.
  static constexpr uint32_t kScreenWatchMs = 50;
  // Empty polls with live input before each poll waits a moment for events.
  static constexpr uint32_t kLiveSpinPolls = 200;

 private:
  void pump_host();
  void feed_script();
  void note_idle_poll();
  void not_idle();
  void take_host_keys();
  // A wait at the head of the script runs from when it got there.
  bool head_wait_over();
  uint64_t head_wait_until() const;
  void advance_script();

  PC& pc_;
  std::vector<ScriptEvent> script_;
  std::deque<uint16_t> host_keys_;
  size_t next_ = 0;
  bool live_ = false;
  bool click_seen_down_ = false;
  uint64_t head_since_ms_ = 0;  // when the head item became the head
  int pending_scan_ = -1;  // DOS 06h: scan code still to deliver
  bool ending_ = false;    // the end-of-input path is running
  EndReason end_reason_ = EndReason::None;
  uint32_t idle_polls_ = 0;  // idle polls in a row
  uint32_t idle_exit_ms_ = kDefaultIdleExitMs;
  uint64_t idle_since_ms_ = 0;  // last key movement or screen change
  uint64_t next_watch_ms_ = 0;
  ScreenWatch screen_watch_;
  uint32_t live_idle_ = 0;
  uint32_t last_ends_ = 0;  // head and tail at the last counted look
  uint32_t keys_read_ = 0;  // keys taken from the buffer
  uint32_t keys_read_at_look_ahead_ = 0;
  EndOfInputHandler end_handler_ = nullptr;
  void* end_context_ = nullptr;
};

}  // namespace zrk
