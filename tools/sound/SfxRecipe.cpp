/*
 * Reads a recipe line by line into an SfxRecipe, stopping at the first error. Each line is a key
 * and its arguments: clip settings must come first, a voice line appends a voice with default
 * values, and the lines after it change that newest voice. Ranges are checked here because the
 * synthesiser divides by several of these values and takes powers of their ratios without checking
 * again. When a key is repeated, the last one counts.
 */
#include "tools/sound/SfxRecipe.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Succeeds only when the whole word is one finite number: "3x" stops before the end, and "inf"
// parses but is refused by isfinite. from_chars ignores the locale, so the decimal sign is a point
// on every machine; it also takes no leading plus. out may have been written even on false.
bool Number(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

std::optional<SfxRecipe> SfxRecipe::Parse(std::string_view text, std::string& error) {
  SfxRecipe recipe;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  // Captures lineNo by reference, so the message carries the line being read at the time of the
  // call; the checks after the loop set it to 0 first.
  auto fail = [&](const std::string& message) {
    error = std::to_string(lineNo) + ": " + message;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut comes before the words are split, so a comment may follow a setting; a line left
    // empty is skipped but still counted.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    std::vector<double> n;
    // These two keys take a word as their first argument and read their own. For the others n
    // matches args one to one, so a passed count() also guards the indices into n. An unknown key
    // with a word behind it is therefore reported as "not a number".
    if (key != "voice" && key != "filter") {
      for (const auto& a : args) {
        double v = 0.0;
        if (!Number(a, v)) return fail("not a number: " + a);
        n.push_back(v);
      }
    }
    auto count = [&](std::size_t lo, std::size_t hi) { return args.size() >= lo && args.size() <= hi; };
    // Fetched anew for each line, since push_back may move the voices and leave an older pointer
    // dangling.
    SfxVoice* voice = recipe.voices.empty() ? nullptr : &recipe.voices.back();
    if (key == "length" || key == "peak" || key == "seed" || key == "reverb") {
      if (voice != nullptr) return fail(key + " belongs before the first voice");
      if (key == "reverb") {
        if (!count(2, 2)) return fail("reverb needs a room size and a wet share");
        if (n[0] < 0 || n[0] > 1 || n[1] < 0 || n[1] > 1) return fail("reverb values lie in 0..1");
        recipe.reverbRoom = n[0];
        recipe.reverbWet = n[1];
        continue;
      }
      if (!count(1, 1)) return fail(key + " needs one value");
      if (key == "length") {
        if (n[0] <= 0.01 || n[0] > 10) return fail("length lies in 0.01..10 seconds");
        recipe.length = n[0];
      } else if (key == "peak") {
        if (n[0] > -0.5 || n[0] < -40) return fail("peak lies in -40..-0.5 dBFS");
        recipe.peakDb = n[0];
      } else {
        // Sign and fraction are dropped: -7.9 gives seed 7.
        recipe.seed = static_cast<unsigned>(std::fabs(n[0]));
      }
      continue;
    }
    if (key == "voice") {
      static const std::map<std::string, SfxVoice::Source> kSources{
          {"sine", SfxVoice::Source::Sine},   {"triangle", SfxVoice::Source::Triangle},
          {"square", SfxVoice::Source::Square}, {"saw", SfxVoice::Source::Saw},
          {"noise", SfxVoice::Source::Noise}, {"crackle", SfxVoice::Source::Crackle}};
      if (args.size() != 1 || kSources.count(args[0]) == 0) {
        return fail("voice needs one of sine, triangle, square, saw, noise, crackle");
      }
      SfxVoice v;
      v.source = kSources.at(args[0]);
      v.line = lineNo;
      recipe.voices.push_back(v);
      continue;
    }
    // From here on voice is not null. A misspelt key ahead of the first voice also ends here, not
    // at "unknown word".
    if (voice == nullptr) return fail(key + " belongs to a voice: start one with \"voice\"");
    if (key == "filter") {
      static const std::map<std::string, SfxVoice::Filter> kFilters{{"lowpass", SfxVoice::Filter::Lowpass},
                                                                    {"highpass", SfxVoice::Filter::Highpass},
                                                                    {"bandpass", SfxVoice::Filter::Bandpass}};
      if (args.size() < 2 || args.size() > 4 || kFilters.count(args[0]) == 0) {
        return fail("filter needs lowpass, highpass or bandpass and a cutoff (an end cutoff and a Q may follow)");
      }
      std::vector<double> f;
      for (std::size_t i = 1; i < args.size(); ++i) {
        double v = 0.0;
        if (!Number(args[i], v)) return fail("not a number: " + args[i]);
        f.push_back(v);
      }
      voice->filter = kFilters.at(args[0]);
      voice->cutoffStart = f[0];
      // "filter lowpass 3000" holds 3000 Hz with Q 0.707. The arguments go by position, so a Q can
      // only be given together with an end cutoff.
      voice->cutoffEnd = f.size() > 1 ? f[1] : f[0];
      voice->q = f.size() > 2 ? f[2] : 0.707;
      if (voice->cutoffStart < 10 || voice->cutoffEnd < 10 || voice->cutoffStart > 20000 || voice->cutoffEnd > 20000) {
        return fail("cutoffs lie in 10..20000 Hz");
      }
      if (voice->q < 0.1 || voice->q > 30) return fail("Q lies in 0.1..30");
      continue;
    }
    auto positive = [&](double v) { return v >= 0.0; };
    if (key == "freq") {
      if (!count(1, 2)) return fail("freq needs a start and maybe an end frequency");
      voice->freqStart = n[0];
      voice->freqEnd = n.size() > 1 ? n[1] : n[0];
      // Both ends must be above 0 because the glide raises end / start to a power.
      if (voice->freqStart <= 0 || voice->freqEnd <= 0 || voice->freqStart > 20000 || voice->freqEnd > 20000) {
        return fail("frequencies lie in 0..20000 Hz");
      }
    } else if (key == "at" || key == "dur" || key == "attack" || key == "decay" || key == "level" || key == "drive") {
      if (!count(1, 1) || !positive(n[0])) return fail(key + " needs one value of 0 or more");
      // Values are stored before the last range checks; that does no harm, as a failed Parse
      // returns no recipe at all.
      double& field = key == "at"       ? voice->at
                      : key == "dur"    ? voice->dur
                      : key == "attack" ? voice->attack
                      : key == "decay"  ? voice->decay
                      : key == "level"  ? voice->level
                                        : voice->drive;
      field = n[0];
      // Levels only weigh the voices against each other, since the finished clip is scaled to its
      // peak setting.
      if (key == "level" && n[0] > 4) return fail("level lies in 0..4");
      if (key == "drive" && n[0] < 1) return fail("drive is 1 or more");
    } else if (key == "fm") {
      // The ratio must be above 0 because the synthesiser takes 0, the default, as no modulation.
      if (!count(2, 3) || n[0] <= 0 || n[1] < 0 || (n.size() > 2 && n[2] < 0)) {
        return fail("fm needs a ratio above 0 and one or two indices of 0 or more");
      }
      if (voice->source != SfxVoice::Source::Sine) return fail("fm works on a sine voice");
      voice->fmRatio = n[0];
      voice->fmIndexStart = n[1];
      voice->fmIndexEnd = n.size() > 2 ? n[2] : n[1];
    } else if (key == "vibrato" || key == "jitter") {
      if (!count(2, 2) || n[0] < 0 || n[1] < 0) return fail(key + " needs a rate and a depth");
      if (key == "vibrato") {
        voice->vibratoRate = n[0];
        voice->vibratoCents = n[1];
      } else {
        if (n[1] > 1) return fail("jitter depth lies in 0..1");
        voice->jitterRate = n[0];
        voice->jitterDepth = n[1];
      }
    } else if (key == "repeat") {
      if (!count(2, 3) || n[0] < 1 || n[0] > 64 || n[1] < 0) return fail("repeat needs a count 1..64 and an interval");
      // A fractional count is cut down, so 2.7 sounds twice.
      voice->repeatCount = static_cast<int>(n[0]);
      voice->repeatInterval = n[1];
      voice->repeatFactor = n.size() > 2 ? n[2] : 1.0;
    } else {
      return fail("unknown word " + key);
    }
  }
  // 0 is the default and no accepted length is that small, so it means the line was absent.
  if (recipe.length <= 0.0) {
    lineNo = 0;
    return fail("no length");
  }
  if (recipe.voices.empty()) {
    lineNo = 0;
    return fail("no voice");
  }
  return recipe;
}
