// The --display none transcript: displayed characters as UTF-8, LF as newline.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace zrk {

class Transcript {
 public:
  void set_output(std::FILE* out) { out_ = out; }
  bool enabled() const { return out_ != nullptr; }
  // A character the VDU driver displayed (32-255, CP437 above 126).
  void displayed(uint8_t c);
  void line_feed();
  void flush();
  // Characters and line feeds displayed so far (written out or not).
  uint64_t count() const { return count_; }

 private:
  std::FILE* out_ = nullptr;
  uint64_t count_ = 0;
};

// CP437 code point table for bytes 0-255.
extern const char16_t kCp437[256];

// Appends byte c as UTF-8 the way the screen shows it: 32-126 as
// themselves, every other byte as its CP437 glyph.
void append_cp437(std::string& out, uint8_t c);

}  // namespace zrk
