// The unit tests' run-time (interp_fixture.h) with the VDU driver taken
// over, for the screen and graphics tests: bytes go straight to the
// driver, the transcript and the printer are captured.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "screen/vdu.h"
#include "screen/vdu_cells.h"
#include "tests/unit/interp_fixture.h"

namespace zrk::test {

class ScreenTest : public InterpTest {
 protected:
  std::FILE* transcript = std::tmpfile();
  std::FILE* printer = std::tmpfile();

  void SetUp() override {
    InterpTest::SetUp();
    pc->transcript.set_output(transcript);
    pc->dos.set_printer(printer);
    vdu_take_over_screen(in);
  }
  void TearDown() override {
    pc->transcript.set_output(nullptr);
    pc->dos.set_printer(nullptr);
    std::fclose(transcript);
    std::fclose(printer);
  }

  void vdu(std::initializer_list<int> bytes) {
    for (int b : bytes) vdu_write(in, uint8_t(b));
  }
  void vdu_text(const std::string& s) {
    for (char c : s) vdu_write(in, uint8_t(c));
  }
  // VDU 25, k, x; y;
  void plot(int k, int x, int y) { vdu({25, k, x & 255, (x >> 8) & 255, y & 255, (y >> 8) & 255}); }
  void move(int x, int y) { plot(4, x, y); }
  void mode(int n) { vdu({22, n}); }
  void gcol(int a, int c) { vdu({18, a, c}); }

  static std::string contents(std::FILE* f) {
    std::fflush(f);
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
    return s;
  }
  std::string transcript_text() { return contents(transcript); }
  std::string printer_text() { return contents(printer); }

  uint8_t cell8(uint16_t a) { return in.ws[a]; }
  uint16_t cell16(uint16_t a) { return in.word(a); }

  // The text cursor (row, column) of the BIOS on display_page.
  std::pair<int, int> cursor() {
    uint8_t row, column;
    pc->video_bios.cursor(in.ws[cell::display_page], row, column);
    return {row, column};
  }
  // Character and attribute of a cell of text page 0.
  uint8_t text_char(int row, int column) { return *pc->video.text_cell(0, row, column); }
  uint8_t text_attr(int row, int column) { return pc->video.text_cell(0, row, column)[1]; }
  // Colour index of a screen pixel (real pixels).
  uint8_t pixel(int x, int y) { return pc->video_bios.read_pixel(0, uint16_t(x), uint16_t(y)); }
  int count_pixels(uint8_t colour) {
    const VideoMode& m = pc->video.mode();
    int n = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) n += pixel(x, y) == colour;
    return n;
  }
};

}  // namespace zrk::test
