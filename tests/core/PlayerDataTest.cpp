/*
 * Exercises the player singleton from first start to level-up: defaults, saving and loading, the
 * clock, HP and statuses, battle boosts and growth. The first GetInstance loads the stored values,
 * so a test that plants its own does so beforehand. Other managers are reached through the hooks
 * in Subsystems, which tests replace with lambdas that count calls or return fixed numbers. Some
 * changes stay in memory until a save and others write at once, so several tests compare the
 * object with the file's text.
 */
#include "game/core/PlayerData.h"

#include <gtest/gtest.h>

#include <limits>

#include "LogCapture.h"
#include "PlayerFixture.h"

namespace {

using PlayerDataTest = PlayerFixture;

TEST_F(PlayerDataTest, FirstStartHasTheDefaultsAndTheFileAlreadyHoldsThem) {
  PlayerData& p = PlayerData::GetInstance();
  EXPECT_EQ(p.characterId, 50);
  EXPECT_EQ(p.currentCharacterData, CharacterData::GetInstance().GetCharacterByIndex(50));
  EXPECT_EQ(p.playerLv, 1);
  EXPECT_EQ(p.playerGp, 0);
  EXPECT_EQ((std::array{p.playerVit, p.playerStr, p.playerInt, p.playerAgi, p.playerDex, p.playerMen}),
            (std::array{5, 4, 3, 2, 1, 6}));
  EXPECT_EQ(p.playerHp, 50);
  // Ten HP for each point of Vit: 5 * 10.
  EXPECT_EQ(p.PlayerMaxHp(), 50);
  EXPECT_EQ(p.coinCount, 300);
  EXPECT_EQ(p.stoneCount, 30);
  EXPECT_EQ(p.storagePageNum, 0);
  EXPECT_EQ(p.elapsedSecond, 0);
  EXPECT_EQ(p.currentTownPlace, "Opening");
  EXPECT_FALSE(p.IsInDungeon());
  EXPECT_EQ(p.dungeonId, -1);
  EXPECT_EQ(p.dungeonAreaIndex, -1);

  // Character values carry the character's number after the key, shared ones such as coins do not.
  // The value held in playerMen is stored as playerChm. The popup flag has no mode prefix because
  // both modes share it.
  for (const char* entry : {"Story.PlayerData.playerVit.50 : 5 : System.Int32",
                            "Story.PlayerData.playerChm.50 : 6 : System.Int32",
                            "Story.PlayerData.playerHp.50 : 50 : System.Int32",
                            "Story.PlayerData.playerLv.50 : 1 : System.Int32",
                            "Story.PlayerData.coinCount : 300 : System.Int32",
                            "Story.PlayerData.currentTownPlace : Opening : System.String",
                            "Story.PlayerData.SkillUpPercentAtk : 0 : System.Single",
                            "Story.PlayerData.dungeonAreaIndex : -1 : System.Int32",
                            "PlayerData.isShownFirstDungeonPopup : False : System.Boolean"}) {
    EXPECT_TRUE(FileHas(entry)) << entry;
  }
  EXPECT_FALSE(FileHas("Challenge."));
}

TEST_F(PlayerDataTest, SavedStateComesBackAfterARestart) {
  PlayerData& p = PlayerData::GetInstance();
  p.PlusVit(3);
  p.AddGold(77);
  p.AddTimeMinutes(90);
  p.SetStone(true);
  p.SkillUpAvoid(12.5f);
  p.currentTownPlace = "Bar";
  p.SetIsInDungeon(true);
  p.dungeonId = 3;
  p.dungeonAreaIndex = 7;
  // AddGold and the plain field writes above have not reached the file, so without this save the
  // restart would lose them.
  p.Save(true);
  Restart();
  // Fetched anew after the restart; p is not used from here on.
  PlayerData& q = PlayerData::GetInstance();
  EXPECT_EQ(q.playerVit, 8);
  EXPECT_EQ(q.coinCount, 377);
  // 90 minutes * 60.
  EXPECT_EQ(q.elapsedSecond, 5400);
  EXPECT_TRUE(q.isStone);
  EXPECT_EQ(q.CountStone(), 10);
  EXPECT_EQ(q.skillUpPercentAvoid, 12.5f);
  EXPECT_EQ(q.currentTownPlace, "Bar");
  EXPECT_TRUE(q.IsInDungeon());
  EXPECT_EQ(q.dungeonId, 3);
  EXPECT_EQ(q.dungeonAreaIndex, 7);
}

// Values from a damaged or edited save: an unknown character and numbers out of their ranges.
TEST_F(PlayerDataTest, LoadedValuesOutsideTheirRangesAreBroughtBackWithAnErrorLog) {
  // Planted before the first GetInstance, since that is when values are loaded and checked.
  PrefsStore::SetInt("Story.PlayerData.characterId", 77);
  PrefsStore::SetInt("Story.PlayerData.elapsedSecond", -5);
  PrefsStore::SetInt("Story.PlayerData.coinCount", 99999999);
  PrefsStore::SetInt("Story.PlayerData.storagePageNum", 31);
  PrefsStore::SetInt("Story.PlayerData.CountStonePhase", 9);
  // Stored for character 50, not 77: the character is settled first and its record is read
  // afterwards, so this level is the one that gets cut to 99.
  PrefsStore::SetInt("Story.PlayerData.playerLv.50", 120);
  PrefsStore::SetInt("Story.PlayerData.oldTiredSecond", std::numeric_limits<int>::min());
  PrefsStore::SetFloat("Story.PlayerData.SkillUpPercentMagic", std::numeric_limits<float>::quiet_NaN());
  PrefsStore::SetFloat("Story.PlayerData.SkillUpPercentAvoid", -std::numeric_limits<float>::infinity());
  LogCapture log;
  PlayerData& p = PlayerData::GetInstance();
  EXPECT_EQ(p.characterId, 50);
  EXPECT_TRUE(log.HasError("PlayerData.Load: no character 77, character 50 is used"));
  EXPECT_EQ(p.elapsedSecond, 0);
  EXPECT_EQ(p.coinCount, 9999999);
  EXPECT_EQ(p.storagePageNum, 30);
  EXPECT_EQ(p.CountStonePhase(), 5);
  EXPECT_EQ(p.playerLv, 99);
  EXPECT_TRUE(log.HasError("elapsedSecond = -5 is out of range"));
  // Infinity and NaN become 0 and are not moved to the nearest limit. NaN needs a check of its own
  // because every ordered comparison with it is false.
  EXPECT_EQ(p.skillUpPercentMagic, 0.0f);
  EXPECT_EQ(p.skillUpPercentAvoid, 0.0f);
  EXPECT_TRUE(log.HasError("skillUpPercentMagic is not a finite number"));
  EXPECT_EQ(p.oldTiredSecond, 0);
}

// Level, parameters and HP belong to a character and are parked in its record on a change. Gold,
// the clock and ordinary named values belong to the play-through and carry over. Names starting
// with CF_ are removed, and quests and friendships are started afresh.
TEST_F(PlayerDataTest, ChangeCharacterKeepsEachCharactersRecordAndResetsTheModesFlags) {
  int questResets = 0;
  int friendshipResets = 0;
  PlayerData::Subsystems().initializeAllQuest = [&] { ++questResets; };
  PlayerData::Subsystems().initializeAllFriendShip = [&] { ++friendshipResets; };
  PlayerData& p = PlayerData::GetInstance();
  p.PlusStr(10);
  p.playerLv = 4;
  p.AddDamage(20);
  p.AddGold(100);
  p.AddTimeMinutes(60);
  p.SetValue("CF_MET_MIRA", 1);
  p.SetValue("scenario_phase", 2);
  // The same flag in the other mode's slot, which the change must not touch.
  PrefsStore::SetInt("Challenge.Value.CF_MET_MIRA", 1);

  ASSERT_TRUE(p.ChangeCharacter(41));  // never played: table parameters and full HP
  EXPECT_EQ(p.characterId, 41);
  EXPECT_EQ(p.playerVit, 8);
  EXPECT_EQ(p.playerStr, 7);
  EXPECT_EQ(p.playerLv, 1);
  // Vit 8 * 10, the full HP of a new character.
  EXPECT_EQ(p.playerHp, 80);
  EXPECT_EQ(p.coinCount, 400);
  // Fatigue is counted from the moment of the change, 60 minutes * 60, so the newcomer does not
  // inherit earlier hours.
  EXPECT_EQ(p.oldTiredSecond, 3600);
  EXPECT_EQ(questResets, 1);
  EXPECT_EQ(friendshipResets, 1);
  EXPECT_FALSE(PrefsStore::HasKey("Story.Value.CF_MET_MIRA"));
  EXPECT_EQ(p.GetValue("scenario_phase"), 2);
  EXPECT_TRUE(PrefsStore::HasKey("Challenge.Value.CF_MET_MIRA"));

  ASSERT_TRUE(p.ChangeCharacter(50));  // played before: its record comes back
  EXPECT_EQ(p.playerStr, 14);
  EXPECT_EQ(p.playerLv, 4);
  // 50 - 20: the damage comes back with the record, there is no healing on return.
  EXPECT_EQ(p.playerHp, 30);
  EXPECT_EQ(p.coinCount, 400);

  LogCapture log;
  EXPECT_FALSE(p.ChangeCharacter(99));
  EXPECT_TRUE(log.HasError("ChangeCharacter: no character 99"));
  EXPECT_EQ(p.characterId, 50);
  // One reset for each of the two changes that succeeded; the refused one returned before touching
  // anything.
  EXPECT_EQ(questResets, 2);
}

// Names with a leading underscore are computed from the player's state, other names are looked up
// among the stored values. A name found in neither way is read as a number, which is how "15"
// gives 15, while "-3" gives 0.
TEST_F(PlayerDataTest, NamedValues) {
  PlayerData& p = PlayerData::GetInstance();
  CharacterData::GetInstance().GetCharacterByIndex(16)->friendship = 35;
  bool workingOn16 = true;
  // workingOn16 and the id are read at each call, so the answer follows the current state of the
  // test.
  PlayerData::Subsystems().isWorkingCharacterQuest = [&](int id) { return id == 16 && workingOn16; };
  p.SetValue("scenario_phase", 4);
  p.elapsedSecond = 86400 * 2 + 3600 * 19 + 60 * 7;  // day 3, 19:07
  p.storagePageNum = 29;
  struct Case {
    const char* name;
    int value;
  } cases[] = {
      {"_day", 3}, {"_trueday", 2}, {"_hour", 19}, {"_minute", 7}, {"_isNight", 1}, {"_isTired", 0},
      {"_isTiredLittle", 0}, {"_isNoTired", 1}, {"_gold", 300}, {"_stonenum", 30}, {"_storage_page_num", 29},
      {"_is_storage_max_page", 0}, {"_isRewardAdLoaded", 0}, {"_fs_pc016", 35}, {"_isWorking_PC016", 1},
      {"_isClear_PC016", 0}, {"_isPlayer_PC050", 1}, {"_isPlayer_pc041", 0}, {"scenario_phase", 4},
      {"15", 15}, {"never_set", 0}, {"-3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(p.GetValue(c.name), c.value) << c.name;

  p.storagePageNum = 30;
  EXPECT_EQ(p.GetValue("_is_storage_max_page"), 1);
  // Until a manager is set, the name above answers 0.
  p.SetAdManager([] { return true; });
  EXPECT_EQ(p.GetValue("_isRewardAdLoaded"), 1);

  LogCapture log;
  // An underscore name that is not known also ends in the number reading, where the text fails to
  // parse, logs and gives 0.
  EXPECT_EQ(p.GetValue("_unset"), 0);
  EXPECT_TRUE(log.HasError("StringToInt"));
  EXPECT_EQ(p.GetValue("_fs_nobody"), 0);  // falls through to the number reading
  EXPECT_TRUE(log.HasError("GetFriendShipValueName: nobody is unknown character"));
  EXPECT_EQ(p.GetValue("_isPlayer_nobody"), 0);
  EXPECT_TRUE(log.HasError("IsPlayer: invalid value name: _isPlayer_nobody"));
  EXPECT_EQ(p.GetValue("_isClear_nobody"), 0);
  EXPECT_TRUE(log.HasError("IsClearClearCharacterQuest: invalid value name: _isClear_nobody"));
}

TEST_F(PlayerDataTest, SetValueReachesTheFileAtOnceAndAddGoldDoesNot) {
  PlayerData& p = PlayerData::GetInstance();
  p.AddGold(5);
  EXPECT_TRUE(FileHas("Story.PlayerData.coinCount : 300 : System.Int32"));
  p.SetValue("door_open", 1);
  EXPECT_TRUE(FileHas("Story.Value.door_open : 1 : System.Int32"));
  EXPECT_TRUE(FileHas("Story.PlayerData.coinCount : 305 : System.Int32"));  // SetValue saves the player too
}

TEST_F(PlayerDataTest, MoneyStonesAndStoragePagesStayInTheirRanges) {
  PlayerData& p = PlayerData::GetInstance();
  p.AddGold(2147483000);  // would overflow before the clamp
  EXPECT_EQ(p.coinCount, 9999999);
  p.MinusGold(10000000);
  // Spending more than is held leaves 0, not a debt; stones behave the same way with 30 - 31.
  EXPECT_EQ(p.coinCount, 0);
  p.MinusStone(31);
  EXPECT_EQ(p.stoneCount, 0);
  p.AddCrystal(2147483647, false);
  p.AddCrystal(5, false);
  EXPECT_EQ(p.stoneCount, 2147483647);  // no cap, but no wrap either
  // AddCrystal saves by itself, unlike AddGold.
  EXPECT_TRUE(FileHas("Story.PlayerData.stoneCount : 2147483647 : System.Int32"));

  p.SetStoragePageNum(29);
  EXPECT_TRUE(p.AddStoragePageNum());
  EXPECT_TRUE(FileHas("Story.PlayerData.storagePageNum : 30 : System.Int32"));
  // Changed in memory alone. If the refused page below saved the player, the file would show 5 and
  // not the 0 written earlier.
  p.coinCount = 5;
  EXPECT_FALSE(p.AddStoragePageNum());
  EXPECT_TRUE(FileHas("Story.PlayerData.coinCount : 0 : System.Int32"));  // nothing saved
  LogCapture log;
  // A page number out of range is refused with an error and the old one kept; it is not clamped.
  // That differs from loading, where 31 is brought back to 30.
  p.SetStoragePageNum(31);
  p.SetStoragePageNum(-1);
  EXPECT_EQ(p.storagePageNum, 30);
  EXPECT_TRUE(log.HasError("SetStoragePageNum: error = 31"));
}

TEST_F(PlayerDataTest, FirstDungeonFlagIsSharedByBothModesAndSurvivesARestart) {
  PlayerData::GetInstance().SetIsShownFirstDungeonPopup(true);
  PlayerData::GetInstance().Save(true);
  Restart();
  // The flag was set in Story and is read in Challenge, so it passes both a restart and a change
  // of mode.
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_TRUE(PlayerData::GetInstance().IsShownFirstDungeonPopup());
}

TEST_F(PlayerDataTest, EquipmentAddsToTheParametersWithinTheirRange) {
  PlayerData& p = PlayerData::GetInstance();
  // Vit 5 + 120 is held at 99, Str 4 - 10 at 0, and Men becomes 6 + 2.
  PlayerData::Subsystems().equipTotal = [](PlayerData::Param param) {
    return param == PlayerData::Param::Vit ? 120 : (param == PlayerData::Param::Str ? -10 : 2);
  };
  EXPECT_EQ(p.PlayerVit(), 99);
  EXPECT_EQ(p.PlayerStr(), 0);
  EXPECT_EQ(p.PlayerMen(), 8);
  // The maximum follows the Vit with equipment, after its clamp: 99 * 10.
  EXPECT_EQ(p.PlayerMaxHp(), 990);
}

// ---- clock and fatigue ------------------------------------------------------------------------------

TEST_F(PlayerDataTest, ClockValuesOverTheMonth) {
  struct Case {
    int second;
    int trueDay, moonAge, day, hour, minute;
    bool night, midnight;
  } cases[] = {
      {0, 0, 0, 1, 0, 0, true, true},
      {21599, 0, 0, 1, 5, 59, true, true},
      {21600, 0, 0, 1, 6, 0, false, false},
      {64799, 0, 0, 1, 17, 59, false, false},
      {64800, 0, 0, 1, 18, 0, true, false},
      {86399, 0, 0, 1, 23, 59, true, false},
      {86400, 1, 1, 2, 0, 0, true, true},
      {2591940, 29, 29, 30, 23, 59, true, false},
      {2592000, 30, 0, 1, 0, 0, true, true},
  };
  PlayerData& p = PlayerData::GetInstance();
  for (const auto& c : cases) {
    p.elapsedSecond = c.second;
    SCOPED_TRACE(c.second);
    EXPECT_EQ(p.GetTrueDay(), c.trueDay);
    EXPECT_EQ(p.GetMoonAge(), c.moonAge);
    EXPECT_EQ(p.GetDay(), c.day);
    EXPECT_EQ(p.GetHour(), c.hour);
    EXPECT_EQ(p.GetMinute(), c.minute);
    EXPECT_EQ(p.IsNight(), c.night);
    EXPECT_EQ(p.IsMidNight(), c.midnight);
  }
}

TEST_F(PlayerDataTest, ClockSettersAndTheDayRollover) {
  PlayerData& p = PlayerData::GetInstance();
  // Goes to 23:59 of day 30, so a single minute is enough to cross into the next cycle.
  p.SetLastMinutes();
  EXPECT_EQ(p.GetDay(), 30);
  EXPECT_EQ(p.GetTrueDay(), 29);
  p.AddTimeMinutes(1);
  EXPECT_EQ(p.GetTrueDay(), 30);  // the town ends the cycle at the next place switch
  EXPECT_EQ(p.GetMoonAge(), 0);
  EXPECT_EQ(p.GetDay(), 1);
  // Back to the start of the first cycle, true day included, not to day 1 of the current one.
  p.MoveDay(1);
  EXPECT_EQ(p.elapsedSecond, 0);
  p.MoveDay(15);
  const int day15 = p.elapsedSecond;
  // Lands on midnight of day 15, the same second as MoveDay(15), and not on day 30.
  p.MoveLastDay();
  EXPECT_EQ(p.elapsedSecond, day15);
  EXPECT_EQ(p.GetDay(), 15);
  EXPECT_EQ(p.GetHour(), 0);
  p.ResetTimeToFirstDay();
  EXPECT_EQ(p.GetDay(), 1);
  EXPECT_EQ(p.GetHour(), 8);
  p.AddTimeMinutes(-100000);  // the clock never runs below 0
  EXPECT_EQ(p.elapsedSecond, 0);
  LogCapture log;
  p.MoveDay(0);
  // A refused day leaves the clock where it was.
  EXPECT_EQ(p.elapsedSecond, 0);
  EXPECT_TRUE(log.HasError("MoveDay: invalid day = 0"));
}

TEST_F(PlayerDataTest, TiredWhenCarryingMoreThanVitPlusStr) {
  PlayerData& p = PlayerData::GetInstance();
  EXPECT_FALSE(p.IsTired());  // no equipment manager
  // Captured by reference, so the later change to 10 is seen without setting the hook again. A
  // load equal to the allowance is still fine; tiredness needs more.
  float weight = 9.0f;        // Vit 5 + Str 4
  PlayerData::Subsystems().totalEquipWeight = [&] { return weight; };
  EXPECT_FALSE(p.IsTired());
  EXPECT_EQ(p.GetAllowableWeight(), 9.0f);
  weight = 10.0f;
  EXPECT_TRUE(p.IsTired());
  EXPECT_EQ(p.GetValue("_isTired"), 1);
  EXPECT_EQ(p.GetValue("_isNoTired"), 0);
}

TEST_F(PlayerDataTest, FatigueCounterAndItsRecoveries) {
  PlayerData& p = PlayerData::GetInstance();
  // The amount recovered is a share of the panel's maximum stamina, so without a panel nothing can
  // be computed and the answer is false.
  EXPECT_FALSE(p.RecoverTired(50));  // no status panel
  PlayerData::Subsystems().statusMaxStamina = [] { return std::optional<int>(9999); };
  EXPECT_FALSE(p.RecoverTired(50));  // nothing to recover
  p.tired = 6000;
  EXPECT_TRUE(p.RecoverTired(50));
  // 50 percent of 9999 is 4999 after truncation, and 6000 - 4999 = 1001.
  EXPECT_EQ(p.tired, 1001);
  EXPECT_EQ(p.AddTired(10), 1001);  // answers the counter, changes nothing
  p.elapsedSecond = 5000;
  p.oldTiredSecond = 0;
  p.AddTiredByTime();
  // The marker moves in whole steps of 1800 seconds. From 0 to 5000 that is two steps, and the
  // remaining 1400 seconds count towards the next one.
  EXPECT_EQ(p.oldTiredSecond, 3600);
  EXPECT_EQ(p.tired, 1001);
  p.elapsedSecond = std::numeric_limits<int>::max();
  p.oldTiredSecond = std::numeric_limits<int>::min();  // far behind: the difference needs 64 bits
  p.AddTiredByTime();
  // However far behind it was, the marker ends less than one step behind the clock and not ahead
  // of it. The gap here is 4294967295, about twice what an int holds.
  EXPECT_GT(p.oldTiredSecond, p.elapsedSecond - 1800);
  EXPECT_LE(p.oldTiredSecond, p.elapsedSecond);
  p.elapsedSecond = 5000;
  // Clears the counter and moves the marker to the present, so time already passed is not charged
  // later.
  p.ResetTired();
  EXPECT_TRUE(p.IsMaxStamina());
  EXPECT_EQ(p.oldTiredSecond, 5000);
}

// ---- HP and statuses --------------------------------------------------------------------------------

TEST_F(PlayerDataTest, HpStaysWithinZeroAndTheMaximum) {
  PlayerData& p = PlayerData::GetInstance();
  // AddDamage returns the HP that is left, while RecoveryHpByItem returns the change that really
  // took place: 80 offered to an empty bar of 50 gives 50.
  EXPECT_EQ(p.AddDamage(70), 0);
  EXPECT_TRUE(p.IsDead());
  EXPECT_EQ(p.RecoveryHpByItem(80), 50);
  EXPECT_TRUE(p.isHpFull());
  p.AddDamage(40);
  p.RecoveryHpPercent(33);  // 16 of 50
  // 10 left after the damage, plus 16.
  EXPECT_EQ(p.playerHp, 26);
  EXPECT_EQ(p.GetMaxHpPercent(50), 25);
  p.skillUpMaxHp = 9500;
  p.playerVit = 99;
  // 99 * 10 + 9500 would be 10490; the maximum itself is capped.
  EXPECT_EQ(p.PlayerMaxHp(), 9999);
  p.skillUpMaxHp = 0;
  p.playerVit = 5;
  p.playerHp = 80;
  // HP 80 over a maximum of 50 is cut to 50 even though nothing is healed. A negative item then
  // takes away no more than is there.
  EXPECT_EQ(p.RecoveryHpByItem(0), -30);  // a lowered maximum cuts the HP
  EXPECT_EQ(p.RecoveryHpByItem(-100), -50);
  EXPECT_EQ(p.playerHp, 0);
}

// Paralysis ends on turn 5 and bleeding on turn 10. Stone counts down from 10, and each time it
// runs out the phase rises by one and the count starts over; phase 5, on turn 50, means death. The
// curse kills when its 20 turns are used up.
TEST_F(PlayerDataTest, StatusCountersOverTurns) {
  PlayerData& p = PlayerData::GetInstance();
  p.SetParalysis(true);
  p.SetBleed(true);
  ASSERT_TRUE(p.SetStone(true));
  ASSERT_TRUE(p.SetCurse(true));
  p.SetPoison(true);
  p.SetConfuse();
  EXPECT_FALSE(p.SetStone(true));  // already stone: the counters do not restart
  EXPECT_FALSE(p.SetCurse(true));
  struct Check {
    int turn;
    bool paralysis, bleed;
    int stone, phase, curse;
    bool stoneDead, curseDead;
  } checks[] = {
      {1, true, true, 9, 0, 19, false, false},     {4, true, true, 6, 0, 16, false, false},
      {5, false, true, 5, 0, 15, false, false},   {10, false, false, 10, 1, 10, false, false},
      {20, false, false, 10, 2, 0, false, true},   {49, false, false, 1, 4, 0, false, true},
      {50, false, false, 10, 5, 0, true, true},    {70, false, false, 10, 5, 0, true, true},
  };
  // Runs on across the rows, so each row continues from the state the previous one left.
  int turn = 0;
  LogCapture log;
  for (const auto& c : checks) {
    while (turn < c.turn) {
      p.ChangeStatusByTurn();
      ++turn;
    }
    SCOPED_TRACE("turn " + std::to_string(turn));
    EXPECT_EQ(p.isParalysis, c.paralysis);
    EXPECT_EQ(p.isBleed, c.bleed);
    EXPECT_EQ(p.CountStone(), c.stone);
    EXPECT_EQ(p.CountStonePhase(), c.phase);
    EXPECT_EQ(p.CountCurse(), c.curse);
    EXPECT_EQ(p.IsStoneDead(), c.stoneDead);
    EXPECT_EQ(p.IsCurseDead(), c.curseDead);
  }
  EXPECT_TRUE(log.HasInfo("countStone:10 countCurse:0 countBleed:0"));
  EXPECT_TRUE(p.isPoison);  // poison and confusion are not counted down
  EXPECT_EQ(p.CountConfuse(), 10);
  EXPECT_TRUE(p.isBadStatusForTurnDamage());

  // Curing stone also clears its phase. The second call finds no stone and answers false.
  EXPECT_TRUE(p.RecoveryStoneByItem());
  EXPECT_EQ(p.CountStonePhase(), 0);
  EXPECT_FALSE(p.RecoveryStoneByItem());
  p.RecoverBySpring();
  EXPECT_FALSE(p.isPoison);
  EXPECT_FALSE(p.isConfuse);
  EXPECT_TRUE(p.isCurse);  // the spring leaves the curse
  EXPECT_TRUE(p.RecoveryCurseByItem());
  // Poison, stone and curse are gone by now, so no damage is due at the turn's end.
  EXPECT_FALSE(p.isBadStatusForTurnDamage());
}

// A flag records that the curse was taken in the current battle. Winning lifts a flagged curse,
// fleeing keeps it, and a curse brought into the battle stays either way.
TEST_F(PlayerDataTest, BattleEndLiftsOnlyACurseTakenInThatBattleUnlessFled) {
  struct Case {
    bool cursedBefore;
    bool isEscape;
    bool cursedAfter;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    PlayerData& p = PlayerData::GetInstance();
    // The same singleton serves all four cases, and a curse may be left over from the one before.
    p.RecoveryAllStatus(true);
    p.SetIsCursedInThisBattle(false);
    if (c.cursedBefore) {
      p.SetCurse(true);
      // SetCurse raises the flag, so it is lowered by hand to make the curse an old one.
      p.SetIsCursedInThisBattle(false);  // the battle starts afterwards
    }
    // For a player already cursed this must not raise the flag again, or the battle's end would
    // lift the old curse.
    p.SetCurse(true);  // no effect when already cursed
    p.SetParalysis(true);
    p.ResetStatusForBattleEnd(c.isEscape);
    EXPECT_EQ(p.isCurse, c.cursedAfter) << c.cursedBefore << c.isEscape;
    EXPECT_FALSE(p.isParalysis);
    // Cleared whatever the outcome, ready for the next battle.
    EXPECT_FALSE(p.IsCursedInThisBattle());
  }
}

TEST_F(PlayerDataTest, BigRecoveries) {
  PlayerData& p = PlayerData::GetInstance();
  EXPECT_FALSE(p.RecoveryComplete());  // healthy: nothing changes
  p.AddDamage(10);
  p.SetBleed(true);
  p.tired = 5;
  p.elapsedSecond = 4000;
  EXPECT_TRUE(p.RecoveryComplete());
  EXPECT_TRUE(p.isHpFull());
  EXPECT_FALSE(p.isBleed);
  EXPECT_EQ(p.tired, 0);
  // The fatigue marker moves to the present along with the counter, as in ResetTired.
  EXPECT_EQ(p.oldTiredSecond, 4000);

  int questResets = 0;
  PlayerData::Subsystems().initializeAllQuest = [&] { ++questResets; };
  p.SetValue("CF_TALKED", 1);
  p.SetStone(true);
  p.AddDamage(50);
  p.playerLv = 7;
  p.elapsedSecond = 2592000;
  // Goes back to 8:00 of day 1, 8 * 3600 = 28800. Body, quests and CF_ flags start over, but the
  // level is kept.
  p.RestartFromFirstDay();
  EXPECT_EQ(p.elapsedSecond, 28800);
  EXPECT_TRUE(p.isHpFull());
  EXPECT_FALSE(p.isStone);
  EXPECT_EQ(p.playerLv, 7);
  EXPECT_EQ(questResets, 1);
  EXPECT_FALSE(PrefsStore::HasKey("Story.Value.CF_TALKED"));

  // The loss is rounded down, so the odd coin stays with the player: 7 loses 3 and keeps 4, and a
  // single coin is not lost.
  for (auto [before, after] : {std::pair{7, 4}, {1, 1}, {0, 0}, {300, 150}}) {
    p.coinCount = before;
    p.LostHalfGold();
    EXPECT_EQ(p.coinCount, after) << before;
  }
}

TEST_F(PlayerDataTest, BattleBoosts) {
  PlayerData& p = PlayerData::GetInstance();
  int refreshes = 0;
  PlayerData::Subsystems().updateStatus = [&] { ++refreshes; };
  p.SkillUpAtk(20);
  // Attack takes the newest boost and forgets the old one, while avoid and magic add up.
  p.SkillUpAtk(30);
  EXPECT_EQ(p.skillUpPercentAtk, 30);  // replaces
  p.SkillUpAvoid(5);
  p.SkillUpAvoid(5);
  EXPECT_EQ(p.skillUpPercentAvoid, 10);  // adds
  p.playerInt = 99;
  p.SkillUpMagic(500);
  EXPECT_EQ(p.skillUpPercentMagic, 500);
  // Int plus the boost is limited to 999, which leaves room for 999 - 99 = 900.
  p.SkillUpMagic(450);  // 99 + 950 would pass 999
  EXPECT_EQ(p.skillUpPercentMagic, 900);
  // The limit has to be applied while the value is still a float, since converting one this large
  // to an integer is undefined in C++.
  p.skillUpPercentMagic = 1e30f;  // far beyond any integer type
  // Adding nothing still applies the limit to the value already there.
  p.SkillUpMagic(0);
  EXPECT_EQ(p.skillUpPercentMagic, 900);
  EXPECT_GT(refreshes, 0);

  // The argument is a percentage of the maximum, and the current HP rises by the same 25.
  p.SetUpMaxHp(50);  // half of 50
  EXPECT_EQ(p.skillUpMaxHp, 25);
  EXPECT_EQ(p.PlayerMaxHp(), 75);
  EXPECT_EQ(p.playerHp, 75);
  p.SetParalysis(true);
  p.ResetBattleParameter();
  EXPECT_EQ(p.skillUpMaxHp, 0);
  // With the boost gone the maximum is 50 again, and the 75 HP are cut down to it.
  EXPECT_EQ(p.playerHp, 50);
  EXPECT_EQ(p.skillUpPercentAtk, 0);
  EXPECT_EQ(p.skillUpPercentMagic, 0);
  EXPECT_FALSE(p.isParalysis);
}

// ---- experience and growth --------------------------------------------------------------------------

TEST_F(PlayerDataTest, LevelUpAcrossSeveralLevels) {
  PlayerData& p = PlayerData::GetInstance();
  p.AddDamage(1);
  // Levels 1, 2 and 3 need 10, 20 and 30, so three levels are gained and 5 points stay over.
  p.AddExp(10 + 20 + 30 + 5);
  EXPECT_TRUE(p.isCanLeveUp());
  EXPECT_EQ(p.LevelUp(), 3);
  EXPECT_EQ(p.playerLv, 4);
  EXPECT_EQ(p.playerExp, 5);
  EXPECT_EQ(p.playerGp, 32 + 33 + 34);  // balanced growth: the column of each new level
  EXPECT_EQ(p.playerHp, 49);            // not full before, so not raised
  EXPECT_FALSE(p.isCanLeveUp());

  // Raises the maximum to 60. The refill on the next line makes the bar full, which the last check
  // depends on.
  p.PlusVit(1);
  p.RecoveryHpFull();
  p.AddExp(40);
  EXPECT_EQ(p.LevelUp(), 1);
  EXPECT_EQ(p.playerGp, 99 + 35);
  EXPECT_EQ(p.playerHp, 60);  // full before, so full after
}

TEST_F(PlayerDataTest, LevelUpStopsAtTheCapAndAtAMissingRow) {
  PlayerData& p = PlayerData::GetInstance();
  p.playerLv = 98;
  p.playerExp = 100000;
  EXPECT_EQ(p.LevelUp(), 1);
  EXPECT_EQ(p.playerLv, 99);
  // One level costs 980 here. The surplus would pay for many more, but the climb ends at 99 and
  // the rest is kept.
  EXPECT_EQ(p.playerExp, 100000 - 980);
  EXPECT_TRUE(p.IsMaxLevel());
  EXPECT_TRUE(p.IsLevelMax());
  EXPECT_FALSE(p.isCanLeveUp());
  EXPECT_EQ(p.LevelUpByItem(), 0);

  p.playerLv = 5;
  p.playerExp = 100000;
  LogCapture log;
  // The cost is read from the row of the current level. Level 5 has one, which needs 50; at 6 the
  // search fails, so the loop stops with an error and does not level for free.
  EXPECT_EQ(p.LevelUp(), 1);  // 5 -> 6, and the table has no row for 6
  EXPECT_EQ(p.playerLv, 6);
  EXPECT_TRUE(log.HasError("LevelUp: the level table has no row for level 6"));
  EXPECT_FALSE(p.isCanLeveUp());
  EXPECT_EQ(p.LevelUpByItem(), 0);
  EXPECT_EQ(p.playerExp, 100000 - 50);  // kept

  // Level 2 needs 20. The item sets the 25 down to 20 and the level-up spends it, hence 0 and not
  // 5.
  p.playerLv = 2;
  p.playerExp = 25;
  EXPECT_EQ(p.LevelUpByItem(), 1);  // experience set to exactly what level 2 needs; the rest is lost
  EXPECT_EQ(p.playerLv, 3);
  EXPECT_EQ(p.playerExp, 0);
}

TEST_F(PlayerDataTest, GrowthPointsByType) {
  PlayerData& p = PlayerData::GetInstance();
  PlayerData::CharacterParam record = *p.currentCharacterData;
  // A copy, so that changing the growth type leaves the character table alone. It must live as
  // long as the player points to it.
  p.currentCharacterData = &record;
  // Types 1 to 5 each pick their own column of the level table, here in the row of the new level
  // 2. A type outside that range earns no points but still gains the level.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 12}, {2, 22}, {3, 32}, {4, 42}, {5, 52}, {7, 0}};
  for (auto [type, points] : cases) {
    record.GrowType = type;
    // The previous case raised the level, so each one starts again at level 1 with exactly the 10
    // points it needs.
    p.playerLv = 1;
    p.playerGp = 0;
    p.playerExp = 10;
    EXPECT_EQ(p.LevelUp(), 1) << type;
    EXPECT_EQ(p.playerGp, points) << type;
  }
}

TEST_F(PlayerDataTest, SpendingAndResettingGrowthPoints) {
  PlayerData& p = PlayerData::GetInstance();
  p.PlusGp(5);
  EXPECT_EQ(p.MinusGp(3), 2);
  // Raising a parameter does not pay for itself: the 2 points are still there for the next call,
  // and spending is left to MinusGp.
  EXPECT_EQ(p.PlusVit(3), 8);
  EXPECT_EQ(p.MinusGp(8), 0);  // only 2 were left to take
  // Counts what was really taken, 3 + 2, not the 8 asked for; otherwise a reset would hand back
  // too many points.
  EXPECT_EQ(p.playerUsedGp, 5);
  EXPECT_EQ(p.PlusChm(200), 99);
  EXPECT_EQ(p.PlusStr(-50), 0);
  EXPECT_EQ(p.PlusGp(20000000), 9999999);
  // Emptied so that the points seen after the reset are the refunded ones.
  p.playerGp = 0;
  p.ResetGrowParameter();
  EXPECT_EQ(p.playerGp, 5);
  EXPECT_EQ(p.playerUsedGp, 0);
  // The parameters return to the character's table values, which also undoes changes that cost no
  // points, such as PlusChm(200) acting on playerMen.
  EXPECT_EQ((std::array{p.playerVit, p.playerStr, p.playerMen}), (std::array{5, 4, 6}));
  EXPECT_TRUE(p.isHpFull());
}

}  // namespace
