/*
 * Checks the points a player spends on actions in battle, the level derived from them, heat mode,
 * and how all of it is saved and loaded. AddGauge takes points away and works out the level again,
 * InitPlayerTurn gives points back, and the IsCan methods only compare what is left with a cost.
 * The fixture gives each test a fresh data folder, so saved values do not pass from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "game/battle/ActionGauge.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"

namespace {

using ActionGaugeTest = BattleRulesTest;

TEST_F(ActionGaugeTest, ATurnSpendsWhatItsActionsCostAndTheNextTurnAddsFive) {
  ActionGauge gauge;
  gauge.InitGauge(false);
  EXPECT_EQ(gauge.countGauge, 5);
  gauge.AddGauge(3, false);  // a level 3 card
  EXPECT_EQ(gauge.countGauge, 2);
  // 5 - 3 leaves 2 points, and a card costs its own level, so level 2 is the highest that can
  // still be played.
  EXPECT_FALSE(gauge.IsCanAttackCard(3));
  EXPECT_TRUE(gauge.IsCanAttackCard(2));
  EXPECT_FALSE(gauge.IsCanShuffleCard());
  EXPECT_FALSE(gauge.IsCanEscape());
  EXPECT_FALSE(gauge.IsCanUseItem());
  EXPECT_FALSE(gauge.IsCanEquipItem());
  gauge.InitPlayerTurn();
  EXPECT_EQ(gauge.countGauge, 7);
  EXPECT_TRUE(gauge.IsCanShuffleCard());
  gauge.SetCountGauge(18);
  gauge.InitPlayerTurn();
  EXPECT_EQ(gauge.countGauge, 20) << "capped, not 23";
  gauge.AddGauge(99, false);
  EXPECT_EQ(gauge.countGauge, 0) << "never below 0";

  ActionGauge first;
  // Started with true, the gauge is empty instead of holding 5 points.
  first.InitGauge(true);
  EXPECT_EQ(first.countGauge, 0);
  EXPECT_FALSE(first.IsCanMatchCard()) << "a merge needs 1";
  first.SetCountGauge(1);
  EXPECT_TRUE(first.IsCanMatchCard());
  first.AddGauge(ActionGauge::CostMerge, false);
  EXPECT_EQ(first.countGauge, 0);
}

TEST_F(ActionGaugeTest, LevelsFollowTheSectionsAndTheFirstLevelTwoIsRemembered) {
  // Each level spans five points, level = points / 5 + 1, so only a full gauge of 20 reaches level
  // 5.
  const std::pair<int, int> bands[] = {{0, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {12, 3}, {15, 4}, {19, 4}, {20, 5}};
  for (const auto& [points, level] : bands) EXPECT_EQ(ActionGauge::GetCountHeatRate(points), level) << points;
  ActionGauge gauge;
  gauge.InitGauge(false);
  gauge.SetCountGauge(12);
  // The return value reports the first rise above level 1, even when the level jumps straight to
  // 3. The next charge leaves 10 points, still level 3, and reports nothing.
  EXPECT_TRUE(gauge.AddGauge(1, false)) << "11 points: level 3, the first time above 1";
  EXPECT_EQ(gauge.countHeatRate, 3);
  EXPECT_FALSE(gauge.AddGauge(1, false)) << "only once";
}

TEST_F(ActionGaugeTest, HeatModeKeepsThePointsAndRaisesTheDamageUntilTheNextBattle) {
  ActionGauge gauge;
  gauge.InitGauge(false);
  EXPECT_FLOAT_EQ(gauge.GetDamageRate(), 1.0f);
  gauge.isHeatMode = true;
  // Both rates fit 1 + (level - 1) / 2: level 3 doubles the damage, level 5 triples it. Outside
  // heat mode the rate stays 1.
  gauge.countHeatRate = 3;
  EXPECT_FLOAT_EQ(gauge.GetDamageRate(), 2.0f);
  gauge.countHeatRate = 5;
  EXPECT_FLOAT_EQ(gauge.GetDamageRate(), 3.0f);
  gauge.AddGauge(4, false);
  EXPECT_EQ(gauge.countGauge, 5) << "nothing charged while heat mode is on";
  gauge.AddGauge(4, true);
  EXPECT_EQ(gauge.countGauge, 1) << "a forced charge is taken";
  gauge.InitGauge(false);
  EXPECT_FALSE(gauge.isHeatMode);
  EXPECT_FLOAT_EQ(gauge.GetDamageRate(), 1.0f);
}

TEST_F(ActionGaugeTest, TheTutorialPassesEveryCheck) {
  ActionGauge gauge;
  gauge.InitGauge(true);
  bool tutorial = true;
  // Asked anew at each check, so clearing the captured flag brings the costs back at once. The
  // gauge is empty here, so without the skip every card would be refused.
  gauge.isSkipCheck = [&tutorial] { return tutorial; };
  EXPECT_TRUE(gauge.IsCanAttackCard(5));
  EXPECT_TRUE(gauge.IsCanEscape());
  tutorial = false;
  EXPECT_FALSE(gauge.IsCanAttackCard(1));
}

// Saved values are outside input: the first version's form is converted (and written back), and every
// value is brought into its range.
TEST_F(ActionGaugeTest, LoadingConvertsTheFirstVersionAndClampsWhatTheSaveHolds) {
  struct Case {
    const char* what;
    int points, level;
    bool heat, ver2;
    int countHeat;
    int wantPoints, wantLevel, wantCountHeat;
  };
  // The first version stored points within the level, so loading adds five for each level below: 2
  // at level 3 becomes 2 + 2 x 5 = 12. In heat mode the points stay and countHeat becomes 5.
  // Points and level are clamped separately, so 99 points at level 1 load as 20 at level 1. The
  // huge level must be clamped before it is multiplied, or the int would overflow.
  const Case cases[] = {
      {"version 2 as saved", 12, 3, false, true, 0, 12, 3, 0},
      {"first version: points within the level", 2, 3, false, false, 0, 12, 3, 0},
      {"first version capped at 20", 4, 5, false, false, 0, 20, 5, 0},
      {"first version in heat mode", 2, 3, true, false, 0, 2, 3, 5},
      {"points past the gauge", 99, 1, false, true, 0, 20, 1, 0},
      {"negative points", -7, 1, false, true, 0, 0, 1, 0},
      {"level 0 and 9", 3, 0, false, true, 9, 3, 1, 5},
      {"a huge first-version level", 3, 2147483647, false, false, 0, 20, 5, 0},
  };
  for (const Case& c : cases) {
    // All five keys are written for every case, since the store keeps the values of the case
    // before.
    PrefsStore::SetInt(SettingData::GetKey(ActionGauge::KeyCountGauge), c.points);
    PrefsStore::SetInt(SettingData::GetKey(ActionGauge::KeyCountHeatRate), c.level);
    PrefsStore::SetBool(SettingData::GetKey(ActionGauge::KeyIsHeatMode), c.heat);
    PrefsStore::SetBool(SettingData::GetKey(ActionGauge::KeyIsVer2), c.ver2);
    PrefsStore::SetInt(SettingData::GetKey(ActionGauge::KeyCountHeat), c.countHeat);
    ActionGauge gauge;
    gauge.Load();
    EXPECT_EQ(gauge.countGauge, c.wantPoints) << c.what;
    EXPECT_EQ(gauge.countHeatRate, c.wantLevel) << c.what;
    EXPECT_EQ(gauge.countHeat, c.wantCountHeat) << c.what;
    EXPECT_EQ(gauge.isHeatMode, c.heat) << c.what;
    // The mark must be set by Load itself; otherwise a second load would convert again and turn 12
    // points at level 3 into 22, capped to 20.
    EXPECT_TRUE(PrefsStore::GetBool(SettingData::GetKey(ActionGauge::KeyIsVer2))) << c.what;
    if (!c.ver2) {
      EXPECT_EQ(PrefsStore::GetInt(SettingData::GetKey(ActionGauge::KeyCountGauge)), c.wantPoints) << c.what;
    }
  }
}

TEST_F(ActionGaugeTest, ANewSaveLoadsAsAFreshGaugeAndSavedValuesRoundTrip) {
  ActionGauge fresh;
  fresh.Load();
  EXPECT_EQ(fresh.countGauge, 0);
  EXPECT_EQ(fresh.countHeatRate, 1);
  ActionGauge gauge;
  gauge.InitGauge(false);
  gauge.SetCountGauge(17);
  // A charge of 0 takes no points but brings the level in line with them: 17 / 5 + 1 = 4.
  gauge.AddGauge(0, false);
  gauge.Save();
  ActionGauge back;
  back.Load();
  EXPECT_EQ(back.countGauge, 17);
  EXPECT_EQ(back.countHeatRate, 4);
  EXPECT_TRUE(back.isShowHeatModeOnHelp);
}

}  // namespace
