#pragma once

// The paid services of the merchants and the training ground: identifying every unknown piece, lifting
// every curse, and training up to the next level.
class MerchantCommands {
 public:
  static void Install();

  static constexpr int TrainingPricePerExp = 3;
  static constexpr int TrainingMinutes = 180;
  static constexpr float TrainingCoverSeconds = 2.0f;
  static constexpr float TrainingPauseSeconds = 0.5f;
  static constexpr float TrainingUncoverSeconds = 1.5f;

  // Gold for the pieces: 20 for each unknown one, 100 for each cursed one.
  static int IdentifyPrice(int unknownCount);
  static int ReleaseCursePrice(int cursedCount);
  // Gold for training at a level that needs `needed` experience in all, with `exp` gathered; none at the
  // last level or without a row for the next (never 0 or less: a free or paid-back level).
  static int TrainingPrice(int needed, int exp);
};
