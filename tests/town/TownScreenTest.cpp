#include <gtest/gtest.h>

#include "dungeon/DungeonScreenFixture.h"
#include "engine/InputDispatcher.h"
#include "game/town/TownClock.h"

namespace {

// The real town screen driven by the shipped script: what the player sees and can press.
class TownScreenTest : public DungeonScreenTest {
 protected:
  engine::Node* Find(const char* name) { return SceneNow().Find(name); }
  std::string Picture() {
    engine::Node* bg = Find("ImageBG");
    return bg != nullptr && bg->image ? bg->image->sprite : "";
  }
  std::string Label(const char* name) {
    engine::Node* node = Find(name);
    return node != nullptr && node->label ? node->label->text : "";
  }
  std::string TownMessage() {
    engine::Node* node = Find("UIMamager")->Find("TextMessage");
    return node != nullptr && node->label ? node->label->text : "";
  }
  // Pressable, and nothing in front of it takes the press.
  bool CanPressNode(const char* name) {
    engine::Node* node = Find(name);
    if (node == nullptr || !node->IsPressable()) return false;
    engine::Node* hit = engine::InputDispatcher::PressHandler(
        engine::InputDispatcher::HitTest(SceneNow(), node->WorldRect().Center()));
    return hit == node;
  }
  void TapNode(const char* name) { Tap(Find(name)); }
  // The game as saved: the player's state in the file, and the town starts on it.
  void StartAt(const char* label, int phase, int elapsedSecond) {
    Player().SetValue("scenario_phase", phase);
    Player().currentTownPlace = label;
    Player().elapsedSecond = elapsedSecond;
    Player().Save(true);
    LoadTown();
  }
};

// A story scene's label has no place of its own: a game closed there comes back over a picture, never
// over an empty screen.
TEST_F(TownScreenTest, AGameClosedInsideAStorySceneComesBackOverAPicture) {
  struct Case {
    const char* label;
    int phase;
    int elapsedSecond;
    const char* picture;
    Str place;
  };
  for (const Case c : {Case{"OpeningMist", 0, 0, "Images/Stage/Mist_MidNight", Str::TOWN_PLACE_VIRUZ},
                       Case{"ViruzTimeOver", 1, PlayerData::LastMinuteSecond, "Images/Stage/Town_Night",
                            Str::TOWN_PLACE_STREET}}) {
    SCOPED_TRACE(c.label);
    StartAt(c.label, c.phase, c.elapsedSecond);
    EXPECT_EQ(Picture(), c.picture);
    EXPECT_EQ(Label("TextPlace"), StringData::Get(c.place));
    EXPECT_TRUE(CanPressNode("ButtonSelect1"));
    engine::SceneManager::Get().Unload();
  }
}

// While the script waits on a timer nothing else may start: the Move button would leave the inn under a
// script that then goes on with the inn's menu in the street.
TEST_F(TownScreenTest, TheInnsRefusalHoldsTheScreenWhileItWaits) {
  Player().coinCount = 5;
  StartAt("Inn", 1, PlayerData::FirstDayMorningSecond);
  ASSERT_TRUE(CanPressNode("ButtonDungeon"));
  TapNode("ButtonSelect1");  // a stay
  Settle();
  TapNode("ButtonSelect1");  // a night, for 20 gold
  Step(0.5);
  EXPECT_FALSE(CanPressNode("ButtonDungeon"));
  Settle();
  EXPECT_EQ(TownMessage(), StringData::Get(Str::TOWN_INN_ERROR_GOLD));
  EXPECT_EQ(Label("TextPlace"), StringData::Get(Str::TOWN_PLACE_INN));
  EXPECT_EQ(Find("ButtonSelect1")->FindChild("Text")->label->text, StringData::Get("TOWN_INN_SELECT_1"));
  EXPECT_TRUE(CanPressNode("ButtonDungeon"));
}

// Back from the dungeon after the last day: the time-over scene, with the bottom bar held off as the
// scene asks, and the street's picture for 23:59 rather than for the hour the walk home ended at.
TEST_F(TownScreenTest, ComingHomeAfterTheLastDayIsTheTimeOverSceneWithoutTheBottomBar) {
  Player().SetValue("scenario_phase", 1);
  Player().currentTownPlace = "Street";
  EnterDungeon();
  Player().elapsedSecond = TownClock::MaxDays * PlayerData::SECOND_OF_DAY - 3600;  // day 30, 23:00
  Press(3);  // back up the stairs
  Answer(true);
  Settle();
  EXPECT_EQ(Player().elapsedSecond, PlayerData::LastMinuteSecond);
  EXPECT_EQ(Player().currentTownPlace, "ViruzTimeOver");
  EXPECT_EQ(TownMessage(), StringData::Get("TOWN_VIRUZ_TIME_OVER"));
  EXPECT_EQ(Picture(), "Images/Stage/Town_Night");
  EXPECT_TRUE(CanPressNode("ButtonSelect1"));
  EXPECT_FALSE(CanPressNode("ButtonDungeon"));
}

// The random shop leaves only the equipment button on while it is open; closing it gives the whole bar
// back, or the player could never again move, look at the status or reach the settings.
TEST_F(TownScreenTest, TheRandomShopGivesTheBottomBarBackWhenItCloses) {
  StartAt("WeaponShopRandom", 1, PlayerData::FirstDayMorningSecond + 3600);
  engine::Node* shop = Find("ShopWindow");
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->IsActiveInHierarchy());
  EXPECT_TRUE(CanPressNode("ButtonEquip"));
  EXPECT_FALSE(CanPressNode("ButtonDungeon"));
  Tap(shop->Find("ButtonSecondary"));
  Settle();
  EXPECT_FALSE(shop->IsActiveInHierarchy());
  for (const char* button : {"ButtonEquip", "ButtonDungeon", "ButtonStatus", "ButtonOption"}) {
    EXPECT_TRUE(CanPressNode(button)) << button;
  }
}

}  // namespace
