/*
 * Drives the inn's rest and sleep commands and the forced return to the first day through the
 * scenario manager, with a recording host in place of the screen. An inn command checks the gold,
 * asks, and starts the stay after a yes; a refusal or a no leads back to the inn's menu. The tests
 * answer through host.Answer and end the delay with host.Finish, so each step is checked before
 * the next begins.
 */
#include "game/town/ServiceCommands.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TownFixture.h"
#include "game/dungeon/DungeonAreaManager.h"

namespace {

using Events = std::vector<std::string>;

class ServiceCommandsTest : public TownFixture {
 protected:
  void LoadInn() {
    // In the two inn rows Data is the label to resume at after the stay, and Data2 the one to
    // return to when there is none.
    Load({R("Inn", "text", "TOWN_INN__DESC_OPEN"), R("", "selection"), R("Rest", "inn_rest", "Rested", "Inn"),
          R("Sleep", "inn_sleep", "Slept", "Inn"), R("Rested", "text", "TOWN_INN_REST_AFTER"), R("", "selection"),
          R("Slept", "text", "TOWN_INN_SLEEP_AFTER"), R("", "selection")});
  }
};

TEST_F(ServiceCommandsTest, TheInnAsksWithItsPriceAndAYesRunsTheStay) {
  struct Case {
    const char* label;
    int hour, minute;
    std::string question;
    const char* stay;  // the host's event
    const char* resume;
  };
  const std::string coin = T("QWC_COIN");
  // A stay's event holds the price and the minutes. Sleep lasts until six: 23:30 gives 390 minutes
  // and 4:10 gives 110, while at 6:00 sharp it is a whole day of 1440, not zero. A rest is a fixed
  // 8 hours.
  for (const Case& c : {Case{"Rest", 14, 0, StringData::Format(Str::TOWN_INN_REST_DIALOG, coin, 10, 8), "rest 10 480", "Rested"},
                        Case{"Sleep", 23, 30, StringData::Format(Str::TOWN_INN_SLEEP_DIALOG, coin, 20, 6), "sleep 20 390", "Slept"},
                        Case{"Sleep", 4, 10, StringData::Format(Str::TOWN_INN_SLEEP_DIALOG, coin, 20, 6), "sleep 20 110", "Slept"},
                        Case{"Sleep", 6, 0, StringData::Format(Str::TOWN_INN_SLEEP_DIALOG, coin, 20, 6), "sleep 20 1440", "Slept"}}) {
    LoadInn();
    PlayerData& p = PlayerData::GetInstance();
    p.elapsedSecond = 3 * PlayerData::SECOND_OF_DAY + c.hour * PlayerData::SECOND_OF_HOUR + c.minute * 60;
    EXPECT_EQ(RunAt(c.label), (Events{"ask " + c.question})) << c.label << " " << c.hour;
    host.Answer(true);
    EXPECT_EQ(host.Take(), (Events{c.stay}));
    EXPECT_EQ(manager->backScenarioIdForDialog, *script->FindLabel(c.resume));
  }
}

TEST_F(ServiceCommandsTest, TheInnRefusesWithoutEnoughGoldAndOnANo) {
  LoadInn();
  PlayerData& p = PlayerData::GetInstance();
  // One coin short of a night at 20, but enough for a rest at 10.
  p.coinCount = 19;
  EXPECT_EQ(RunAt("Sleep"), (Events{Text("TOWN_INN_ERROR_GOLD"), "delay 20/10"}));
  host.Finish();  // two seconds later: back to the inn's menu
  EXPECT_EQ(host.Take(), (Events{Text("TOWN_INN__DESC_OPEN"), "choose"}));
  EXPECT_EQ(RunAt("Rest").front().rfind("ask ", 0), 0u);  // 19 gold pays a rest
  host.Answer(false);
  EXPECT_EQ(host.Take(), (Events{Text("TOWN_INN__DESC_OPEN"), "choose"}));
  EXPECT_EQ(p.coinCount, 19);
}

TEST_F(ServiceCommandsTest, TheForcedReturnToTheFirstDayForgetsDungeonProgressAndWarpsToViruz) {
  Load({R("ViruzTimeOver", "move_firstday_force"), R("Viruz", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  DungeonManager& dungeons = DungeonManager::GetInstance();
  dungeons.AddDungeon(1);
  dungeons.AddClearedDungeon(1);
  // Stands for a half-explored dungeon, whose stored areas must go along with the cleared mark
  // while the dungeon itself stays unlocked.
  PrefsStore::SetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, 1), "stored");
  p.elapsedSecond = PlayerData::LastMinuteSecond;
  p.playerHp = 1;
  // The warp is still running, so the selection at Viruz has not been reached, yet the state below
  // must already be set.
  EXPECT_EQ(RunAt("ViruzTimeOver"), (Events{"warp"}));
  EXPECT_EQ(p.elapsedSecond, PlayerData::FirstDayMorningSecond);
  EXPECT_EQ(p.playerHp, p.PlayerMaxHp());
  EXPECT_EQ(p.currentTownPlace, "Viruz");
  EXPECT_EQ(dungeons.ListUnlocked(), (std::vector<int>{1}));
  EXPECT_TRUE(dungeons.ListCleared().empty());
  EXPECT_EQ(PrefsStore::GetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, 1)), "");
  PrefsStore::Reopen();  // a game closed during the warp wakes at Viruz on the first day
  EXPECT_EQ(PrefsStore::GetString("Story.PlayerData.currentTownPlace"), "Viruz");
  EXPECT_EQ(PrefsStore::GetString("Story.DungeonManager.listCleared"), "");
}

}  // namespace
