/*
 * Masters a rendered loop in a fixed order: MasterLoop checks the render's length, WrapTail cuts
 * it to the loop, libebur128 measures it, one gain moves it to the target loudness, and
 * LimitCircular pulls down peaks that then pass the ceiling. The limiter comes last, so a limited
 * loop can end a little under the target. Samples are interleaved and lengths count frames, so a
 * sample's index is frame times channels plus channel.
 */
#include "tools/sound/LoopMaster.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <deque>

// The last output frame is render frame loopFrames - 1 and the first comes from render frame
// loopFrames, so the seam joins two neighbours of one continuous render. With a tail of 4 and a
// crossfade of 2 the weights for k = 0..3 are 0, 0, 1/3 and 2/3.
std::vector<float> WrapTail(const std::vector<float>& render, int channels, std::size_t loopFrames,
                            std::size_t tailFrames, std::size_t crossfadeFrames) {
  const auto ch = static_cast<std::size_t>(channels);
  std::vector<float> out(render.begin(), render.begin() + static_cast<long>(loopFrames * ch));
  // Without the clamp the unsigned subtraction below would wrap for a tail shorter than the
  // crossfade.
  crossfadeFrames = std::min(crossfadeFrames, tailFrames);
  const std::size_t fadeStart = tailFrames - crossfadeFrames;
  for (std::size_t k = 0; k < tailFrames && k < loopFrames; ++k) {
    // Weight of the loop's own opening; 0 where only the wrapped render counts.
    const double w = k < fadeStart ? 0.0 : static_cast<double>(k - fadeStart + 1) / static_cast<double>(crossfadeFrames + 1);
    for (std::size_t c = 0; c < ch; ++c) {
      const float wrapped = render[(loopFrames + k) * ch + c];
      const float own = render[k * ch + c];
      out[k * ch + c] = static_cast<float>((1.0 - w) * wrapped + w * own);
    }
  }
  return out;
}

double LimitCircular(std::vector<float>& samples, int channels, int rate, double ceilingDb) {
  const auto ch = static_cast<std::size_t>(channels);
  const std::size_t frames = samples.size() / ch;
  if (frames == 0) return 0.0;
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  // Gain each frame needs on its own.
  std::vector<double> need(frames, 1.0);
  bool any = false;
  for (std::size_t i = 0; i < frames; ++i) {
    double peak = 0.0;
    for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, static_cast<double>(std::fabs(samples[i * ch + c])));
    if (peak > ceiling) {
      // One gain serves all channels of a frame, which keeps the stereo balance. At a ceiling of
      // -2 dB (0.794) a peak of 1.0 needs 0.794.
      need[i] = ceiling / peak;
      any = true;
    }
  }
  if (!any) return 0.0;
  const auto ahead = static_cast<std::size_t>(std::max(1, rate * 3 / 1000));  // 3 ms
  const std::size_t window = 2 * ahead + 1;
  auto at = [&](const std::vector<double>& v, long i) {
    const long n = static_cast<long>(frames);
    return v[static_cast<std::size_t>(((i % n) + n) % n)];
  };
  // Minimum over [i - ahead, i + ahead] (a sliding-window minimum on the circle).
  std::vector<double> low(frames);
  {
    // The queued indices have rising needs, so the front is the minimum of j - 2a..j, the window
    // centred on i = j - a. It can't run empty while old indices are dropped, because j was just
    // pushed.
    std::deque<long> q;
    const long n = static_cast<long>(frames);
    const long a = static_cast<long>(ahead);
    for (long j = -a; j < n + a; ++j) {
      while (!q.empty() && at(need, q.back()) >= at(need, j)) q.pop_back();
      q.push_back(j);
      while (q.front() < j - 2 * a) q.pop_front();
      const long i = j - a;
      if (i >= 0 && i < n) low[static_cast<std::size_t>(i)] = at(need, q.front());
    }
  }
  // Averaging over the same width keeps every frame at or under its need while taking out the steps.
  std::vector<double> smooth(frames);
  {
    double sum = 0.0;
    const long n = static_cast<long>(frames);
    const long a = static_cast<long>(ahead);
    for (long j = -a; j <= a; ++j) sum += at(low, j);
    for (long i = 0; i < n; ++i) {
      // Each low averaged here had frame i inside its own window, so none exceeds need[i] and
      // neither does their mean.
      smooth[static_cast<std::size_t>(i)] = sum / static_cast<double>(window);
      sum += at(low, i + a + 1) - at(low, i - a);
    }
  }
  // Release: the gain climbs back slowly; two laps around the circle settle the state at the seam.
  const double release = std::exp(-1.0 / (0.08 * rate));
  double g = 1.0;
  std::vector<double> gain(frames);
  for (int lap = 0; lap < 2; ++lap) {
    for (std::size_t i = 0; i < frames; ++i) {
      // A drop is taken at once; on the way up the remaining reduction shrinks to 37 % every 80
      // ms, so 0.5 climbs to about 0.82 in that time. The second lap overwrites the gains of the
      // first.
      g = std::min(smooth[i], 1.0 - (1.0 - g) * release);
      gain[i] = g;
    }
  }
  double deepest = 1.0;
  for (std::size_t i = 0; i < frames; ++i) {
    deepest = std::min(deepest, gain[i]);
    for (std::size_t c = 0; c < ch; ++c) samples[i * ch + c] = static_cast<float>(samples[i * ch + c] * gain[i]);
  }
  return 20.0 * std::log10(deepest);
}

bool MasterLoop(const std::vector<float>& render, const LoopMasterSettings& s, LoopMasterResult& result,
                std::string& error) {
  const auto ch = static_cast<std::size_t>(s.channels);
  if (s.loopFrames == 0 || render.size() < (s.loopFrames + s.tailFrames) * ch) {
    error = "the render is shorter than the loop and its tail";
    return false;
  }
  const auto crossfade = static_cast<std::size_t>(s.crossfadeSeconds * s.rate);
  result.samples = WrapTail(render, s.channels, s.loopFrames, s.tailFrames, crossfade);

  ebur128_state* meter = ebur128_init(static_cast<unsigned>(s.channels), static_cast<unsigned long>(s.rate), EBUR128_MODE_I);
  if (meter == nullptr) {
    error = "cannot start the loudness meter";
    return false;
  }
  // Measured over the loop twice, as it is heard, so the gating sees no start from silence.
  ebur128_add_frames_float(meter, result.samples.data(), s.loopFrames);
  ebur128_add_frames_float(meter, result.samples.data(), s.loopFrames);
  double lufs = 0.0;
  const int status = ebur128_loudness_global(meter, &lufs);
  ebur128_destroy(&meter);
  // Silence measures as minus infinity, which would turn into an infinite gain below.
  if (status != EBUR128_SUCCESS || !std::isfinite(lufs)) {
    error = "the piece is silent";
    return false;
  }
  result.inputLufs = lufs;
  // A loop measured at -23 LUFS with a target of -18 gets +5 dB, a factor of about 1.78.
  result.gainDb = s.targetLufs - lufs;
  const auto gain = static_cast<float>(std::pow(10.0, result.gainDb / 20.0));
  for (float& v : result.samples) v *= gain;
  result.limitedDb = LimitCircular(result.samples, s.channels, s.rate, s.ceilingDb);
  return true;
}
