/*
 * Owns the process-wide random source and implements the seeded and the scripted one. Game draws
 * go to whichever source is installed, and a clock-seeded one is made on first use. In both, an
 * empty or reversed range returns the low bound without using up a draw or a queued value.
 */
#include "engine/Random.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
std::unique_ptr<Random>& Current() {
  static std::unique_ptr<Random> source;
  return source;
}
}  // namespace

Random& Random::Get() {
  if (!Current()) Current() = std::make_unique<SeededRandom>();
  return *Current();
}

// The previous source is destroyed here, so a reference kept from Get() dangles. Installing null
// makes the next Get() build a clock-seeded source.
void Random::Install(std::unique_ptr<Random> source) { Current() = std::move(source); }

SeededRandom::SeededRandom()
    : engine_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

SeededRandom::SeededRandom(std::uint64_t seed) : engine_(seed) {}

int SeededRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1: Range(0, 6) yields 0 to 5.
  std::uniform_int_distribution<int> dist(lo, hi - 1);
  return dist(engine_);
}

float SeededRandom::Range(float lo, float hi) {
  // Written as a negation so that a NaN bound also returns lo.
  if (!(hi > lo)) return lo;
  // Both bounds inclusive: draw on a fine integer grid.
  std::uniform_int_distribution<std::uint32_t> dist(0, 1u << 24);
  const float t = static_cast<float>(dist(engine_)) / static_cast<float>(1u << 24);
  return std::clamp(lo + (hi - lo) * t, lo, hi);
}

int ScriptedRandom::Range(int lo, int hi) {
  if (ints_.empty() || hi <= lo) return lo;
  const int v = ints_.front();
  ints_.pop_front();
  // A queued 9 asked for in [0, 6) comes out as 5.
  return std::clamp(v, lo, hi - 1);
}

float ScriptedRandom::Range(float lo, float hi) {
  if (floats_.empty() || !(hi > lo)) return lo;
  const float v = floats_.front();
  floats_.pop_front();
  return std::clamp(v, lo, hi);
}

}  // namespace engine
