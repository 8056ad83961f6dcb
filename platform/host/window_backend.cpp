// The SDL2 window: the current mode at 4:3, scaled, in the exact palette
// colours; SDL keys and mouse become PC keys and INT 33h state; the speaker
// plays through SDL audio.
#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/host.h"
#include "platform/host_stop.h"
#include "platform/key_text.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"

namespace zrk {

namespace {

// The least time between two redraws from pump_events, about 60 a second.
constexpr uint32_t kFrameMs = 16;

// Mouse pointer: '#' outline, '.' fill.
constexpr const char* kPointer[] = {
    "#",        "##",       "#.#",       "#..#",       "#...#",       "#....#",
    "#.....#",  "#......#", "#.......#", "#........#", "#.....#####", "#..#..#",
    "#.# #..#", "##  #..#", "#    #..#", "     ##",
};

// Scan code of an SDL key that is not typed as text; 0 for none.
uint8_t extended_scan(SDL_Keycode k) {
  switch (k) {
    case SDLK_LEFT: return scan::left;
    case SDLK_RIGHT: return scan::right;
    case SDLK_UP: return scan::up;
    case SDLK_DOWN: return scan::down;
    case SDLK_HOME: return scan::home;
    case SDLK_END: return scan::end;
    case SDLK_PAGEUP: return scan::page_up;
    case SDLK_PAGEDOWN: return scan::page_down;
    case SDLK_INSERT: return scan::insert;
    case SDLK_DELETE: return scan::del;
    default: break;
  }
  // Relies on F1 to F10 being consecutive in both SDL's key codes and the scan codes; F11 and F12
  // are therefore looked up by themselves.
  if (k >= SDLK_F1 && k <= SDLK_F10) return uint8_t(scan::f1 + (k - SDLK_F1));
  if (k == SDLK_F11) return scan::f11;
  if (k == SDLK_F12) return scan::f12;
  return 0;
}

// Runs f with stderr sent to /dev/null: audio libraries report a missing
// sound card there, and without one the run is simply silent.
template <typename F>
auto with_stderr_silenced(F f) {
  // Text already buffered must reach the real stderr before the descriptor is switched.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  // f has to return a value, since it is kept while stderr is put back. If /dev/null cannot be
  // opened, f simply runs with stderr as it was.
  auto result = f();
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return result;
}

// Use it in the order construct, open, then pump_events and refresh, and hold at the end. open
// attaches it to the PC; pump_events turns SDL events into PC input and calls refresh when a frame
// is due; refresh renders, and presents when something has changed. All this runs in one thread,
// except the audio callback. The destructor also cleans up after an open that failed halfway, as
// each handle stays null until it exists.
class WindowBackend final : public HostDisplay {
 public:
  WindowBackend(PC& pc, const WindowSettings& settings) : pc_(pc), settings_(settings) {}

  // SDL is initialised by open_window; the window opens here.
  bool open(std::string& reason) {
    const int scale = settings_.scale >= 1 ? settings_.scale : fitting_scale();
    window_ =
        SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE);
    if (window_) {
      // SDL looks at this hint when a texture is created, which refresh does later. "0" means
      // nearest-neighbour, which keeps the pixel edges sharp.
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // Covers a failed window as well as a failed renderer, for renderer_ is still null in both
    // cases.
    if (!renderer_) {
      reason = SDL_GetError();
      return false;
    }
    SDL_StartTextInput();
    // Sound is optional: open succeeds even when no audio device can be had.
    if (settings_.sound) open_audio();
    pc_.keyboard.set_live_input(true);
    pc_.backend = this;
    return true;
  }

  // The usable area leaves out task bars and the like, so a 1280 x 960 screen with a bar gets
  // scale 1. When SDL cannot tell, 2 is taken.
  static int fitting_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    return usable.w >= 1280 && usable.h >= 960 ? 2 : 1;
  }

  ~WindowBackend() override {
    // Audio goes first, because its callback uses this object and the speaker from another thread.
    // Texture, renderer and window follow in the reverse order of their creation, and SDL itself
    // comes last.
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    pc_.keyboard.set_live_input(false);
    if (pc_.backend == this) pc_.backend = nullptr;
    SDL_Quit();
  }

