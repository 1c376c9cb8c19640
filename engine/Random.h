#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <random>

namespace engine {

// The one uniform random source. Integer draws take [lo, hi), float draws [lo, hi].
class Random {
 public:
  virtual ~Random() = default;
  virtual int Range(int lo, int hi) = 0;
  virtual float Range(float lo, float hi) = 0;

  // The source the game draws from; a clock-seeded one until another is installed.
  static Random& Get();
  static void Install(std::unique_ptr<Random> source);
};

// Mersenne twister, seeded from the clock or from --seed.
class SeededRandom : public Random {
 public:
  SeededRandom();  // clock seed
  explicit SeededRandom(std::uint64_t seed);
  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;

 private:
  std::mt19937_64 engine_;
};

// Tests script exact rolls: each draw takes the next queued value (clamped into the asked range); when the
// queue is empty it falls back to the low bound.
class ScriptedRandom : public Random {
 public:
  void PushInt(int value) { ints_.push_back(value); }
  void PushFloat(float value) { floats_.push_back(value); }
  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;
  std::size_t PendingInts() const { return ints_.size(); }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace engine
