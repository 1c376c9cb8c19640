// The tools that render the music loops and the effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sound/LoopMaster.h"
#include "tools/sound/SfxRecipe.h"
#include "tools/sound/SfxSynth.h"
#include "tools/sound/Smf.h"

namespace {

// A format-1 file at 480 ticks a quarter in 4/4: a tempo track and one note track per entry of `notes`
// (key, on tick, off tick), each track ending at `ends[i]`.
struct Note {
  int key;
  std::uint32_t on;
  std::uint32_t off;
};
// Ticks are absolute. `ends` needs one entry more than `tracks`: the first is for the tempo track,
// and entry t + 1 is for note track t.
Smf MakeSmf(const std::vector<std::vector<Note>>& tracks, const std::vector<std::uint32_t>& ends) {
  Smf smf;
  smf.division = 480;
  SmfTrack tempo;
  // The last three bytes are the microseconds in a quarter note, 500000.
  tempo.events.push_back({0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}});  // 120 bpm
  tempo.events.push_back({0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}});
  tempo.events.push_back({ends.front(), {0xFF, 0x2F, 0x00}});
  smf.tracks.push_back(tempo);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    SmfTrack track;
    // The program change sits at tick 1, where the first notes of these tests also begin. It is
    // added first and the sort is stable, so it stays ahead of them.
    track.events.push_back({1, {0xC0, 46}});
    for (const auto& n : tracks[t]) {
      track.events.push_back({n.on, {0x90, static_cast<std::uint8_t>(n.key), 100}});
      track.events.push_back({n.off, {0x80, static_cast<std::uint8_t>(n.key), 0}});
    }
    std::stable_sort(track.events.begin(), track.events.end(),
                     [](const SmfEvent& a, const SmfEvent& b) { return a.tick < b.tick; });
    // The end marker is added after the sort so that it stays last even when another event shares
    // its tick.
    track.events.push_back({ends[t + 1], {0xFF, 0x2F, 0x00}});
    smf.tracks.push_back(track);
  }
  return smf;
}

