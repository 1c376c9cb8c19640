/*
 * Runs DungeonScenarioManager on small scripts held in memory and compares, in order, what it asks
 * of its panel. Load must come first: it pads the rows, builds the script and creates the manager
 * on it. Start then runs a label and returns the events recorded up to the first stop, and each
 * OnClickSelection carries the scene on from there. The recorder and the `ended` counter are the
 * two outputs that the tests read.
 */
#include "game/dungeon/DungeonScenarioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "core/PlayerFixture.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonSceneHost.h"

namespace {

using Row = Entity_ScenarioData::Param;

// Records what a scene asks of its panel, one line a call.
class SceneRecorder : public DungeonSceneHost {
 public:
  void SetVisible(bool isVisible) override { events.push_back(isVisible ? "show" : "hide"); }
  void SetMessage(const std::string& text) override {
    // Empty text is not recorded, here and in the image and choice calls, so blanking a field adds
    // no line to the expected lists.
    if (!text.empty()) events.push_back("text " + text);
  }
  void SetCharaImage(const std::string& path) override {
    if (!path.empty()) events.push_back("chara " + path);
  }
  void SetChoice(int index, const std::string& text, bool isGray) override {
    if (!text.empty()) events.push_back("choice " + std::to_string(index) + (isGray ? " grey " : " ") + text);
  }
  // Leaves no event, so no expected list shows when the old buttons are cleared.
  void ClearChoices() override {}
  void EnableChoices() override { events.push_back("choose"); }
  void UpdateStatus() override { events.push_back("status"); }
  void PlayBGM(const std::string& name) override { events.push_back("bgm " + name); }
  // Empties the list as it returns it, so each call gives only the events since the one before.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

class DungeonScenarioManagerTest : public PlayerFixture {
 protected:
  // Rows as label, command, data, data2, comment (the missing ones empty).
  DungeonScenarioManager& Load(const std::vector<std::vector<std::string>>& cells) {
    std::vector<Row> rows;
    // The row is copied so that it can be padded: {"", "next"} becomes five cells, and the reads
    // of c[0] to c[4] below stay in range.
    for (auto c : cells) {
      c.resize(5);
      rows.push_back(Row{c[0], c[1], c[2], c[3], c[4]});
    }
    script = ScenarioData::FromRows(std::move(rows));
    manager = std::make_unique<DungeonScenarioManager>(host, PlayerData::GetInstance(), script.get());
    return *manager;
  }
  // Starts at a label; the end action counts its runs.
  std::vector<std::string> Start(const std::string& label) {
    manager->StartScenario(label, [this] { ++ended; });
    return host.Take();
  }
  static std::string T(const char* name) { return StringData::Get(std::string_view(name)); }

