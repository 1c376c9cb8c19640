#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Turns a render of a piece (its loop followed by the repeated opening, so the last notes ring on) into a
// seamless loop at a common loudness. Everything that has memory runs around the loop as a circle, so the
// end leads into the start without a step.
struct LoopMasterSettings {
  int channels = 2;
  int rate = 44100;
  std::size_t loopFrames = 0;   // the loop's length
  std::size_t tailFrames = 0;   // how much of the render past the loop is the opening again
  double crossfadeSeconds = 1.5;
  double targetLufs = -18.0;
  double ceilingDb = -2.0;      // sample peak after limiting
};

struct LoopMasterResult {
  std::vector<float> samples;  // loopFrames * channels, interleaved
  double inputLufs = 0.0;
  double gainDb = 0.0;
  double limitedDb = 0.0;      // deepest gain reduction of the limiter (0: none)
};

// `render` holds at least loopFrames + tailFrames frames. None with `error` set otherwise.
bool MasterLoop(const std::vector<float>& render, const LoopMasterSettings& settings, LoopMasterResult& result,
                std::string& error);

// Folds the ringing past the loop onto its start: frame k of the loop becomes frame loop + k of the render
// while the tails last, then crossfades back into frame k over `crossfadeFrames`.
std::vector<float> WrapTail(const std::vector<float>& render, int channels, std::size_t loopFrames,
                            std::size_t tailFrames, std::size_t crossfadeFrames);

// A peak limiter whose look-ahead and release wrap around the end of the buffer. Returns the deepest gain
// reduction in dB (0 or below).
double LimitCircular(std::vector<float>& samples, int channels, int rate, double ceilingDb);
