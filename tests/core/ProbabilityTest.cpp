/*
 * Checks how Probability::DetectFromPercent turns a percent into one integer draw and a hit or a
 * miss. The fixture installs a scripted random source, so a test sets the next draw, makes the
 * call and reads back the range that was asked for. A draw hits when it is below the percent
 * scaled to that range, and the range grows tenfold for each decimal kept.
 */
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>

#include "engine/Random.h"
#include "game/core/Probability.h"

namespace {

// Answers scripted draws and remembers the range of each integer draw.
class RangeRecorder : public engine::Random {
 public:
  int Range(int lo, int hi) override {
    lastLo = lo;
    lastHi = hi;
    ++draws;
    return next;
  }
  // Float draws are neither counted nor remembered, so the checks rest on integer draws.
  float Range(float lo, float) override { return lo; }
  int next = 0;
  int lastLo = -1;
  int lastHi = -1;
  int draws = 0;
};

class ProbabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto source = std::make_unique<RangeRecorder>();
    // The pointer is taken before the move, which leaves source empty; the fixture does not own
    // the recorder.
    random = source.get();
    engine::Random::Install(std::move(source));
  }
  void TearDown() override { engine::Random::Install(std::make_unique<engine::SeededRandom>()); }
  RangeRecorder* random = nullptr;
};

// Pairs a draw just below the threshold with one on it. 12.5 has one decimal, so the range is 100
// * 10 = 1000 and the threshold 125: 124 hits, 125 misses.
TEST_F(ProbabilityTest, FractionalPercentScalesTheDraw) {
  struct Case {
    float percent;
    int draw;
    int range;
    bool hit;
  };
  const Case cases[] = {
      {12.5f, 124, 1000, true},
      {12.5f, 125, 1000, false},
      {0.5f, 4, 1000, true},
      {0.5f, 5, 1000, false},
      {0.29f, 28, 10000, true},  // from the decimal digits: 29 of 10000, no float noise
      {0.29f, 29, 10000, false},
      {33.333332f, 33333331, 100000000, true},
      {33.333332f, 33333332, 100000000, false},
      {0.0f, 0, 100, false},
      {100.0f, 99, 100, true},
      {30.0f, 29, 100, true},
      {30.0f, 30, 100, false},
  };
  for (const auto& c : cases) {
    random->next = c.draw;
    EXPECT_EQ(Probability::DetectFromPercent(c.percent), c.hit) << c.percent << " draw " << c.draw;
    EXPECT_EQ(random->lastLo, 0);
    EXPECT_EQ(random->lastHi, c.range) << c.percent;
  }
}

TEST_F(ProbabilityTest, ManyDecimalsAreCappedAndNeverOverflow) {
  // 1e-7 has seven decimals: capped to six, which leave nothing, so it never hits.
  random->next = 0;
  EXPECT_FALSE(Probability::DetectFromPercent(1e-7f));
  EXPECT_LE(random->lastHi, 100000000);
  // A double with long decimals still draws within the int range.
  random->next = 0;
  EXPECT_TRUE(Probability::DetectFromPercent(0.1234567890123));
  EXPECT_EQ(random->lastHi, 100000000);
  // Decimals past the sixth are cut, not rounded: 0.123456 becomes 123456 of 100000000, so this
  // draw misses. Rounding up to 123457 would make it a hit.
  random->next = 123456;
  EXPECT_FALSE(Probability::DetectFromPercent(0.1234567890123));
}

TEST_F(ProbabilityTest, OutOfRangePercents) {
  struct Case {
    double percent;
    bool hit;
  };
  const Case cases[] = {
      {250.75, true},
      {1e30, true},
      {-0.5, false},
      {-1e30, false},
      {std::numeric_limits<double>::infinity(), true},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto& c : cases) {
    // Zero is the lowest draw, so a miss here means that no draw can hit.
    random->next = 0;
    const int before = random->draws;
    EXPECT_EQ(Probability::DetectFromPercent(c.percent), c.hit) << c.percent;
    EXPECT_EQ(random->draws, before + 1);  // one draw per call, whatever the percent
    EXPECT_GT(random->lastHi, 0);
  }
}

TEST_F(ProbabilityTest, IntPercentDrawsInHundred) {
  random->next = 49;
  EXPECT_TRUE(Probability::DetectFromPercent(50));
  EXPECT_EQ(random->lastHi, 100);
  random->next = 50;
  EXPECT_FALSE(Probability::DetectFromPercent(50));
}

}  // namespace
