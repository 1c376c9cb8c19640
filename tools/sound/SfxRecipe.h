#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A sound effect as text: clip settings, then voices, each a source shaped by an envelope and a filter.
//
//   # a bright chime
//   length 0.8          clip length in seconds; the end fades out
//   peak -3             loudest sample in dBFS after rendering
//   reverb 0.5 0.25     room size and wet share, both 0..1
//   voice sine          sine, triangle, square, saw, noise or crackle
//   freq 1320 1760      start and end frequency in Hz (an exponential glide); crackle: clicks per second
//   at 0.05             start time in seconds
//   dur 0.6             length of the voice (default: to the end of the clip)
//   attack 0.005        rise to full level in seconds (default 0.004)
//   decay 0.5           seconds to fall by 60 dB after the attack (default: none, it holds)
//   level 0.8           amplitude, 0..1
//   filter lowpass 3000 800 0.7   lowpass, highpass or bandpass; start and end cutoff; resonance Q
//   fm 3.5 2 0          sine only: modulator at 3.5 x the frequency, index from 2 to 0
//   vibrato 6 20        rate in Hz, depth in cents
//   jitter 18 0.6       random swell of the level: rate in Hz, depth 0..1
//   drive 2             soft saturation (1: none)
//   repeat 2 0.14 0.7   the voice sounds 2 times, 0.14 s apart, each repeat 0.7 x as loud
//
// Every voice ends with a short release, so nothing stops on a step.
struct SfxVoice {
  enum class Source { Sine, Triangle, Square, Saw, Noise, Crackle };
  enum class Filter { None, Lowpass, Highpass, Bandpass };
  Source source = Source::Sine;
  double freqStart = 440.0;
  double freqEnd = 440.0;
  double at = 0.0;
  double dur = -1.0;  // < 0: to the end of the clip
  double attack = 0.004;
  double decay = 0.0;  // 0: holds
  double level = 1.0;
  Filter filter = Filter::None;
  double cutoffStart = 1000.0;
  double cutoffEnd = 1000.0;
  double q = 0.707;
  double fmRatio = 0.0;
  double fmIndexStart = 0.0;
  double fmIndexEnd = 0.0;
  double vibratoRate = 0.0;
  double vibratoCents = 0.0;
  double jitterRate = 0.0;
  double jitterDepth = 0.0;
  double drive = 1.0;
  int repeatCount = 1;
  double repeatInterval = 0.0;
  double repeatFactor = 1.0;
  int line = 0;
};

struct SfxRecipe {
  double length = 0.0;
  double peakDb = -3.0;
  double reverbRoom = 0.0;
  double reverbWet = 0.0;
  unsigned seed = 1;
  std::vector<SfxVoice> voices;

  // None with `error` as "N: message" (N the line, 0 for the whole text) when the text is not a recipe.
  static std::optional<SfxRecipe> Parse(std::string_view text, std::string& error);
};