  bool closed() const override { return closed_; }

  void hold(const std::string& notice) override {
    if (closed_) return;
    SDL_SetWindowTitle(window_, notice.c_str());
    SDL_ShowCursor(SDL_ENABLE);
    // Drops key and text events still queued from the run, so that typing ahead does not end the
    // hold at once.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    while (host_stop_signal() == 0) {
      refresh();
      SDL_Event e;
      // The short timeout brings the loop round about once a frame, which keeps the cursor
      // blinking and notices a stop signal soon.
      if (!SDL_WaitEventTimeout(&e, int(kFrameMs))) continue;
      do {
        if (e.type == SDL_QUIT) {
          closed_ = true;
          return;
        }
        if (e.type == SDL_KEYDOWN) return;
        if (e.type == SDL_WINDOWEVENT) dirty_ = true;
      } while (SDL_PollEvent(&e));
    }
  }

  // Renders on every call but presents only when the picture, its size, the pointer or the window
  // has changed.
  void refresh() override {
    last_refresh_ = SDL_GetTicks();
    const VideoMode& m = pc_.video.mode();
    const size_t n = size_t(m.width) * m.height;
    frame_.resize(n);
    pc_.video.render(frame_.data(), cursor_on(), !blink_on());
    int px = 0, py = 0;
    const bool pointer = pc_.mouse.visible();
    if (pointer) pc_.mouse.screen_position(px, py);
    // The host's cursor is hidden while the program shows its own pointer, so that two are not
    // seen together.
    if (pointer != pointer_shown_) SDL_ShowCursor(pointer ? SDL_DISABLE : SDL_ENABLE);
    // frame_ is compared before the pointer is drawn into it, and shown_ is saved without the
    // pointer too. That is why the pointer's state and position need their own tests.
    if (!dirty_ && m.width == tex_w_ && m.height == tex_h_ && frame_ == shown_ &&
        pointer == pointer_shown_ && px == pointer_x_ && py == pointer_y_)
      return;
    dirty_ = false;
    shown_ = frame_;
    pointer_shown_ = pointer;
    pointer_x_ = px;
    pointer_y_ = py;
    if (pointer) draw_pointer(px, py, m.width, m.height);
    // The texture has the size of the video mode, not of the window, so it is made anew on a mode
    // change; SDL_RenderCopy does the scaling.
    if (!texture_ || m.width != tex_w_ || m.height != tex_h_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   m.width, m.height);
      tex_w_ = m.width;
      tex_h_ = m.height;
    }
    // Rendered pixels are 0xRRGGBB, while the top byte of ARGB8888 is alpha and is set to opaque
    // here.
    for (uint32_t& p : frame_) p |= 0xFF000000u;
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), m.width * 4);
    // Text and planar modes show the overscan colour around the picture; other layouts get black.
    uint32_t border = pc_.video.mode().layout == VideoLayout::Text ||
                              pc_.video.mode().layout == VideoLayout::Planar
                          ? Video::ega_rgb(pc_.video.overscan())
                          : 0;
    SDL_SetRenderDrawColor(renderer_, uint8_t(border >> 16), uint8_t(border >> 8), uint8_t(border),
                           255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst = screen_rect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  bool pump_events(int timeout_ms) override {
    if (closed_) return false;
    SDL_Event e;
    uint32_t now = SDL_GetTicks();
    uint32_t next_frame = last_refresh_ + kFrameMs;
    int wait = timeout_ms;
    // A positive timeout is cut to the time left before the next frame and becomes 0 when that
    // frame is already due, so that drawing is not delayed. With 0 the queue is just polled.
    if (wait > 0 && now < next_frame)
      wait = std::min<int>(wait, int(next_frame - now));
    else if (wait > 0)
      wait = 0;
    bool got = wait > 0 ? SDL_WaitEventTimeout(&e, wait) : SDL_PollEvent(&e);
    // Empties the queue before any drawing, so one frame takes in all the input that has come.
    while (got) {
      if (!handle(e)) return false;
      got = SDL_PollEvent(&e);
    }
    // Read after the events, so that the shift bits match the keys just handled.
    update_shift_state();
    if (SDL_GetTicks() - last_refresh_ >= kFrameMs) refresh();
    return true;
  }

 private:
  // Cursor and blinking characters: on and off about 2 and 1 times a second.
  bool cursor_on() const { return (SDL_GetTicks() / 267) % 2 == 0; }
  // Each phase lasts 533 ms, twice as long as the cursor's.
  bool blink_on() const { return (SDL_GetTicks() / 533) % 2 == 0; }

  // The largest centred 4:3 rectangle in the renderer's output. For 1920 x 1080 the full width
  // would need 1440 rows, so the height rules: 1440 x 1080 with 240 free on either side.
  SDL_Rect screen_rect() const {
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int sw = w, sh = w * 3 / 4;
    if (sh > h) {
      sh = h;
      sw = h * 4 / 3;
    }
    return SDL_Rect{(w - sw) / 2, (h - sh) / 2, sw, sh};
  }

  void draw_pointer(int px, int py, int w, int h) {
    // Pointer pixels are sized for a 640 x 350..480 screen; halve the
    // width in 320-pixel modes.
    const int xstep = w < 640 ? 2 : 1;
    // Modes of up to 200 lines halve the height too. Several pointer characters then fall on one
    // pixel, and the last one that is not blank decides its colour.
    const int ystep = h <= 200 ? 2 : 1;
    for (int r = 0; r < int(sizeof kPointer / sizeof *kPointer); ++r) {
      for (int c = 0; kPointer[r][c]; ++c) {
        char k = kPointer[r][c];
        if (k == ' ') continue;
        int x = px + c / xstep, y = py + r / ystep;
        // The pointer's position may be near the right or bottom edge, so the part that sticks out
        // is cut off.
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        frame_[size_t(y) * w + x] = k == '#' ? 0x000000 : 0xFFFFFF;
      }
    }
  }

  void key(uint8_t ch, uint8_t scan) { pc_.keyboard.host_key(ch, scan); }

  // Returns false only for the close button, which makes pump_events stop and report the end.
  bool handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: closed_ = true; return false;
      case SDL_WINDOWEVENT: dirty_ = true; break;
      case SDL_TEXTINPUT: {
        if (text_taken_) {  // the key went in as a Ctrl or Alt combination
          text_taken_ = false;
          break;
        }
        const uint8_t* s = reinterpret_cast<const uint8_t*>(e.text.text);
        int n = int(std::strlen(e.text.text));
        while (n > 0) {
          char32_t u;
          int used = decode_utf8(s, n, &u);
          // An incomplete character uses 0 bytes; without this break the loop would not end.
          if (used == 0) break;
          int c = cp437_of(u);
          // Drops characters that CP437 lacks (-1) and also 0, which as a character byte marks an
          // extended key.
          if (c > 0) key(uint8_t(c), scan_code_of(uint8_t(c)));
          s += used;
          n -= used;
        }
        break;
      }
      case SDL_KEYDOWN: key_down(e.key.keysym); break;
      case SDL_MOUSEMOTION: mouse_to(e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The position goes first, so that the program sees the button change at the place of the
        // click.
        mouse_to(e.button.x, e.button.y);
        // Button bits as INT 33h counts them. Other buttons give 0 and leave buttons_ as it was.
        uint16_t bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                       : e.button.button == SDL_BUTTON_RIGHT  ? 2
                       : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                              : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          buttons_ |= bit;
        else
          buttons_ &= uint16_t(~bit);
        pc_.mouse.host_buttons(buttons_);
        break;
      }
      default: break;
    }
    return true;
  }

  // In a 1280 x 960 output showing 320 x 200, the point (640, 480) becomes (160, 100). Points in
  // the border are clamped to the nearest screen edge, and a window size of 0 is not divided by.
  void mouse_to(int wx, int wy) {
    // Window points to renderer output (high-DPI) and then to screen pixels.
    int ww, wh, ow, oh;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    int x = ww ? wx * ow / ww : wx, y = wh ? wy * oh / wh : wy;
    SDL_Rect r = screen_rect();
    const VideoMode& m = pc_.video.mode();
    int px = (x - r.x) * m.width / std::max(r.w, 1);
    int py = (y - r.y) * m.height / std::max(r.h, 1);
    pc_.mouse.host_move(std::clamp(px, 0, m.width - 1), std::clamp(py, 0, m.height - 1));
  }

  // Handles the keys that do not come as text: extended keys, Enter, Escape, Backspace, Tab and
  // combinations with Ctrl or Alt. A plain character passes through without a key and arrives in
  // the SDL_TEXTINPUT event that follows, so sending it here as well would double it.
  void key_down(const SDL_Keysym& k) {
    const bool ctrl = k.mod & KMOD_CTRL, alt = k.mod & KMOD_ALT, shift = k.mod & KMOD_SHIFT;
    const SDL_Keycode sym = k.sym;
    // Cleared on each press, as a combination may bring no text event; a flag left standing would
    // swallow the next typed letter.
    text_taken_ = false;
    if (uint8_t scan = extended_scan(sym)) {
      if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        // Alt goes before Ctrl and Ctrl before Shift when several are held. With n = 2, Alt+F3
        // gives alt_f1 + 2.
        int n = int(sym - SDLK_F1);
        if (alt)
          scan = uint8_t(scan::alt_f1 + n);
        else if (ctrl)
          scan = uint8_t(scan::ctrl_f1 + n);
        else if (shift)
          scan = uint8_t(scan::shift_f1 + n);
      } else if (ctrl) {
        // Keys not listed, such as Ctrl+Up, keep their plain scan code.
        switch (sym) {
          case SDLK_LEFT: scan = scan::ctrl_left; break;
          case SDLK_RIGHT: scan = scan::ctrl_right; break;
          case SDLK_HOME: scan = scan::ctrl_home; break;
          case SDLK_END: scan = scan::ctrl_end; break;
          case SDLK_PAGEUP: scan = scan::ctrl_page_up; break;
          case SDLK_PAGEDOWN: scan = scan::ctrl_page_down; break;
          default: break;
        }
      }
      // Character 0 tells the program to look at the scan code.
      key(0, scan);
      return;
    }
    switch (sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: key(13, scan::enter); return;
      case SDLK_ESCAPE: key(27, scan::escape); return;
      case SDLK_BACKSPACE: key(8, scan::backspace); return;
      case SDLK_TAB:
        // Shift+Tab has no character of its own; it differs from Tab by the 0 in place of 9.
        if (shift)
          key(0, scan::tab);
        else
          key(9, scan::tab);
        return;
      default: break;
    }
    // Set even when the combination turns out to have no PC key, so that its letter is not typed
    // instead.
    if (alt || ctrl) text_taken_ = true;
    // Alt combinations send character 0 and a scan code. Those not listed send nothing.
    if (alt && !ctrl) {
      if (sym >= SDLK_a && sym <= SDLK_z)
        key(0, scan_code_of(uint8_t('a' + (sym - SDLK_a))));
      else if (sym >= SDLK_1 && sym <= SDLK_9)
        key(0, uint8_t(scan::alt_1 + (sym - SDLK_1)));
      else if (sym == SDLK_0)
        key(0, scan::alt_0);
      else if (sym == SDLK_MINUS)
        key(0, scan::alt_minus);
      else if (sym == SDLK_EQUALS)
        key(0, scan::alt_equals);
      return;
    }
    if (ctrl && !alt) {
      if (sym >= SDLK_a && sym <= SDLK_z) {
        uint8_t c = uint8_t('a' + (sym - SDLK_a));
        // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 'c' - 'a' + 1 = 3, with
        // the scan code of C.
        key(uint8_t(c - 'a' + 1), scan_code_of(c));
      } else if (sym == SDLK_2) {
        key(0, scan::ctrl_2);
      } else if (sym == SDLK_LEFTBRACKET) {
        // The same character as Escape, but with the scan code of the bracket key, so the two can
        // be told apart. The branches below continue with control characters 28 to 31.
        key(27, scan_code_of('['));
      } else if (sym == SDLK_BACKSLASH) {
        key(28, scan_code_of('\\'));
      } else if (sym == SDLK_RIGHTBRACKET) {
        key(29, scan_code_of(']'));
      } else if (sym == SDLK_6) {
        key(30, scan_code_of('6'));
      } else if (sym == SDLK_MINUS) {
        key(31, scan_code_of('-'));
      }
    }
  }

  // Replaces the low four bits, the keys held down, with what SDL reports and keeps the high four
  // as the keyboard has them.
  void update_shift_state() {
    SDL_Keymod m = SDL_GetModState();
    uint8_t bits = pc_.keyboard.shift_state() & 0xF0;
    if (m & KMOD_RSHIFT) bits |= shift::right_shift;
    if (m & KMOD_LSHIFT) bits |= shift::left_shift;
    if (m & KMOD_CTRL) bits |= shift::ctrl;
    if (m & KMOD_ALT) bits |= shift::alt;
    pc_.keyboard.set_shift_state(bits);
  }

  void open_audio() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // 512 samples at 44100 a second are about 12 ms, which bounds how far one callback lags behind
    // the speaker.
    want.samples = 512;
    want.userdata = this;
    // Called by SDL in its audio thread, so what fill_samples touches is shared with the program's
    // thread. len counts bytes and a sample has two: 1024 bytes are 512 samples.
    want.callback = [](void* self, Uint8* stream, int len) {
      auto* w = static_cast<WindowBackend*>(self);
      w->pc_.speaker.fill_samples(reinterpret_cast<int16_t*>(stream), len / 2, w->audio_rate_);
    };
    audio_ = with_stderr_silenced([&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); });
    if (audio_) {
      // The device opens paused, so the rate is in place before the first callback reads it.
      audio_rate_ = have.freq;
      SDL_PauseAudioDevice(audio_, 0);
    } else {  // no sound card: let the audio library go now, not when the window closes
      with_stderr_silenced([] {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
      });
    }
  }

  PC& pc_;
  WindowSettings settings_;
  bool closed_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int tex_w_ = 0, tex_h_ = 0;
  // frame_ is the working picture, which gets the pointer and the alpha bytes; shown_ is the last
  // presented one without them.
  std::vector<uint32_t> frame_, shown_;
  bool pointer_shown_ = false;
  int pointer_x_ = -1, pointer_y_ = -1;
  // Forces the next refresh to present although the picture is unchanged, as after the window was
  // uncovered or resized.
  bool dirty_ = true;
  // Set by key_down and used up by the next text event.
  bool text_taken_ = false;
  // The buttons now held, since SDL reports one change at a time and the mouse wants the whole
  // state.
  uint16_t buttons_ = 0;
  uint32_t last_refresh_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  int audio_rate_ = 44100;
};

}  // namespace

