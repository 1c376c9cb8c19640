/*
 * Renders a parsed recipe to mono samples. RenderSfx lets RenderVoice add every repeat of every
 * voice to one double-precision mix, then applies reverb, a high-pass, the end fades and the peak
 * scaling. That order matters: the fades follow the filters so that the clip ends at zero, and the
 * peak is measured last so that it holds for the finished clip. Oscillator, filter and random
 * state belong to a single RenderVoice call, so repeats share nothing but the mix.
 */
#include "tools/sound/SfxSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction for the saw and square edges.
double PolyBlep(double t, double dt) {
  // t is the phase in 0..1 and dt the phase step of one sample. Within one step after the wrap the
  // result runs from -1 to 0, within one step before it from 0 to 1. A saw at phase 0 thus gives
  // -1 - (-1) = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// State-variable filter in the trapezoidal form: stable while the cutoff moves.
struct Svf {
  double ic1 = 0.0;
  double ic2 = 0.0;
  double Step(double x, double cutoff, double q, SfxVoice::Filter type, int rate) {
    // The tangent runs off to infinity at half the rate, hence the cap: at 44100 Hz a cutoff of
    // 20000 is held at 19845.
    const double g = std::tan(kPi * std::min(cutoff, 0.45 * rate) / rate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (type) {
      case SfxVoice::Filter::Lowpass: return v2;
      case SfxVoice::Filter::Highpass: return x - k * v1 - v2;
      case SfxVoice::Filter::Bandpass: return v1;
      case SfxVoice::Filter::None: break;
    }
    return x;
  }
};

void RenderVoice(const SfxVoice& v, int repeat, double clipLength, int rate, unsigned seed, std::vector<double>& mix) {
  const double start = v.at + repeat * v.repeatInterval;
  if (start >= clipLength) return;
  // A voice never outlasts the clip, whether its length is given or left at the negative default.
  const double dur = std::min(v.dur < 0.0 ? clipLength - start : v.dur, clipLength - start);
  const auto first = static_cast<std::size_t>(std::lround(start * rate));
  const auto count = static_cast<std::size_t>(std::lround(dur * rate));
  if (count < 2) return;
  // A fixed seed makes the draws repeatable. The two jitter draws below happen even without
  // jitter, so moving or dropping them would change the sound of noise and crackle voices.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double gain = v.level * std::pow(v.repeatFactor, repeat);
  // Very short voices release over a quarter of their length: 10 ms gives 2.5 ms.
  const double release = std::min(0.006, dur / 4.0);
  double phase = 0.0;
  double modPhase = 0.0;
  double jitterFrom = unit(random);
  double jitterTo = unit(random);
  double jitterPos = 0.0;
  Svf filter;
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double along = t / dur;
    // Equal times cover equal pitch intervals: 1320 to 1760 Hz passes about 1524 Hz halfway, not
    // 1540.
    double freq = v.freqStart * std::pow(v.freqEnd / v.freqStart, along);
    if (v.vibratoRate > 0.0) freq *= std::pow(2.0, v.vibratoCents / 1200.0 * std::sin(2.0 * kPi * v.vibratoRate * t));
    const double dt = freq / rate;
    double s = 0.0;
    switch (v.source) {
      case SfxVoice::Source::Sine: {
        const double index = v.fmIndexStart + (v.fmIndexEnd - v.fmIndexStart) * along;
        s = std::sin(2.0 * kPi * phase + (v.fmRatio > 0.0 ? index * std::sin(2.0 * kPi * modPhase) : 0.0));
        break;
      }
      case SfxVoice::Source::Triangle: s = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
      case SfxVoice::Source::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case SfxVoice::Source::Square: {
        // The square jumps up at phase 0 and down at 0.5, so it takes two corrections, the second
        // with the phase shifted by half a cycle and the opposite sign.
        s = phase < 0.5 ? 1.0 : -1.0;
        s += PolyBlep(phase, dt);
        s -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      }
      case SfxVoice::Source::Noise: s = uniform(random); break;
      // freq / rate is the chance of a click in each sample, so a freq of 20 gives about 20 clicks
      // a second at random heights.
      case SfxVoice::Source::Crackle: s = unit(random) < freq / rate ? uniform(random) : 0.0; break;
    }
    // The phase is summed step by step, since computing it from t times a moving freq would bend
    // the pitch. The wrap keeps it in 0..1, as PolyBlep and the wave shapes expect.
    phase += dt;
    phase -= std::floor(phase);
    modPhase += dt * v.fmRatio;
    modPhase -= std::floor(modPhase);
    if (v.filter != SfxVoice::Filter::None) {
      const double cutoff = v.cutoffStart * std::pow(v.cutoffEnd / v.cutoffStart, along);
      s = filter.Step(s, cutoff, v.q, v.filter, rate);
    }
    // Dividing by tanh(drive) keeps an input of 1 at 1: with drive 2, 0.5 becomes 0.79. Saturating
    // ahead of the envelope keeps the tone the same while the voice fades.
    if (v.drive > 1.0) s = std::tanh(v.drive * s) / std::tanh(v.drive);
    double env = v.attack > 0.0 && t < v.attack ? t / v.attack : 1.0;
    // The exponent reaches -3 after decay seconds, a factor of 0.001 or -60 dB.
    if (v.decay > 0.0 && t > v.attack) env *= std::pow(10.0, -3.0 * (t - v.attack) / v.decay);
    // count is rounded, so t can pass dur slightly; the max stops the curve from rising again.
    if (t > dur - release) env *= 0.5 - 0.5 * std::cos(kPi * std::max(0.0, dur - t) / release);
    if (v.jitterRate > 0.0) {
      jitterPos += v.jitterRate / rate;
      if (jitterPos >= 1.0) {
        jitterPos -= 1.0;
        jitterFrom = jitterTo;
        jitterTo = unit(random);
      }
      const double w = 0.5 - 0.5 * std::cos(kPi * jitterPos);
      // Jitter only lowers the level: depth 0.6 moves it between 1 and 0.4.
      env *= 1.0 - v.jitterDepth * (jitterFrom + (jitterTo - jitterFrom) * w);
    }
    mix[first + i] += gain * env * s;
  }
}

// A small room: parallel damped combs into allpasses, delays tuned for 44.1 kHz and scaled to the rate.
void AddReverb(std::vector<double>& mix, double room, double wet, int rate) {
  if (wet <= 0.0) return;
  static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<int, 4> kAllpasses{556, 441, 341, 225};
  const double scale = rate / 44100.0;
  // Room 0..1 maps to 0.7..0.98; staying below 1 is what lets the combs die away.
  const double feedback = 0.7 + 0.28 * room;
  const double damp = 0.3;
  std::vector<double> out(mix.size(), 0.0);
  for (int length : kCombs) {
    // At least one sample, since an empty buffer would make the modulo below divide by zero.
    std::vector<double> buffer(static_cast<std::size_t>(std::max(1.0, length * scale)), 0.0);
    std::size_t pos = 0;
    double store = 0.0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
      const double y = buffer[pos];
      // A low-pass inside the loop, so high frequencies fade faster than low ones.
      store = y * (1.0 - damp) + store * damp;
      buffer[pos] = mix[i] * 0.015 + store * feedback;
      pos = (pos + 1) % buffer.size();
      out[i] += y;
    }
  }
  for (int length : kAllpasses) {
    std::vector<double> buffer(static_cast<std::size_t>(std::max(1.0, length * scale)), 0.0);
    std::size_t pos = 0;
    for (double& x : out) {
      const double b = buffer[pos];
      buffer[pos] = x + b * 0.5;
      x = b - x;
      pos = (pos + 1) % buffer.size();
    }
  }
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = mix[i] * (1.0 - wet) + out[i] * wet * 3.0;
}

}  // namespace

