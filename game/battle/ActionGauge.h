#pragma once
#include <functional>

// The action gauge without a screen: the points a player turn may spend, what each action costs, the
// refill at each player turn, and the heat-mode damage rate with its conversion from the first version of
// the saved values. HeatGaugeManager shows it and owns the turn-end button.
class ActionGauge {
 public:
  static constexpr int MaxCountGaugeDefault = 5;  // points per gauge section
  static constexpr int MAX_GAUGE_SCALE = 4;       // sections
  static constexpr int maxHeatRate = 5;
  static constexpr int MAX_COUNT_HEAT = 5;
  static constexpr int CostShuffle = 3;
  static constexpr int CostEscape = 3;
  static constexpr int CostItem = 3;
  static constexpr int CostEquip = 3;
  static constexpr int CostMerge = 1;

  // Saved keys (with the play-mode prefix).
  static constexpr const char* KeyCountGauge = "HeatGaugeManager.countGauge";
  static constexpr const char* KeyCountHeatRate = "HeatGaugeManager.countHeatRate";
  static constexpr const char* KeyIsHeatMode = "HeatGaugeManager.isHeatMode";
  static constexpr const char* KeyIsShowHeatModeOnHelp = "HeatGaugeManager.isShowHeatModeOnHelp";
  static constexpr const char* KeyIsVer2 = "HeatGaugeManager.isVer2";
  static constexpr const char* KeyCountHeat = "HeatGaugeManager.countHeat";

  int countGauge = 0;
  int maxCountGauge = MaxCountGaugeDefault;
  int countHeatRate = 1;
  bool isHeatMode = false;
  int countHeat = 0;
  bool isShowHeatModeOnHelp = false;

  // While it answers true (the battle tutorial before its end) every check passes.
  std::function<bool()> isSkipCheck;

  int MaxPoints() const { return maxCountGauge * MAX_GAUGE_SCALE; }
  // The gauge level 1..5 of a number of points: one level per full section, 5 when full.
  static int GetCountHeatRate(int points, int pointsPerSection = MaxCountGaugeDefault);

  // A new battle: heat mode off, 5 points (0 when the monsters strike first), level 1.
  void InitGauge(bool isZeroStart);
  // A new player turn: 5 more points, up to the maximum.
  void InitPlayerTurn();
  // Takes count points away (never below 0); nothing while heat mode is on unless isForce. Answers true
  // when this charge first raised the level above 1 (the caller saves then).
  bool AddGauge(int count, bool isForce);
  void SetCountGauge(int count);

  bool IsCanAttackCard(int level) const;  // points >= level
  bool IsCanMatchCard() const { return IsCanAttackCard(CostMerge); }
  bool IsCanUseItem() const { return AtLeastThree(); }
  bool IsCanEquipItem() const { return AtLeastThree(); }
  bool IsCanEscape() const { return AtLeastThree(); }
  bool IsCanShuffleCard() const { return AtLeastThree(); }

  // The multiplier of card damage: 1, or 1.0 to 3.0 by level while heat mode is on.
  float GetDamageRate() const;
  // Heat mode never runs out by turns.
  static bool MinusGauge() { return false; }

  // The first version counted the points within the current level only.
  void ExchangeDataV1toV2();
  // Saved values from outside: points to 0..20, level to 1..5, counters to 0..5.
  void Clamp();

  void Save() const;
  // A new battle's state, then the saved values (converted from the first version when they are in its
  // form, and saved back then), clamped.
  void Load();

  void SetTutorialHeatGaugeState();
  void SetTutorialHeatGaugeState2();

 private:
  bool AtLeastThree() const;
};
