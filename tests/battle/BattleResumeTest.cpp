#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dungeon/DungeonScreenFixture.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/BattleSaveData.h"
#include "game/battle/CardManager.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/equipment/EquipManager.h"
#include "game/items/ItemManager.h"
#include "game/items/MaterialManager.h"

namespace {

// A battle on the real town screen, then the game closed and started again on the same data folder: the
// store is read back from the file, the town screen is built anew and resumes the battle.
class BattleResumeTest : public DungeonScreenTest {
 protected:
  BattleEvent& Battle() { return *BattleEvent::GetInstance(); }
  BattleState& State() { return Battle().Session()->state; }
  HeatGaugeManager& Gauge() { return *HeatGaugeManager::GetInstance(); }
  CardManager& Cards() { return *CardManager::GetInstance(); }

  void Fight(std::vector<int> ids) {
    EnterDungeon();
    ASSERT_TRUE(Battle().RaiseWithMonsters(ids, false));
    Settle();
    ASSERT_TRUE(Battle().CanEndTurn());
  }
  // What the file holds comes back, as a new start of the game finds it.
  void Restart() {
    engine::SceneManager::Get().Unload();
    PlayerData::ResetInstance();
    DungeonAreaManager::ResetInstance();
    ItemManager::ResetInstance();
    MaterialManager::ResetInstance();
    EquipManager::ResetInstance();
    PrefsStore::Reopen();
    engine::SceneManager::Get().LoadScene("Town");
    engine::SceneManager::Get().ApplyPendingLoad();
    Step(0.1);  // the town enters the dungeon, which resumes the battle
  }
  // A finger's drag from one object onto another, a few frames long.
  void Drag(engine::Node* from, engine::Node* to) {
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const engine::Vec2 a = from->WorldRect().Center();
    const engine::Vec2 b = to->WorldRect().Center();
    auto& input = engine::InputDispatcher::Get();
    input.PointerDown(SceneNow(), a);
    for (int i = 1; i <= 6; ++i) {
      const float t = static_cast<float>(i) / 6.0f;
      input.PointerMove(SceneNow(), {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      Step(kFrame);
    }
    input.PointerUp(SceneNow(), b);
    Step(kFrame);
  }
  // The battle as one line: kind, each monster (id, HP, maximum, turn counts), the cards and the gauge.
  std::string Snapshot() {
    std::string s = std::to_string(static_cast<int>(State().enemyType)) + " |";
    for (const MonsterInfo& info : State().listMonsterInfo) {
      const auto& m = info.data;
      s += " " + std::to_string(m.MonsterID) + ":" + std::to_string(m.MonsterHp) + "/" + std::to_string(m.HpMax) + ":" +
           std::to_string(m.TurnCount) + "/" + std::to_string(m.TurnCountMax) + "+" + std::to_string(m.TurnPlus);
    }
    s += " | " + Cards().row.SavedIds() + " " + Cards().row.SavedFlags();
    s += " | " + std::to_string(Gauge().gauge.countGauge) + " " + std::to_string(Gauge().gauge.countHeatRate) +
         (Gauge().gauge.isHeatMode ? " heat" : "");
    return s;
  }
};

TEST_F(BattleResumeTest, APlayerTurnResumesWithTheSameBattleAndNoNewPoints) {
  Fight({2, 2});
  // One card played: the slime is hurt, a card dealt anew, a point spent.
  Drag(SceneNow().Find("card0"), SceneNow().Find("ImageMonster1"));
  Settle();
  ASSERT_LT(State().listMonsterInfo[1].data.MonsterHp, State().listMonsterInfo[1].data.HpMax);
  Player().SetPoison(true);
  Battle().Save();
  const int hp = Player().PlayerHp();
  const std::string before = Snapshot();

  Restart();
  EXPECT_TRUE(Battle().IsInBattle());
  EXPECT_EQ(Snapshot(), before);
  Settle();
  EXPECT_TRUE(Battle().CanEndTurn()) << "the player's turn again";
  EXPECT_EQ(Snapshot(), before) << "no new points, nothing else changed";
  EXPECT_EQ(Player().PlayerHp(), hp) << "the first turn after a resume skips the poison's step";
  EXPECT_EQ(SceneNow().Find("ImageMonster1")->image->sprite, "Images/Monster/Mon_Slime_Moss");
  EXPECT_FALSE(SceneNow().Find("SelectWindow1")->IsActiveSelf()) << "the battle screen, not the dungeon's";
}

TEST_F(BattleResumeTest, AMonsterTurnGoesOnWithTheMonstersDue) {
  Fight({2});
  State().listMonsterInfo[0].data.TurnCountMax = 1;
  const int hp = Player().PlayerHp();
  Tap(SceneNow().Find("ButtonTurnEnd"));
  Step(0.5);  // the turn has ended; the slime has not struck yet
  ASSERT_TRUE(State().listMonsterInfo[0].data.IsMyTurn());
  ASSERT_EQ(Player().PlayerHp(), hp);
  const int gauge = Gauge().gauge.countGauge;

  Restart();
  ASSERT_TRUE(Battle().IsInBattle());
  EXPECT_TRUE(State().listMonsterInfo[0].data.IsMyTurn());
  Settle();
  EXPECT_FALSE(State().listMonsterInfo[0].data.IsMyTurn()) << "the slime's turn went on";
  EXPECT_EQ(State().listMonsterInfo[0].data.TurnCount, 0);
  EXPECT_TRUE(Battle().CanEndTurn());
  EXPECT_EQ(Gauge().gauge.countGauge, std::min(gauge + 5, Gauge().gauge.MaxPoints()))
      << "the turn after the monsters' gains its points";
}

// A boss's scene replays when the game was closed during it: the start scene before the fight goes on, the
// end scene before the win is paid.
TEST_F(BattleResumeTest, ABossSceneReplaysOnResume) {
  std::vector<std::string> played;
  std::function<void()> finish;
  auto hook = [&played, &finish](const std::string& label, std::function<void()> done) {
    played.push_back(label);
    finish = std::move(done);
  };
  for (const bool atEnd : {false, true}) {
    SCOPED_TRACE(atEnd ? "the end scene" : "the start scene");
    played.clear();
    Fight({2});
    if (atEnd) {
      State().listMonsterInfo[0].data.MonsterHp = 0;
      State().getGold = 4;
      State().labelEnd = "BossAfter";
    } else {
      State().labelStart = "BossBefore";
    }
    Battle().Save();
    const int gold = Player().CoinCount();

    BattleLinks::Get().story.runDungeonScenario = hook;
    Restart();
    Step(0.4);
    ASSERT_EQ(played, std::vector<std::string>{atEnd ? "BossAfter" : "BossBefore"});
    EXPECT_FALSE(Battle().CanEndTurn()) << "the scene plays first";
    finish();
    Settle();
    if (atEnd) {
      EXPECT_FALSE(Battle().IsInBattle());
      EXPECT_EQ(Player().CoinCount(), gold + 8);
      EXPECT_FALSE(BattleSaveData::LoadBattleFlag());
    } else {
      EXPECT_TRUE(Battle().CanEndTurn());
      EXPECT_TRUE(State().labelStart.empty());
    }
    BattleLinks::Get().story.runDungeonScenario = {};
    engine::SceneManager::Get().Unload();
  }
}

TEST_F(BattleResumeTest, ABattleThatCannotBeFoughtIsNotResumed) {
  Fight({2});
  const int where = Here()->Index;
  Battle().Save();
  PrefsStore::SetInt(SettingData::GetKey(BattleSaveData::KeyEnemyType), 40);
  ASSERT_TRUE(PrefsStore::Save());

  Restart();
  Settle();
  EXPECT_FALSE(Battle().IsInBattle());
  EXPECT_FALSE(BattleSaveData::LoadBattleFlag()) << "the dropped battle is not offered again";
  EXPECT_EQ(Here()->Index, where);
  EXPECT_TRUE(CanPress(1)) << "the player walks on";
}

TEST_F(BattleResumeTest, AnEndedBattleLeavesTheDungeonAsItWas) {
  Fight({2});
  State().isSpecialCardShow = true;
  Battle().Save();
  BattleSaveData::SaveBattleFlag(false);
  ASSERT_TRUE(PrefsStore::Save());

  Restart();
  Settle();
  EXPECT_FALSE(Battle().IsInBattle());
  EXPECT_TRUE(State().isSpecialCardShow) << "the stored values are back in memory";
  EXPECT_TRUE(SceneNow().Find("SelectWindow1")->IsActiveSelf());
  EXPECT_FALSE(SceneNow().Find("PanelMonster")->IsActiveSelf());
  EXPECT_TRUE(CanPress(1));
}

// The poison bites once per player turn, wherever in the turn change the game was closed: in the wait
// before the turn's bad-status step, after it, or in the monsters' turn before it.
TEST_F(BattleResumeTest, APoisonedTurnBitesOnceWhereverTheGameWasClosed) {
  struct Case {
    const char* what;
    bool monsterDue;    // the slime strikes between the turn end and the next turn
    double closeAfter;  // seconds after the turn end; < 0: not closed
  };
  const std::vector<Case> cases = {
      {"not closed", false, -1.0},
      {"closed in the wait before the step", false, 0.5},
      {"closed in the player's turn after the step", false, 2.5},
      {"not closed, the slime striking first", true, -1.0},
      {"closed in the monsters' turn", true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fight({2});
    if (c.monsterDue) State().listMonsterInfo[0].data.TurnCountMax = 1;
    Player().SetPoison(true);
    Battle().Save();
    const int hp = Player().PlayerHp();
    audio->calls.clear();
    Tap(SceneNow().Find("ButtonTurnEnd"));
    if (c.closeAfter >= 0) {
      Step(c.closeAfter);
      Restart();
    }
    Settle();
    ASSERT_TRUE(Battle().CanEndTurn()) << "the next player turn";
    const auto bites = std::count(audio->calls.begin(), audio->calls.end(), "effect Sounds/SE/Monster_Poison");
    EXPECT_EQ(bites, 1);
    if (!c.monsterDue) {
      EXPECT_EQ(Player().PlayerHp(),
                hp - static_cast<int>(static_cast<float>(Player().PlayerMaxHp()) * PlayerData::PoisonDamagePercent));
    }
    engine::SceneManager::Get().Unload();
    PlayerData::ResetInstance();
    DungeonAreaManager::ResetInstance();
  }
}

// A win's payout and the battle's end reach the file together: at every frame from the killing card to
// the dungeon's return the file holds either the running battle, unpaid, or the ended one, paid once.
TEST_F(BattleResumeTest, AWinIsFiledPaidAndEndedTogether) {
  Fight({2});
  State().listMonsterInfo[0].data.MonsterHp = 1;
  Battle().Save();
  const std::string coinKey = PlayerData::GetKey("PlayerData.coinCount");
  const std::string flagKey = SettingData::GetKey(BattleSaveData::KeyBattleFlag);
  const int before = Player().CoinCount();
  ASSERT_EQ(Filed(flagKey), "1");
  ASSERT_EQ(Filed(coinKey), std::to_string(before));
  Drag(SceneNow().Find("card0"), SceneNow().Find("ImageMonster0"));
  bool ended = false;
  for (int frame = 0; frame < 20 * 64 && !(ended && CanPress(1)); ++frame) {
    Step(kFrame);
    const std::string flag = Filed(flagKey);
    const std::string coin = Filed(coinKey);
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (flag == "1") {
      ASSERT_FALSE(ended) << "the battle came back in the file after its end";
      ASSERT_EQ(coin, std::to_string(before)) << "paid while the battle still runs";
    } else {
      ASSERT_EQ(flag, "0");
      ended = true;
      ASSERT_GT(Player().CoinCount(), before);
      ASSERT_EQ(coin, std::to_string(Player().CoinCount()));
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_FALSE(Battle().IsInBattle());
  // And a new start there stands in the dungeon with the gold once.
  const int paid = Player().CoinCount();
  Restart();
  Settle();
  EXPECT_FALSE(Battle().IsInBattle());
  EXPECT_EQ(Player().CoinCount(), paid);
}

// A won find reaches the file with the win, and a game closed at any moment after it gets the find once:
// between the win's save and the hand-over it comes after the restart; once in the bag (or given up at
// the full-bag question) it is not offered again.
TEST_F(BattleResumeTest, AWonFindComesOnceWhereverTheGameWasClosed) {
  const std::string dropKey = SettingData::GetKey(BattleSaveData::KeyPendingDrop);
  const std::string flagKey = SettingData::GetKey(BattleSaveData::KeyBattleFlag);
  constexpr int kHerb = 1;
  enum class Close { BeforeHandOver, AfterHandOver, AtFullBagQuestion };
  for (const Close close : {Close::BeforeHandOver, Close::AfterHandOver, Close::AtFullBagQuestion}) {
    SCOPED_TRACE(close == Close::BeforeHandOver   ? "closed between the win and the hand-over"
                 : close == Close::AfterHandOver ? "closed after the hand-over"
                                                 : "closed at the full-bag question, then the find given up");
    const bool fullBag = close == Close::AtFullBagQuestion;
    Fight({2});
    ItemManager& bag = ItemManager::GetInstance();
    if (fullBag) {
      while (bag.IsCanAddItem(1)) ASSERT_TRUE(bag.AddItem(2));
    }
    const int herbs = bag.GetCountItem(kHerb);
    auto& slime = State().listMonsterInfo[0].data;
    slime.MonsterHp = 1;
    slime.DropItemId = kHerb;
    slime.DropItemRate = 100;
    slime.DropItemRandomPercent = 0;
    Battle().Save();
    ASSERT_EQ(Filed(dropKey), "");
    Drag(SceneNow().Find("card0"), SceneNow().Find("ImageMonster0"));
    // The win's save: the battle ended in the file, the find beside it and not yet in the bag.
    for (int frame = 0; frame < 20 * 64 && Filed(flagKey) != "0"; ++frame) Step(kFrame);
    ASSERT_EQ(Filed(flagKey), "0");
    ASSERT_EQ(Filed(dropKey), PrefsStore::Escape("item:1:2"));
    ASSERT_EQ(bag.GetCountItem(kHerb), herbs);
    if (close == Close::AfterHandOver) {
      Settle();
      ASSERT_EQ(bag.GetCountItem(kHerb), herbs + 1);
      EXPECT_EQ(Filed(dropKey), "") << "the find leaves the file in the flush of the bag";
    }
    if (fullBag) {
      Settle();
      ASSERT_TRUE(HasDialog());
    }

    Restart();
    Settle();
    EXPECT_FALSE(Battle().IsInBattle());
    if (fullBag) {
      ASSERT_TRUE(HasDialog()) << "the find waits for room again";
      Answer(false);
      EXPECT_EQ(ItemManager::GetInstance().GetCountItem(kHerb), herbs);
    } else {
      EXPECT_EQ(ItemManager::GetInstance().GetCountItem(kHerb), herbs + 1) << "the find, once";
    }
    EXPECT_EQ(Filed(dropKey), "");
    EXPECT_TRUE(Dungeon().IsInDungeon());

    // Once over, a further restart offers nothing.
    const int held = ItemManager::GetInstance().GetCountItem(kHerb);
    Restart();
    Settle();
    EXPECT_FALSE(HasDialog());
    EXPECT_EQ(ItemManager::GetInstance().GetCountItem(kHerb), held);
    engine::SceneManager::Get().Unload();
    PrefsStore::DeleteAll();
    ItemManager::ResetInstance();
  }
}

// A find in the file that names no record is logged and dropped after the restart: no find, no crash,
// gone from the file; the player can walk on.
TEST_F(BattleResumeTest, AFindWithNoRecordIsDroppedAfterARestart) {
  const std::string dropKey = SettingData::GetKey(BattleSaveData::KeyPendingDrop);
  for (const char* saved : {"item:9999:2", "equip:9999:2", "material:9999:2"}) {
    SCOPED_TRACE(saved);
    EnterDungeon();
    const std::vector<int> bag = ItemManager::GetInstance().ListItem();
    PrefsStore::SetString(dropKey, saved);
    Dungeon().Save();
    Restart();
    Settle();
    EXPECT_FALSE(Battle().IsInBattle());
    EXPECT_FALSE(HasDialog());
    EXPECT_EQ(ItemManager::GetInstance().ListItem(), bag);
    EXPECT_EQ(MaterialManager::GetInstance().GetCount(9999), 0);
    EXPECT_EQ(Filed(dropKey), "");
    EXPECT_TRUE(CanPress(1)) << "the dungeon's buttons work";
    engine::SceneManager::Get().Unload();
  }
}

}  // namespace