  SceneRecorder host;
  std::unique_ptr<ScenarioData> script;
  // Declared after the host and the script, so it is destroyed before them; it was built with
  // pointers or references to both.
  std::unique_ptr<DungeonScenarioManager> manager;
  // Nothing but a test resets this, so it adds up over several Start calls.
  int ended = 0;
};

using Events = std::vector<std::string>;

TEST_F(DungeonScenarioManagerTest, TwoMessagesOnePressThenThePanelHidesAndTheEndActionRunsOnce) {
  Load({{"Top", "comment"}, {"Scene", "text", "SELECT_NEXT"}, {"", "chara", "Images/Character/Chara_Aren"},
        {"", "next"}, {"", "text", "YND_BUTTON_YES"}, {"", "value", "CF_SCENE_SEEN", "1"}, {"", "end_talk"},
        {"", "text", "YND_BUTTON_NO"}});
  // The label skips the "Top" row. `next` puts its own text on button 0 and waits, so nothing
  // after it has run yet.
  EXPECT_EQ(Start("Scene"), (Events{"show", "text " + T("SELECT_NEXT"), "chara Images/Character/Chara_Aren",
                                    "choice 0 " + T("SELECT_NEXT"), "choose"}));
  manager->OnClickSelection(0);
  manager->OnClickSelection(0);  // the scene is over: a late press does nothing
  // The `value` row leaves no event and is checked through PlayerData below. The text after
  // `end_talk` must not appear.
  EXPECT_EQ(host.Take(), (Events{"text " + T("YND_BUTTON_YES"), "hide"}));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(manager->IsRunning());
  EXPECT_EQ(PlayerData::GetInstance().GetValue("CF_SCENE_SEEN"), 1);
}

TEST_F(DungeonScenarioManagerTest, TwoButtonsJumpAndFurtherChoicesHaveNoButton) {
  Load({{"Scene", "select", "YND_BUTTON_YES", "Yes"}, {"", "select_gray", "YND_BUTTON_NO", "No"},
        {"", "select", "SELECT_NEXT", "Third"}, {"", "selection"},
        {"Yes", "text", "YND_BUTTON_YES"}, {"", "next"}, {"", "end_talk"},
        {"No", "end_talk"}, {"Third", "end_talk"}});
  LogCapture log;
  // The panel waits only at `selection`. The third option has index 2, beyond buttons 0 and 1, so
  // it gives an error instead of an event.
  EXPECT_EQ(Start("Scene"), (Events{"show", "choice 0 " + T("YND_BUTTON_YES"), "choice 1 grey " + T("YND_BUTTON_NO"),
                                    "choose"}));
  EXPECT_TRUE(log.HasError("SetSelectionText invalid index:2"));
  EXPECT_EQ(manager->listJunpId[2], "Third");  // stored, though no button shows it
  manager->OnClickSelection(1);  // grey: a press the screen would not take is no jump either
  EXPECT_EQ(host.Take(), Events{});
  manager->OnClickSelection(0);
  // The refused press left the choice open, so button 0 still jumps to "Yes". There, `next` uses
  // button 0 again, now with its own meaning.
  EXPECT_EQ(host.Take(), (Events{"text " + T("YND_BUTTON_YES"), "choice 0 " + T("SELECT_NEXT"), "choose"}));
  EXPECT_EQ(ended, 0);
  manager->OnClickSelection(0);
  EXPECT_EQ(ended, 1);
}

TEST_F(DungeonScenarioManagerTest, WhatASceneCannotDoEndsItSoTheBattleGoesOn) {
  struct Case {
    const char* label;
    const char* error;
  };
  // Four ways to fail: an unknown command, a start label that does not exist, a jump to such a
  // label, and a scene with no end row.
  Load({{"Top", "text", "SELECT_NEXT"},
        {"Move", "text", "SELECT_NEXT"}, {"", "move", "Street", "Street"}, {"", "text", "YND_BUTTON_NO"},
        {"Jump", "jump", "", "Nowhere"}, {"", "text", "YND_BUTTON_NO"},
        {"Last", "text", "SELECT_NEXT"}});
  for (const Case c : {Case{"Move", "ExecCommand: unknown command = move"},
                       Case{"Nowhere", "DungeonScenario: label not found = Nowhere"},
                       Case{"Jump", "DungeonScenario: label not found = Nowhere"},
                       Case{"Last", "DungeonScenario: the scene ran past the last row"}}) {
    LogCapture log;
    // One fixture runs all four scenes, so the count starts again for each.
    ended = 0;
    const Events events = Start(c.label);
    EXPECT_EQ(ended, 1) << c.label;
    EXPECT_EQ(events.back(), "hide") << c.label;
    // Finding the "no" text would mean that the scene went on past the row that failed.
    EXPECT_TRUE(std::find(events.begin(), events.end(), "text " + T("YND_BUTTON_NO")) == events.end()) << c.label;
    bool logged = false;
    // Compares only the start of the message, so the log may add details after it.
    for (const auto& e : log.errors) logged = logged || e.rfind(c.error, 0) == 0;
    EXPECT_TRUE(logged) << c.label;
  }
}

TEST_F(DungeonScenarioManagerTest, APurseTooShortTakesTheOtherWayAndPaysNothing) {
  // The third cell is the price and the fourth the label to go to when the gold is short.
  Load({{"Scene", "minus_gold", "500", "Short"}, {"", "text", "YND_BUTTON_YES"}, {"", "end_talk"},
        {"Short", "text", "YND_BUTTON_NO"}, {"", "minus_gold", "100", "Short2"}, {"", "end_talk"},
        {"Short2", "end_talk"}});
  PlayerData& player = PlayerData::GetInstance();
  const int gold = player.CoinCount();
  // The script works only with 100 to 499 gold: 500 must be too much and 100 must be payable.
  ASSERT_GE(gold, 100);
  ASSERT_LT(gold, 500);
  // A single "status" belongs to the 100 that was paid; the refused 500 refreshes nothing and
  // jumps over the first text.
  EXPECT_EQ(Start("Scene"), (Events{"show", "text " + T("YND_BUTTON_NO"), "status", "hide"}));
  EXPECT_EQ(player.CoinCount(), gold - 100);
  EXPECT_EQ(ended, 1);
}

}  // namespace
