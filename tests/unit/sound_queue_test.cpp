// SOUND, ENVELOPE and the tick handler, observed through the queue cells,
// the free-place count, PIT channel 2 and the speaker gate, with timer
// ticks driven from a clock that stands still unless moved.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_tick.h"
#include "tests/unit/input_fixture.h"

namespace zrk::test {
namespace {

class SoundTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    pc->timer.reset();
    in.ws.write(cell::saved_int1c, pc->memory() + 0x1C * 4, 4);  // as start-up saves it
  }
  void run(Next (*statement)(Interp&), const std::string& args) {
    in.ws.write(0x900, args.data(), args.size());
    in.ws[0x900 + args.size()] = 13;
    in.ptr = 0x900;
    statement(in);
  }
  void sound(const std::string& args) { run(statement_sound, args); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      pc->clock.advance_ms(pc->timer.ms_to_next_tick());
      pc->timer.service();
    }
  }
  uint16_t slot(int n) { return uint16_t(cell::sound_queue + 3 * n); }
  bool sounding() { return pc->speaker.sounding(); }
};

TEST_F(SoundTest, NotesAreQueuedWithTheirControlByte) {
  const struct { int amplitude; uint8_t control; } cases[] = {
      {-15, 0x81}, {-14, 0x89}, {-8, 0xB9}, {-1, 0xF1}, {0, 0xF9}, {1, 0x01}, {2, 0x09}, {3, 0x11}, {4, 0x19},
  };
  int n = 0;
  for (const auto& c : cases) {
    sound("1," + std::to_string(c.amplitude) + ",300,276");
    EXPECT_EQ(in.ws[slot(n)], 20) << c.amplitude;      // low bytes of duration
    EXPECT_EQ(in.ws[slot(n) + 1], 44) << c.amplitude;  // and pitch
    EXPECT_EQ(in.ws[slot(n) + 2], c.control) << c.amplitude;
    ++n;
  }
  EXPECT_EQ(cell16(cell::sound_write_ptr), slot(n));
}

TEST_F(SoundTest, FreePlacesCountDownAndWrapAround) {
  EXPECT_EQ(sound_queue_free(in), 14);  // before any SOUND
  sound("1,-15,52,2");
  EXPECT_EQ(sound_queue_free(in), 13);
  EXPECT_EQ(pc->memory()[0x1C * 4 + 2] | pc->memory()[0x1C * 4 + 3] << 8, rom::segment);
  for (int i = 0; i < 13; ++i) sound("1,-15,52,2");
  EXPECT_EQ(sound_queue_free(in), 0);
  // The fifteenth waits until the first note is done (two ticks, then the
  // tick that passes it).
  const uint64_t t0 = pc->clock.monotonic_ms();
  sound("1,-15,60,2");
  EXPECT_GE(pc->clock.monotonic_ms() - t0, 2 * 54u);
  EXPECT_EQ(cell16(cell::sound_read_ptr), slot(1));
  EXPECT_EQ(cell16(cell::sound_write_ptr), slot(0));  // wrapped
  EXPECT_EQ(sound_queue_free(in), 0);
}

TEST_F(SoundTest, ANotePlaysForItsDurationAtItsPitch) {
  sound("1,-15,52,20");
  tick();
  EXPECT_TRUE(sounding());
  EXPECT_EQ(pc->speaker.divisor(), 4561);  // 1193182 / 261.63 Hz
  tick(19);
  EXPECT_TRUE(sounding());
  EXPECT_EQ(in.ws[slot(0)], 0);
  tick();
  EXPECT_FALSE(sounding());
  EXPECT_EQ(sound_queue_free(in), 14);
}

TEST_F(SoundTest, RestsAndEndlessNotes) {
  sound("1,0,52,3");
  sound("1,-10,88,255");
  tick(3);
  EXPECT_FALSE(sounding());  // the rest
  tick(50);
  EXPECT_TRUE(sounding());
  EXPECT_EQ(in.ws[slot(1)], 255);
  stop_sound(in);
  EXPECT_FALSE(sounding());
  tick();
  EXPECT_FALSE(sounding());
  EXPECT_EQ(sound_queue_free(in), 14);
}

TEST_F(SoundTest, AFlushingSoundReplacesTheQueue) {
  sound("1,-15,52,100");
  sound("1,-15,60,100");
  tick();
  sound("&11,-15,88,5");
  EXPECT_EQ(sound_queue_free(in), 13);
  tick();
  EXPECT_EQ(pc->speaker.divisor(), pitch_divisor(88));
}

TEST_F(SoundTest, EnvelopeWarblesThePitchUpAndDown) {
  run(statement_envelope, "1,1,4,-4,0,10,10,0,126,0,0,-126,126,126");
  EXPECT_EQ(in.ws[cell::envelope_table + 1], 4);
  EXPECT_EQ(in.ws[cell::envelope_table + 2], 0xFC);
  EXPECT_EQ(in.ws[cell::envelope_table + 7], 126);
  sound("1,1,100,50");
  // Five steps of 4 per tick: up 40 over two ticks, down 40 over two, the
  // empty third section, and again.
  const int want[] = {120, 140, 120, 100, 116, 136, 124};
  for (int w : want) {
    tick();
    EXPECT_EQ(in.ws[slot(0) + 1], w);
  }
  // Each tick sounds the pitch the envelope reached before it.
  EXPECT_EQ(pc->speaker.divisor(), pitch_divisor(136));
}

TEST_F(SoundTest, EnvelopeWithoutRepeatHoldsItsLastPitch) {
  run(statement_envelope, "2,129,10,0,0,3,0,0,0,0,0,0,0,0");  // bit 7 of T: once
  sound("1,2,50,100");
  tick(10);
  EXPECT_EQ(in.ws[slot(0) + 1], 80);
  EXPECT_TRUE(in.ws[slot(0) + 2] & 4);  // the envelope has run to its end
}

TEST_F(SoundTest, TicksArePassedOnToTheSavedVector) {
  // INC BYTE CS:[3100h]; IRET
  const uint8_t code[] = {0x2E, 0xFE, 0x06, 0x00, 0x31, 0xCF};
  in.ws.write(0x3000, code, sizeof code);
  in.set_word(cell::saved_int1c, 0x3000);
  in.set_word(cell::saved_int1c + 2, seg::workspace);
  sound("1,-15,52,1");
  tick(3);  // playing, finished, empty
  EXPECT_EQ(in.ws[0x3100], 3);
}

// The speaker's square wave has the note's frequency: count its rising
// edges over one second of samples.
TEST_F(SoundTest, TheToneHasThePitchsFrequency) {
  const struct { int pitch; double hz; } cases[] = {{88, 440.0}, {52, 261.63}, {0, 123.47}};
  for (const auto& c : cases) {
    sound("&11,-15," + std::to_string(c.pitch) + ",10");
    tick();
    ASSERT_TRUE(sounding());
    std::vector<int16_t> samples(44100);
    pc->speaker.fill_samples(samples.data(), int(samples.size()), 44100);
    int rising = 0;
    for (size_t i = 1; i < samples.size(); ++i) rising += samples[i - 1] < 0 && samples[i] > 0;
    EXPECT_NEAR(rising, c.hz, 1.5) << c.pitch;
    EXPECT_NEAR(kPitHz / double(pitch_divisor(uint8_t(c.pitch))), c.hz, 0.2) << c.pitch;
  }
}

}  // namespace
}  // namespace zrk::test