TEST(SmfTest, ReadsBackWhatItWritesAndFindsTheLoopInBars) {
  const Smf smf = MakeSmf({{{60, 1, 480}, {62, 481, 3840}}, {{48, 1, 3840}}}, {3866, 3866, 3866});
  std::string error;
  const auto parsed = Smf::Parse(smf.Write(), error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(parsed->tracks.size(), 3u);
  EXPECT_EQ(parsed->tracks[1].events.size(), smf.tracks[1].events.size());
  EXPECT_EQ(parsed->BarTicks(), 1920u);
  // 3840 ticks are eight quarters of half a second each.
  EXPECT_DOUBLE_EQ(parsed->Seconds(3840), 4.0);
  const auto loop = LoopTicks(*parsed, error);
  ASSERT_TRUE(loop) << error;
  // A bar is 4 * 480 = 1920 ticks, so the end at 3866 holds two whole bars and 26 ticks over; the
  // loop is 2 * 1920.
  EXPECT_EQ(*loop, 3840u) << "the few ticks after the last bar line are not part of the loop";
}

TEST(SmfTest, RefusesScoresWhoseVoicesDisagree) {
  struct Case {
    const char* what;
    Smf smf;
    const char* error;
  };
  // In the first case the second voice ends at 1946, one bar against the other's two. In the
  // second the end at 4026 still means two bars, but the note lasts until 4000, past 3840. In the
  // third the end at 426 does not fill one bar.
  const std::vector<Case> cases{
      {"a voice one bar short", MakeSmf({{{60, 1, 3840}}, {{48, 1, 1920}}}, {3866, 3866, 1946}), "track 2 is 1 bars long"},
      {"a note held past the end", MakeSmf({{{60, 1, 4000}}}, {4026, 4026}), "a note sounds past the last bar line"},
      {"under a bar", MakeSmf({{{60, 1, 400}}}, {426, 426}), "shorter than one bar"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoopTicks(c.smf, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // These bytes are a whole header that announces two tracks, with nothing after it.
  EXPECT_FALSE(Smf::Parse({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0}, error));
  EXPECT_NE(error.find("track 0 is missing"), std::string::npos) << error;
}

TEST(SmfTest, TheRenderRepeatsTheOpeningWithWholeNotes) {
  // Loop of two bars; the opening's first beat is repeated, a note begun later is not.
  const Smf smf = MakeSmf({{{60, 1, 480}, {64, 481, 960}, {67, 1921, 3840}}}, {3866, 3866});
  // Notes that begin in the first 480 ticks are copied 3840 ticks later with their full length:
  // key 60 at 1 to 480 comes back at 3841 to 4320. Key 64 begins at 481 and is left out.
  const Smf out = ExtendForLoop(smf, 3840, 480);
  std::vector<std::pair<std::uint32_t, int>> ons;
  std::vector<std::pair<std::uint32_t, int>> offs;
  for (const auto& e : out.tracks[1].events) {
    if (e.IsNoteOn()) ons.emplace_back(e.tick, e.bytes[1]);
    if (e.IsNoteOff()) offs.emplace_back(e.tick, e.bytes[1]);
  }
  const std::vector<std::pair<std::uint32_t, int>> wantOns{{1, 60}, {481, 64}, {1921, 67}, {3841, 60}};
  const std::vector<std::pair<std::uint32_t, int>> wantOffs{{480, 60}, {960, 64}, {3840, 67}, {4320, 60}};
  EXPECT_EQ(ons, wantOns);
  EXPECT_EQ(offs, wantOffs) << "the last note still ends on the loop's bar line";
  EXPECT_TRUE(out.tracks[1].events.back().IsEndOfTrack());
  // The end marker has to move from 3866 to at least 4320, or it would come before the repeated
  // note ends.
  EXPECT_GE(out.tracks[1].EndTick(), 3840u + 480u);
}

TEST(LoopMasterTest, TheTailFoldsOntoTheStartSoTheEndLeadsIntoIt) {
  // A render whose tail (after the loop) differs from its own opening: the loop must start with the tail
  // and crossfade back to its own opening.
  const std::size_t loop = 1000;
  const std::size_t tail = 200;
  // Samples are interleaved stereo, hence the factor of two. The render runs 50 frames past the
  // tail, and the right channel is the left one negated so that mixed-up channels would show.
  std::vector<float> render((loop + tail + 50) * 2);
  for (std::size_t f = 0; f < loop + tail + 50; ++f) {
    const float v = f < loop ? 0.1f : 0.5f;
    render[f * 2] = v;
    render[f * 2 + 1] = -v;
  }
  // Of the 200 tail frames the first 100 replace the opening outright and the last 100 fade from
  // 0.5 to the opening's 0.1. From frame 200 on the render is expected unchanged, and the result
  // is just the loop's length.
  const auto out = WrapTail(render, 2, loop, tail, 100);
  ASSERT_EQ(out.size(), loop * 2);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "frame 0 continues the render past the end";
  EXPECT_FLOAT_EQ(out[1], -0.5f);
  EXPECT_FLOAT_EQ(out[99 * 2], 0.5f);
  for (std::size_t f = 100; f < 200; ++f) {
    EXPECT_LE(out[f * 2], out[(f - 1) * 2]) << "the crossfade moves one way";
  }
  EXPECT_NEAR(out[199 * 2], 0.1f, 0.01f);
  EXPECT_FLOAT_EQ(out[500 * 2], 0.1f);
}

TEST(LoopMasterTest, TheLimiterHoldsTheCeilingAndWrapsAroundTheSeam) {
  const int rate = 8000;
  std::vector<float> samples(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(i)));
  samples[2] = 1.6f;  // a peak right after the seam: its look-ahead lies at the end of the buffer
  // The peak of 1.6 is about 4.1 dB above full scale, so bringing it to -2 dB takes a little over
  // 6 dB. The sine's 0.5 is below the ceiling of about 0.794 and needs no reduction itself.
  const double reduction = LimitCircular(samples, 1, rate, -2.0);
  EXPECT_LT(reduction, -6.0);
  const double ceiling = std::pow(10.0, -2.0 / 20.0);
  for (float s : samples) EXPECT_LE(std::fabs(s), ceiling + 1e-6);
  // Divides the last sample by its value before limiting, which gives the gain applied there; the
  // lower bound keeps the divisor from being zero.
  const double before = std::fabs(samples.back()) / std::max(1e-9, std::fabs(0.5 * std::sin(0.05 * (rate - 1))));
  EXPECT_LT(before, 0.99) << "the gain already falls at the end of the buffer, before the peak at its start";
}

TEST(SfxRecipeTest, ParseErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines count from 1. An error about the recipe as a whole, such as a missing length or voice,
  // is reported under 0.
  const std::vector<Case> cases{
      {"voice sine\n", "0: no length"},
      {"length 0.5\n", "0: no voice"},
      {"length 0.5\nvoice sine\nfreq loud\n", "3: not a number: loud"},
      {"length 0.5\nvoice organ\n", "2: voice needs one of"},
      {"length 0.5\nfreq 440\n", "2: freq belongs to a voice"},
      {"length 0.5\nvoice sine\nlength 1\n", "3: length belongs before the first voice"},
      {"length 20\nvoice sine\n", "1: length lies in 0.01..10 seconds"},
      {"length 0.5\nvoice noise\nfm 2 1\n", "3: fm works on a sine voice"},
      {"length 0.5\nvoice sine\nfilter notch 300\n", "3: filter needs lowpass"},
      {"length 0.5\nvoice sine\nwobble 3\n", "3: unknown word wobble"},
      {"length 0.5\npeak 0\nvoice sine\n", "2: peak lies in -40..-0.5 dBFS"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SfxRecipe::Parse(c.text, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the line number.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
  }
}

TEST(SfxRecipeTest, ARecipeRendersToItsLengthAndPeakWithSilentEnds) {
  std::string error;
  // The settings before the first voice hold for the whole effect; those after a voice line belong
  // to that voice. Comments appear both on their own line and after a setting.
  const auto recipe = SfxRecipe::Parse(
      "# comment\nlength 0.25\npeak -6\nreverb 0.5 0.3\nvoice square   # hard edges\nfreq 220 110\nattack 0\n"
      "voice noise\nfilter bandpass 2000 500 2\nrepeat 3 0.05 0.5\n",
      error);
  ASSERT_TRUE(recipe) << error;
  const auto samples = RenderSfx(*recipe, 44100);
  // 0.25 seconds at 44100 Hz are 11025 samples.
  ASSERT_EQ(samples.size(), 11025u);
  double peak = 0.0;
  for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  EXPECT_NEAR(20.0 * std::log10(peak), -6.0, 0.01);
  EXPECT_EQ(samples.front(), 0.0f);
  EXPECT_EQ(samples.back(), 0.0f);
  EXPECT_LT(std::fabs(samples[1]), 0.01f) << "a voice with no attack still starts on the fade-in";
  // The recipe has a noise voice, so this exact comparison holds only if the noise comes out the
  // same on each render.
  EXPECT_EQ(RenderSfx(*recipe, 44100), samples) << "the same recipe renders the same samples";
}

}  // namespace
