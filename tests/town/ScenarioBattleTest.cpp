#include <gtest/gtest.h>

#include "dungeon/DungeonScreenFixture.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleSaveData.h"

namespace {

// The training ground's sparring bout on the real town screen, driven by the shipped script: the
// scripted battle in the yard's own setting and the way back to the scene after it.
class ScenarioBattleTest : public DungeonScreenTest {
 protected:
  BattleEvent& Battle() { return *BattleEvent::GetInstance(); }
  std::string TownMessage() {
    engine::Node* node = SceneNow().Find("UIMamager")->Find("TextMessage");
    return node != nullptr && node->label ? node->label->text : "";
  }
  void TapNode(const char* name) { Tap(SceneNow().Find(name)); }
  // At the training ground on day 2, 09:00: the bout asked for and paid.
  void StartBout() {
    Player().SetValue("scenario_phase", 1);
    Player().currentTownPlace = "TrainingGround";
    Player().elapsedSecond = PlayerData::SECOND_OF_DAY + 9 * 3600;
    Player().Save(true);
    LoadTown();
    TapNode("ButtonSelect3");
    Settle();
    ASSERT_EQ(TownMessage(), StringData::Get("TOWN_TRAINING_SPAR_OFFER"));
    TapNode("ButtonSelect1");
    Settle();
  }
  void ExpectSlimeBattle() {
    ASSERT_TRUE(Battle().IsInBattle());
    EXPECT_TRUE(Battle().IsInScenarioBattle());
    ASSERT_EQ(Battle().Session()->state.listMonsterInfo.size(), 1u);
    EXPECT_EQ(Battle().Session()->state.listMonsterInfo[0].data.MonsterID, 2);
    EXPECT_EQ(Dungeon().DungeonData()->Id, 17);  // the training ground's own setting
  }
  // The slime one hit from falling, and a card played on it.
  void Win() {
    ASSERT_TRUE(Battle().CanEndTurn());
    Battle().Session()->state.listMonsterInfo[0].data.MonsterHp = 1;
    engine::Node* card = SceneNow().Find("card0");
    engine::Node* monster = SceneNow().Find("ImageMonster0");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(monster, nullptr);
    auto& input = engine::InputDispatcher::Get();
    const engine::Vec2 a = card->WorldRect().Center();
    const engine::Vec2 b = monster->WorldRect().Center();
    input.PointerDown(SceneNow(), a);
    for (int i = 1; i <= 6; ++i) {
      const float t = static_cast<float>(i) / 6.0f;
      input.PointerMove(SceneNow(), {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      Step(kFrame);
    }
    input.PointerUp(SceneNow(), b);
    Settle();
    Settle();
  }
  // Back at the yard with Greta's reply to a win, six hours on, whole again.
  void ExpectWonReply() {
    EXPECT_FALSE(Battle().IsInBattle());
    EXPECT_FALSE(Player().IsInDungeon());
    EXPECT_EQ(Player().GetValue("_isBattleWin"), 1);
    EXPECT_EQ(TownMessage(), StringData::Get("TOWN_TRAINING_SPAR_WON"));
    EXPECT_EQ(Player().GetHour(), 15);
    EXPECT_EQ(Player().playerHp, Player().PlayerMaxHp());
    EXPECT_FALSE(BattleSaveData::LoadBattleFlag());
  }
};

TEST_F(ScenarioBattleTest, AWonBoutSetsTheWinAndGoesOnAtTheReturnLabel) {
  Player().coinCount = 100;
  StartBout();
  ExpectSlimeBattle();
  EXPECT_EQ(Player().CoinCount(), 80);
  EXPECT_EQ(Player().currentTownPlace, "TrainingSparAfter");
  EXPECT_EQ(Player().GetValue("_isBattleWin"), 0);
  Win();
  ExpectWonReply();
  TapNode("ButtonSelect1");
  Settle();
  EXPECT_EQ(TownMessage(), StringData::Get("TOWN_TRAINING_GROUND_DESC_OTHER"));
}

// A game closed in the middle of the bout comes back to the same battle, and after it to the scene.
TEST_F(ScenarioBattleTest, AGameClosedDuringTheBoutResumesItAndThenTheScene) {
  Player().coinCount = 100;
  StartBout();
  ExpectSlimeBattle();
  engine::SceneManager::Get().Unload();
  PlayerData::ResetInstance();
  DungeonAreaManager::ResetInstance();
  PrefsStore::Reopen();
  LoadTown();
  ExpectSlimeBattle();
  Win();
  ExpectWonReply();
  EXPECT_EQ(Player().CoinCount(), 80 + 4);  // the slime's doubled gold, the fee paid once
}

}  // namespace
