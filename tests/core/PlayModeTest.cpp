/*
 * Checks that Story and Challenge keep separate slots in one preferences file, told apart by a key
 * prefix, and that one player singleton is reloaded when the mode changes. Most tests switch modes
 * or edit stored values and then compare the raw text of the file with what the objects report.
 * The start-up clearing of old data and the settings, which belong to neither mode, are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <set>

#include "LogCapture.h"
#include "PlayerFixture.h"
#include "game/PlayModeState.h"
#include "game/core/StartUp.h"

namespace {

class PlayModeTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    PlayModeState::Install();
  }

  // The file's entries whose key begins with prefix.
  std::set<std::string> Entries(const std::string& prefix) const {
    std::set<std::string> out;
    const std::string file = SaveFile();
    std::size_t start = 0;
    // Entries are separated by " ; ". The last one has no separator, so its end is the file's end;
    // start then lands three past it and the loop stops.
    while (start <= file.size()) {
      std::size_t end = file.find(" ; ", start);
      if (end == std::string::npos) end = file.size();
      const std::string entry = file.substr(start, end - start);
      if (entry.starts_with(prefix)) out.insert(entry);
      start = end + 3;
    }
    return out;
  }
};

TEST_F(PlayModeTest, FirstStartInEachModeWritesThatModesDefaultsOnly) {
  for (auto [mode, own, other] : {std::tuple{SettingData::Mode::Story, "Story.", "Challenge."},
                                  std::tuple{SettingData::Mode::Challenge, "Challenge.", "Story."}}) {
    SCOPED_TRACE(own);
    // Without this the second pass would find the first mode's data and would not be a first
    // start.
    std::filesystem::remove(data.path() / "PlayerPrefs.txt");
    ResetAll();
    PlayModeState::Install();
    // Nothing has asked for the player yet: choosing the mode must create it and write its
    // defaults.
    SettingData::SetPlayMode(mode);
    EXPECT_TRUE(PlayerData::HasInstance());
    const std::string file = SaveFile();
    for (const char* key : {"PlayerData.coinCount : 300 : System.Int32", "PlayerData.stoneCount : 30 : System.Int32",
                            "PlayerData.characterId : 50 : System.Int32", "PlayerData.playerHp.50 : 50 : System.Int32",
                            "PlayerData.currentTownPlace : Opening : System.String",
                            "PlayerData.IsInDungeon : False : System.Boolean"}) {
      EXPECT_NE(file.find(std::string(own) + key), std::string::npos) << key;
    }
    EXPECT_EQ(file.find(other), std::string::npos);
  }
}

TEST_F(PlayModeTest, PlayingTheOtherModeLeavesThisModesSlotUntouched) {
  SettingData::SetPlayMode(SettingData::Mode::Story);
  PlayerData& p = PlayerData::GetInstance();
  p.AddGold(100);
  p.AddTimeMinutes(600);
  p.SetValue("CF_STORY_FLAG", 1);
  // AddGold by itself stays in memory, but SetValue saves the player too, so this snapshot holds
  // the 400 coins.
  const auto story = Entries("Story.");

  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_EQ(&PlayerData::GetInstance(), &p);  // the same singleton, reloaded
  EXPECT_EQ(p.coinCount, 300);
  EXPECT_EQ(p.elapsedSecond, 0);
  EXPECT_EQ(p.GetValue("CF_STORY_FLAG"), 0);
  p.AddGold(1);
  p.SetValue("CF_CHALLENGE_FLAG", 1);
  p.ResetAllCharacterFlag();
  // The gold, the named value and the flag reset above all went to the other slot. Comparing whole
  // sets catches added and lost entries as well as changed ones.
  EXPECT_EQ(Entries("Story."), story);
  EXPECT_FALSE(Entries("Challenge.").empty());

  SettingData::SetPlayMode(SettingData::Mode::Story);
  EXPECT_EQ(p.coinCount, 400);
  // 600 minutes * 60.
  EXPECT_EQ(p.elapsedSecond, 36000);
  EXPECT_EQ(p.GetValue("CF_STORY_FLAG"), 1);
}

TEST_F(PlayModeTest, TestBuildDataIsClearedOnceAtStartUp) {
  // Data without the release marker stands for a test build. The first call wipes it and leaves
  // the marker as the file's sole entry.
  PrefsStore::SetInt("Story.PlayerData.coinCount", 5);
  PrefsStore::Save();
  PrefsStore::Reopen();
  LogCapture log;
  StartUp::ResetBetaData();
  EXPECT_TRUE(log.HasError("Beta version data is Clear!"));
  EXPECT_EQ(SaveFile(), "StartUp.isReleaseVersion : True : System.Boolean");

  PrefsStore::SetInt("Story.PlayerData.coinCount", 7);
  PrefsStore::Save();
  // Reopening makes the second call read the marker from the file; finding it, the call leaves the
  // coins alone.
  PrefsStore::Reopen();
  StartUp::ResetBetaData();
  EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.coinCount"), 7);
}

TEST_F(PlayModeTest, SettingsDefaultsAndTextSpeedRange) {
  EXPECT_EQ(SettingData::GetTextSpeed(), 2);
  EXPECT_TRUE(SettingData::IsEnableBGM());
  EXPECT_TRUE(SettingData::IsEnableSE());
  EXPECT_TRUE(SettingData::IsEnableFlash());
  SettingData::SetEnableSE(false);
  EXPECT_FALSE(SettingData::IsEnableSE());
  // The order matters: 3 is stored before the invalid speeds, each of which logs an error and
  // reads back as 3. A valid 2 is accepted again afterwards.
  for (auto [speed, stored] : {std::pair{1, 1}, {3, 3}, {0, 3}, {4, 3}, {-1, 3}, {2, 2}}) {
    LogCapture log;
    SettingData::SetTextSpeed(speed);
    EXPECT_EQ(SettingData::GetTextSpeed(), stored) << speed;
    EXPECT_EQ(log.HasError("SetTextSpeed: invalid speed = " + std::to_string(speed)), speed < 1 || speed > 3);
  }
  EXPECT_EQ(SettingData::GetKey("PlayerData.playerLv"), "Story.PlayerData.playerLv");
  EXPECT_FALSE(PrefsStore::HasKey("Story.Setting.TextSpeed"));  // settings carry no prefix
}

}  // namespace
