#pragma once

// Percent rolls that may have decimals.
class Probability {
 public:
  // Decimals beyond this many are dropped, so the draw range stays within [0, 100 * 10^6).
  static constexpr int MaxDecimalDigits = 6;

  // With d the decimals of the percent's shortest decimal form (at most MaxDecimalDigits) and
  // scale = 10^d: true when a uniform integer in [0, 100 * scale) is below the percent times scale,
  // truncated. 12.5 hits when a draw in [0, 1000) is below 125. The threshold comes from the decimal
  // digits themselves, so 0.29 is 29 of 10000 and not 28 through float noise. One draw per call.
  static bool DetectFromPercent(float percent);
  static bool DetectFromPercent(double percent);
  static bool DetectFromPercent(int percent);
};
