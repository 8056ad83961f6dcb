/*
 * Keeps the PC's key ring in the BIOS data area filled from host keys and from a parsed key
 * script, and serves polling and blocking reads from it. Both kinds of read go through look, which
 * pumps the host first and then feeds the script, one key at a time and only into an empty ring.
 * Polls that find nothing moving are counted, so that a spinning program is slowed down or, if so
 * configured, ended. Closed host, stop signal, idle limit and used-up script all leave through
 * end_of_input, which throws, so callers of these methods must expect them not to return.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/host_stop.h"
#include "platform/pc.h"

namespace zrk {

namespace {

// Linear address of the BIOS data area; the bda offsets are added to it.
constexpr uint32_t kBda = 0x400;

struct NamedKey {
  const char* name;
  uint8_t scan;
};

// These keys are sent with character 0, so {Shift-Tab} differs from \t, which has the same scan
// code but character 9.
constexpr NamedKey kNamedKeys[] = {
    {"Left", scan::left},       {"Right", scan::right},          {"Up", scan::up},
    {"Down", scan::down},       {"Home", scan::home},            {"End", scan::end},
    {"PgUp", scan::page_up},    {"PgDn", scan::page_down},       {"Ins", scan::insert},
    {"Del", scan::del},         {"Ctrl-Left", scan::ctrl_left},  {"Ctrl-Right", scan::ctrl_right},
    {"Shift-Tab", scan::tab},
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

ScriptEvent key_event(uint8_t ch, uint8_t scan) {
  ScriptEvent e{};
  e.kind = ScriptEvent::Key;
  e.ch = ch;
  e.scan = scan;
  return e;
}

ScriptEvent char_event(uint8_t ch) { return key_event(ch, scan_code_of(ch)); }

bool parse_number(std::string_view s, uint32_t& out) {
  // Nine digits at most keep the value below 2^32, so the sum can't wrap. out is written on
  // success alone.
  if (s.empty() || s.size() > 9) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint32_t(c - '0');
  }
  out = v;
  return true;
}

// The event of a {NAME} escape; false when NAME is not one.
bool braced_event(std::string_view name, ScriptEvent& e) {
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) {
      e = key_event(0, k.scan);
      return true;
    }
  }
  if (name.size() >= 2 && name[0] == 'F') {
    uint32_t n;
    if (parse_number(name.substr(1), n) && n >= 1 && n <= 10) {
      // Function keys have consecutive scan codes, so F10 is f1 + 9.
      e = key_event(0, uint8_t(scan::f1 + n - 1));
      return true;
    }
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt-" && name[4] >= 'A' && name[4] <= 'Z') {
    e = key_event(0, scan_code_of(uint8_t(name[4])));
    return true;
  }
  if (name.substr(0, 5) == "Wait:") {
    uint32_t n;
    if (!parse_number(name.substr(5), n)) return false;
    e = ScriptEvent{};
    e.kind = ScriptEvent::Wait;
    e.centiseconds = n;
    return true;
  }
  if (name.substr(0, 6) == "Click:") {
    std::string_view rest = name.substr(6);
    size_t comma = rest.find(',');
    uint32_t x, y;
    if (comma == std::string_view::npos || !parse_number(rest.substr(0, comma), x) ||
        !parse_number(rest.substr(comma + 1), y) || x > 0xFFFF || y > 0xFFFF)
      return false;
    e = ScriptEvent{};
    e.kind = ScriptEvent::Click;
    e.x = uint16_t(x);
    e.y = uint16_t(y);
    return true;
  }
  return false;
}

// Text between braces that is meant as a key name: letters first, then
// letters, digits and - : , only.
bool looks_like_key_name(std::string_view name) {
  if (name.empty() || !std::isalpha(uint8_t(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(uint8_t(c)) && c != '-' && c != ':' && c != ',') return false;
  return true;
}

}  // namespace

const char* const kKeyNamesHelp =
    "{F1}..{F10}, {Left}, {Right}, {Up}, {Down}, {Home}, {End}, {PgUp}, {PgDn}, {Ins}, {Del}, "
    "{Ctrl-Left}, {Ctrl-Right}, {Shift-Tab}, {Alt-A}..{Alt-Z}, {Click:X,Y}, {Wait:N}";

std::vector<ScriptEvent> parse_key_script(std::string_view text, bool escapes, std::string* error) {
  std::vector<ScriptEvent> events;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    if (!escapes) {
      events.push_back(c == '\n' ? key_event(13, scan::enter) : char_event(c));
      continue;
    }
    // A recognised escape continues the outer loop. Anything else falls out of the switch to the
    // push at the bottom, so the backslash is typed as itself and the character after it is read
    // on its own.
    if (c == '\\' && i + 1 < text.size()) {
      char e = text[i + 1];
      switch (e) {
        case 'r': events.push_back(key_event(13, scan::enter)); ++i; continue;
        case 'e': events.push_back(key_event(27, scan::escape)); ++i; continue;
        case 't': events.push_back(key_event(9, scan::tab)); ++i; continue;
        case 'b': events.push_back(key_event(8, scan::backspace)); ++i; continue;
        case '\\': events.push_back(char_event('\\')); ++i; continue;
        case 'x':
          // Both digits must exist. \x41 gives 4 * 16 + 1 = 65, and i moves by 3 here and once
          // more in the loop, past all four characters.
          if (i + 3 < text.size() && hex_digit(text[i + 2]) >= 0 && hex_digit(text[i + 3]) >= 0) {
            events.push_back(char_event(uint8_t(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]))));
            i += 3;
            continue;
          }
          break;
        default: break;
      }
    } else if (c == '{') {
      // Without a closing brace the name stays empty, which matches no key, so the brace is typed
      // as text.
      const size_t close = text.find('}', i + 1);
      const std::string_view name =
          close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
      ScriptEvent e;
      if (braced_event(name, e)) {
        events.push_back(e);
        i = close;
        continue;
      }
      // Something like {Foo} or {Click:70000,1} fails the whole script when the caller wants
      // errors; text such as {1+2} is typed literally, brace by brace.
      if (error && looks_like_key_name(name)) {
        *error = "unknown key {" + std::string(name) + "} in the key script; the names are " +
                 kKeyNamesHelp;
        return {};
      }
    }
    events.push_back(char_event(c));
  }
  return events;
}

void Keyboard::reset() {
  const MemoryView area = pc_.bios_data();
  // Equal head and tail mean an empty ring.
  area.set_word(kBda + bda::kbd_head, bda::kbd_buffer);
  area.set_word(kBda + bda::kbd_tail, bda::kbd_buffer);
  area.set_word(kBda + 0x80, bda::kbd_buffer);  // buffer start and end words
  area.set_word(kBda + 0x82, bda::kbd_buffer_end);
  pending_scan_ = -1;
}

namespace {
uint16_t bda_word(const PC& pc, uint16_t off) {
  return uint16_t(pc.memory()[kBda + off] | pc.memory()[kBda + off + 1] << 8);
}
void set_bda_word(PC& pc, uint16_t off, uint16_t v) { pc.bios_data().set_word(kBda + off, v); }
// Buffer pointers kept inside the buffer, whatever a program wrote there.
uint16_t sane(uint16_t p) {
  if (p < bda::kbd_buffer || p >= bda::kbd_buffer_end) return bda::kbd_buffer;
  return uint16_t(bda::kbd_buffer + ((p - bda::kbd_buffer) & ~1u));
}
uint16_t advance(uint16_t p) {
  p = uint16_t(p + 2);
  return p >= bda::kbd_buffer_end ? bda::kbd_buffer : p;
}
}  // namespace

bool Keyboard::push(uint8_t ch, uint8_t scan) {
  uint16_t tail = sane(bda_word(pc_, bda::kbd_tail));
  uint16_t head = sane(bda_word(pc_, bda::kbd_head));
  uint16_t next = advance(tail);
  // One slot always stays free, because a tail that caught up with the head would read as empty. A
  // full ring refuses the key and is left unchanged.
  if (next == head) return false;
  // Scan code in the high byte, character in the low: scan 0x1C with character 13 is stored as
  // 0x1C0D.
  pc_.bios_data().set_word(kBda + tail, uint16_t(scan << 8 | ch));
  set_bda_word(pc_, bda::kbd_tail, next);
  return true;
}

bool Keyboard::peek(uint16_t& key) const {
  uint16_t head = sane(bda_word(pc_, bda::kbd_head));
  uint16_t tail = sane(bda_word(pc_, bda::kbd_tail));
  if (head == tail) return false;
  key = bda_word(pc_, head);
  return true;
}

bool Keyboard::pop(uint16_t& key) {
  if (!peek(key)) return false;
  uint16_t head = sane(bda_word(pc_, bda::kbd_head));
  set_bda_word(pc_, bda::kbd_head, advance(head));
  // look_ahead compares this count to tell whether the program has been reading keys.
  ++keys_read_;
  return true;
}

bool Keyboard::empty() const {
  uint16_t k;
  return !peek(k);
}

void Keyboard::clear() {
  host_keys_.clear();
  // Moving the head up to the tail drops the unread keys. The script is not touched, so its
  // remaining events still arrive.
  set_bda_word(pc_, bda::kbd_head, sane(bda_word(pc_, bda::kbd_tail)));
  pending_scan_ = -1;
}

uint8_t Keyboard::shift_state() const { return pc_.memory()[kBda + bda::shift_flags]; }
void Keyboard::set_shift_state(uint8_t bits) { pc_.bios_data()[kBda + bda::shift_flags] = bits; }

void Keyboard::set_script(std::string_view text, bool escapes) {
  script_ = parse_key_script(text, escapes);
  next_ = 0;
  // A {Wait:N} is timed from the moment it becomes the head of the script, so this stamp is
  // renewed whenever next_ moves.
  head_since_ms_ = pc_.clock.monotonic_ms();
  click_seen_down_ = false;
  not_idle();
}

void Keyboard::advance_script() {
  ++next_;
  head_since_ms_ = pc_.clock.monotonic_ms();
}

uint64_t Keyboard::head_wait_until() const {
  // Centiseconds to milliseconds: {Wait:50} ends 500 ms after it became the head. The cast comes
  // first so the product can't wrap at 32 bits.
  return head_since_ms_ + uint64_t(script_[next_].centiseconds) * 10;
}

// Steps past the wait as a side effect when it has run out, so it must be called with a Wait at
// the head.
bool Keyboard::head_wait_over() {
  if (pc_.clock.monotonic_ms() < head_wait_until()) return false;
  advance_script();
  return true;
}

void Keyboard::pump_host() {
  if (pc_.backend && !pc_.backend->pump_events(0)) end_of_input(EndReason::HostClosed);
  take_host_keys();
  if (host_stop_signal() != 0) end_of_input(EndReason::Stopped);
  pc_.timer.service();
}

void Keyboard::take_host_keys() {
  // push comes before the pop, so a key that finds the ring full stays queued for a later pump.
  while (!host_keys_.empty() && push(uint8_t(host_keys_.front()), uint8_t(host_keys_.front() >> 8)))
    host_keys_.pop_front();
}

void Keyboard::discard_typed_ahead() {
  // Pumping first brings in what the host already holds; otherwise those keys would turn up after
  // the clear.
  pump_host();
  clear();
}

void Keyboard::feed_script() {
  // A pushed key makes the ring non-empty and ends the loop. Expired waits are passed over, while
  // a click blocks the script until script_click or wait_for_key takes it.
  while (script_pending() && empty()) {
    const ScriptEvent& e = script_[next_];
    if (e.kind == ScriptEvent::Key) {
      push(e.ch, e.scan);
      advance_script();
    } else if (e.kind != ScriptEvent::Wait || !head_wait_over()) {
      break;
    }
  }
}

void Keyboard::look_ahead() {
  // The look-ahead comes every few statements; the host (its events, the
  // timer's ticks) is looked at once a millisecond.
  if (pc_.clock.beat_passed()) pump_host();
  // If a key was popped since the previous look-ahead, the program is reading for itself and the
  // script is not fed from here.
  if (keys_read_ == keys_read_at_look_ahead_ && script_pending()) feed_script();
  keys_read_at_look_ahead_ = keys_read_;
}

void Keyboard::look(bool counted) {
  pump_host();
  feed_script();
  // Blocking waits and mouse looks pass false, so they don't add to the idle count.
  if (!counted) return;
  // Idle: the buffer has not moved since the last counted look, so nothing
  // arrived and nothing was taken (a program waiting for a Shift key or for
  // a key behind an unread click polls like this too).
  const uint32_t ends = uint32_t(bda_word(pc_, bda::kbd_head)) << 16 | bda_word(pc_, bda::kbd_tail);
  // A scan code still to be collected by dos_direct_input counts as movement, though the ring
  // itself stands still.
  const bool moved = ends != last_ends_ || pending_scan_ >= 0;
  last_ends_ = ends;
  if (moved) {
    not_idle();
    live_idle_ = 0;
  } else if (live_ && pc_.backend) {
    // A program spinning on the keyboard waits on host events briefly
    // instead of burning a core.
    if (++live_idle_ > kLiveSpinPolls && !pc_.backend->pump_events(2))
      end_of_input(EndReason::HostClosed);
  } else if (script_pending() && script_[next_].kind == ScriptEvent::Wait) {
    // The script is passing time on purpose here, so the idle limit must not run against it.
    not_idle();
  } else if (!live_) {
    note_idle_poll();
  }
}

void Keyboard::not_idle() {
  idle_polls_ = 0;
  idle_since_ms_ = pc_.clock.monotonic_ms();
}

void Keyboard::note_input_elsewhere() { not_idle(); }

void Keyboard::note_idle_poll() {
  // Once the run is ending, polls made on the way out must not trigger another end.
  if (ending_) return;
  const uint64_t now = pc_.clock.monotonic_ms();
  // An idle_exit_ms_ of 0 turns the limit off.
  const bool idle_over = idle_exit_ms_ != 0 && now - idle_since_ms_ >= idle_exit_ms_;
  // The screen is compared at intervals, not on each poll, and once more when the limit is
  // reached, so a program that is still drawing starts a fresh idle period instead of being ended.
  if (now >= next_watch_ms_ || idle_over) {
    next_watch_ms_ = now + kScreenWatchMs;
    if (screen_watch_.changed()) {
      not_idle();
      return;
    }
    if (idle_over) end_of_input(pc_.cpu.running() ? EndReason::IdleMachineCode : EndReason::Idle);
  }
  if (++idle_polls_ > kIdleSpinPolls) pc_.clock.sleep_ms(1);
}

bool Keyboard::dos_direct_input(uint8_t& ch) {
  // An extended key takes two calls: a key word of 0x4800 yields 0 first and 0x48 on the next
  // call. The second half is handed out before any new look at the ring.
  if (pending_scan_ >= 0) {
    ch = uint8_t(pending_scan_);
    pending_scan_ = -1;
    return true;
  }
  look(true);
  uint16_t key;
  if (!pop(key)) return false;
  ch = uint8_t(key);
  if (ch == 0 || ch == 0xE0) {
    ch = 0;
    pending_scan_ = key >> 8;
  }
  return true;
}

uint16_t Keyboard::wait_key() {
  uint16_t key;
  while (!pop(key)) wait_for_key(-1);
  return key;
}

bool Keyboard::wait_for_key(int timeout_ms) {
  Clock& clock = pc_.clock;
  const uint64_t start = clock.monotonic_ms();
  const uint64_t deadline = timeout_ms < 0 ? UINT64_MAX : start + uint64_t(timeout_ms);
  for (;;) {
    look(false);
    if (!empty()) return true;
    uint64_t now = clock.monotonic_ms();
    if (now >= deadline) return false;
    // Each sleep ends by the deadline or just after the next timer tick, whichever is sooner, so
    // look can service the timer: with 50 ms left and a tick due in 20, it is 21 ms.
    uint64_t limit = std::min<uint64_t>(deadline - now, pc_.timer.ms_to_next_tick() + 1);
    // look has already fed any key at the head and returned above, so the head is now a click or a
    // wait.
    if (script_pending()) {
      ScriptEvent& e = script_[next_];
      if (e.kind == ScriptEvent::Click) {
        // Nobody reads the mouse while a key is awaited: the click lands
        // with the button up.
        pc_.mouse.host_move(e.x, e.y);
        click_seen_down_ = false;
        advance_script();
        continue;
      }
      if (e.kind == ScriptEvent::Wait && head_wait_until() > now)
        limit = std::min<uint64_t>(limit, head_wait_until() - now);
      if (pc_.backend) {
        if (!pc_.backend->pump_events(int(limit))) end_of_input(EndReason::HostClosed);
      } else {
        clock.sleep_ms(uint32_t(limit));
      }
      continue;
    }
    if (live_ && pc_.backend) {
      if (!pc_.backend->pump_events(int(limit))) end_of_input(EndReason::HostClosed);
      continue;
    }
    // Nothing can supply a key any more, so an endless wait ends the run; a wait with a timeout
    // sleeps on until its deadline.
    if (timeout_ms < 0 || ending_) end_of_input(EndReason::ScriptUsedUp);
    clock.sleep_ms(uint32_t(limit));
  }
}

bool Keyboard::script_click(uint16_t& x, uint16_t& y, bool& down) {
  look(false);
  if (!script_pending() || script_[next_].kind != ScriptEvent::Click) return false;
  const ScriptEvent& e = script_[next_];
  x = e.x;
  y = e.y;
  // One scripted click answers two calls, first with the button down and then up, and the script
  // moves on after the second.
  if (!click_seen_down_) {
    click_seen_down_ = true;
    down = true;
  } else {
    click_seen_down_ = false;
    down = false;
    advance_script();
  }
  not_idle();
  return true;
}

void Keyboard::end_of_input(EndReason why) {
  // The handler runs once and the first reason is kept, but each call throws. ending_ is set
  // before the handler, so a nested call does not start it again.
  if (!ending_) {
    ending_ = true;
    end_reason_ = why;
    if (end_handler_) end_handler_(end_context_);
  }
  throw EndOfInput{};
}

}  // namespace zrk