std::vector<float> RenderSfx(const SfxRecipe& recipe, int rate) {
  const auto frames = static_cast<std::size_t>(std::lround(recipe.length * rate));
  std::vector<double> mix(frames, 0.0);
  // The factor spreads neighbouring recipe seeds: seed 1 starts its voices at 7920, seed 2 at
  // 15839. Inserting a voice shifts the seeds of those after it.
  unsigned seed = recipe.seed * 7919u;
  for (const auto& voice : recipe.voices) {
    for (int r = 0; r < voice.repeatCount; ++r) RenderVoice(voice, r, recipe.length, rate, ++seed, mix);
  }
  AddReverb(mix, recipe.reverbRoom, recipe.reverbWet, rate);
  // No offset: a one-pole high-pass well under hearing.
  {
    const double a = std::exp(-2.0 * kPi * 15.0 / rate);
    double prevIn = 0.0;
    double prevOut = 0.0;
    for (double& x : mix) {
      const double y = a * (prevOut + x - prevIn);
      prevIn = x;
      prevOut = y;
      x = y;
    }
  }
  // Both ends fade on a raised cosine: 1 ms in (the voices' attacks shape the rest), 12 ms out.
  const auto fadeIn = std::min(frames / 4, static_cast<std::size_t>(rate / 1000));
  // The quarter cap keeps the two fades from overlapping in short clips: 882 frames fade out over
  // 220 instead of 529.
  const auto fadeOut = std::min(frames / 4, static_cast<std::size_t>(rate * 12 / 1000));
  for (std::size_t i = 0; i < fadeIn; ++i) mix[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeIn);
  for (std::size_t i = 0; i < fadeOut; ++i) {
    mix[frames - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeOut);
  }
  double peak = 0.0;
  for (double x : mix) peak = std::max(peak, std::fabs(x));
  const double target = std::pow(10.0, recipe.peakDb / 20.0);
  // A silent mix gets gain 0 instead of a division by zero. A peak setting of -3 dB is a target of
  // about 0.708.
  const double gain = peak > 0.0 ? target / peak : 0.0;
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(mix[i] * gain);
  if (!out.empty()) {
    out.front() = 0.0f;
    out.back() = 0.0f;
  }
  return out;
}