std::unique_ptr<HostDisplay> open_window(PC& pc, const WindowSettings& settings,
                                         std::string& reason) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as not set. Naming an SDL driver is enough without a
  // display.
  if (!(x && *x) && !(wayland && *wayland) && !(driver && *driver)) {
    reason = "no display (DISPLAY is not set)";
    return nullptr;
  }
  if (with_stderr_silenced([] { return SDL_Init(SDL_INIT_VIDEO); }) != 0) {
    reason = std::string(x && *x ? "display " + std::string(x) + ": " : "") + SDL_GetError();
    return nullptr;
  }
  // Unless a driver was asked for, only a window system will do: SDL falls
  // back to drivers that show nothing.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string used = current ? current : "";
  if (!(driver && *driver) && used != "x11" && used != "wayland") {
    // No WindowBackend exists yet whose destructor would do this.
    SDL_Quit();
    reason =
        "no window system answers" + std::string(x && *x ? " at DISPLAY " + std::string(x) : "");
    return nullptr;
  }
  // A copy, so that sound can be turned off here when audio does not start; the window opens all
  // the same.
  WindowSettings s = settings;
  if (s.sound && with_stderr_silenced([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0)
    s.sound = false;
  auto window = std::make_unique<WindowBackend>(pc, s);
  if (!window->open(reason)) return nullptr;  // its destructor quits SDL
  return window;
}

}  // namespace zrk
