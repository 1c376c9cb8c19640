#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dungeon/DungeonScreenFixture.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleSaveData.h"
#include "game/battle/GameOverRules.h"
#include "game/battle/GameOverWindowController.h"
#include "game/town/MessageSpeaker.h"

namespace {

using Choice = GameOverRules::Choice;

// The game-over window on the real town screen: the player falls in a battle against a moss slime or
// dies of poison while walking the Mossy Cellar, and picks a choice as a finger would.
class GameOverWindowTest : public DungeonScreenTest {
 protected:
  enum class Source { Battle, Walking };

  BattleEvent& Battle() { return *BattleEvent::GetInstance(); }
  GameOverWindowController& Window() { return *GameOverWindowController::GetInstance(); }
  engine::Node* WindowNode(const char* name) { return SceneNow().Find("GameOverWindow")->Find(name); }

  // Into the dungeon with these stones and this gold, poisoned, and dead: in a battle (the turn ends
  // with the player at 0 HP) or on a walk (the poison's step takes the last HP).
  void Die(Source source, int stones, int gold) {
    EnterDungeon();
    Player().stoneCount = stones;
    Player().coinCount = gold;
    if (source == Source::Battle) {
      ASSERT_TRUE(Battle().RaiseWithMonsters({2}, false));
      Settle();
      ASSERT_TRUE(Battle().CanEndTurn());
      Player().SetPoison(true);
      Player().playerHp = 0;
      Tap(SceneNow().Find("ButtonTurnEnd"));
    } else {
      Player().SetPoison(true);
      Player().playerHp = 1;
      Tap(Button(1));
    }
    Settle();
    ASSERT_TRUE(Window().IsOpen());
    ASSERT_TRUE(Player().IsDead());
  }

  void Choose(Choice choice) {
    switch (choice) {
      case Choice::Resurrection:
        Tap(WindowNode("ButtonResurrection"));
        break;
      case Choice::RestartInTown:
        Tap(WindowNode("ButtonRestartTown"));
        break;
      case Choice::RestartInTownWithLostMoney:
        Tap(WindowNode("ButtonRestartTownLostMoney"));
        break;
      case Choice::RestartFirstDay:
        Tap(WindowNode("ButtonRestartFirstDay"));
        break;
    }
    Settle();
  }

  std::string FiledHp() { return Filed(PlayerData::GetCharaKey("PlayerData.playerHp", Player().CharacterId())); }
  static std::string FiledStones() { return Filed(PlayerData::GetKey("PlayerData.stoneCount")); }
  static std::string FiledBattleFlag() { return Filed(SettingData::GetKey(BattleSaveData::KeyBattleFlag)); }
  std::string TownMessage() { return SceneNow().Find("MessageWindow")->Find("TextMessage")->label->text; }
};

// Each choice from a battle and from a walk: what becomes of the player, the clock, the battle and the
// dungeon, and what the save file holds afterwards.
TEST_F(GameOverWindowTest, EachChoiceFromABattleAndFromAWalk) {
  struct Case {
    const char* what;
    Choice choice;
    int stones, gold;
    int stonesAfter, goldAfter;
    bool inDungeon;      // the player is still in the dungeon afterwards
    int minutesPassed;   // game time the choice costs; -1: back to day 1, 08:00
  };
  const std::vector<Case> cases = {
      {"a resurrection for the last 10 stones", Choice::Resurrection, 10, 300, 0, 300, true, 0},
      {"a restart in town keeps the gold", Choice::RestartInTown, 30, 300, 30, 300, false, 12 * 60},
      {"a restart losing money keeps the larger half", Choice::RestartInTownWithLostMoney, 30, 301, 30, 151, false,
       12 * 60},
      {"a restart losing money of 1 gold", Choice::RestartInTownWithLostMoney, 30, 1, 30, 1, false, 12 * 60},
      {"a restart from the first day", Choice::RestartFirstDay, 30, 300, 30, 300, false, -1},
  };
  for (const Source source : {Source::Battle, Source::Walking}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(source == Source::Battle ? "battle: " : "walk: ") + c.what);
      Die(source, c.stones, c.gold);
      const DungeonArea* where = Here();
      Player().MoveDay(3);
      Player().AddTimeMinutes(600);
      const int clock = Player().elapsedSecond;
      EXPECT_EQ(WindowNode("TextPurse")->label->text,
                StringData::Format(Str::GOW_FMT_PURSE, c.stones, c.gold));
      audio->calls.clear();
      Choose(c.choice);
      if (c.choice == Choice::RestartFirstDay) {
        ASSERT_TRUE(HasDialog()) << "the first day asks once more";
        Answer(true);
      }
      EXPECT_FALSE(Window().IsOpen());
      EXPECT_TRUE(Played("ButtonPush"));
      EXPECT_EQ(Player().StoneCount(), c.stonesAfter);
      EXPECT_EQ(Player().CoinCount(), c.goldAfter);
      EXPECT_TRUE(Player().isHpFull());
      EXPECT_FALSE(Player().isPoison);
      if (c.minutesPassed >= 0) {
        EXPECT_EQ(Player().elapsedSecond - clock, c.minutesPassed * 60);
      } else {
        EXPECT_EQ(Player().elapsedSecond, PlayerData::FirstDayMorningSecond);
      }
      EXPECT_EQ(Dungeon().IsInDungeon(), c.inDungeon);
      EXPECT_EQ(Player().IsInDungeon(), c.inDungeon);
      // The file holds the outcome: a restart in the middle of it never finds the player dead again.
      EXPECT_EQ(FiledStones(), std::to_string(c.stonesAfter));
      EXPECT_EQ(FiledHp(), std::to_string(Player().PlayerMaxHp()));
      if (c.inDungeon) {
        EXPECT_EQ(Here(), where);
        if (source == Source::Battle) {
          // The battle goes on: the monster has not reached its turn, so the player's turn is up again.
          EXPECT_TRUE(Battle().IsInBattle());
          EXPECT_TRUE(Battle().CanEndTurn());
          EXPECT_EQ(FiledBattleFlag(), "1");
        } else {
          EXPECT_TRUE(CanPress(1)) << "the walk goes on";
        }
      } else {
        // Nothing left behind is resumed: no battle turn and no dungeon input in town.
        EXPECT_FALSE(Battle().IsInBattle());
        EXPECT_FALSE(Battle().CanEndTurn());
        EXPECT_FALSE(Battle().State()->isPlayerTurn);
        EXPECT_FALSE(SceneNow().Find("SelectWindow1")->IsActiveSelf());
        if (source == Source::Battle) {
          EXPECT_EQ(FiledBattleFlag(), "0");
        }
        EXPECT_EQ(TownMessage(), MessageSpeaker::Split(StringData::Get(Str::TOWN_VIRUZ_DEAD_RETURN)).text);
      }
      engine::SceneManager::Get().Unload();
      PlayerData::ResetInstance();
    }
  }
}

// The opener's action (the dungeon's redraw) runs once after a resurrection and never after a restart,
// whose town screen it would draw a dungeon over.
TEST_F(GameOverWindowTest, TheOpenersActionRunsOnlyAfterAResurrection) {
  for (const Choice choice : {Choice::Resurrection, Choice::RestartInTown, Choice::RestartInTownWithLostMoney,
                              Choice::RestartFirstDay}) {
    SCOPED_TRACE(static_cast<int>(choice));
    EnterDungeon();
    Player().stoneCount = 30;
    Player().playerHp = 0;
    int runs = 0;
    Window().OpenWindow(Dungeon(), [&runs] { ++runs; });
    Settle();
    Choose(choice);
    if (choice == Choice::RestartFirstDay) Answer(true);
    Settle();
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_EQ(runs, choice == Choice::Resurrection ? 1 : 0);
    engine::SceneManager::Get().Unload();
    PlayerData::ResetInstance();
  }
}

TEST_F(GameOverWindowTest, NineStonesAreRefusedAndTheWindowStaysOpen) {
  for (const Source source : {Source::Battle, Source::Walking}) {
    SCOPED_TRACE(source == Source::Battle ? "battle" : "walk");
    Die(source, 9, 300);
    audio->calls.clear();
    Choose(Choice::Resurrection);
    EXPECT_TRUE(Played("AttackMiss"));
    engine::Node* notice = SceneNow().Find("DialogOk");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Find("TextMessage")->label->text, StringData::Get(Str::TE_NO_STONE));
    Tap(notice->Find("ButtonOk"));
    Settle();
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_EQ(Player().StoneCount(), 9);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_EQ(FiledStones(), "9");
    // The window takes a choice again once the notice is closed.
    Choose(Choice::RestartInTown);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_FALSE(Dungeon().IsInDungeon());
    engine::SceneManager::Get().Unload();
    PlayerData::ResetInstance();
  }
}

TEST_F(GameOverWindowTest, AChoiceActsOnceHoweverOftenItIsPressed) {
  Die(Source::Battle, 30, 300);
  Tap(WindowNode("ButtonResurrection"));
  Tap(WindowNode("ButtonResurrection"));
  Tap(WindowNode("ButtonRestartTownLostMoney"));
  Step(0.25);  // the window is fading out
  Tap(WindowNode("ButtonResurrection"));
  Settle();
  EXPECT_EQ(Player().StoneCount(), 20);
  EXPECT_EQ(Player().CoinCount(), 300);
  EXPECT_TRUE(Dungeon().IsInDungeon());
  EXPECT_TRUE(Battle().IsInBattle());
}

TEST_F(GameOverWindowTest, TheFirstDayCanBeCancelled) {
  Die(Source::Walking, 30, 300);
  const int clock = Player().elapsedSecond;
  Choose(Choice::RestartFirstDay);
  ASSERT_TRUE(HasDialog());
  Answer(false);
  EXPECT_TRUE(Window().IsOpen());
  EXPECT_EQ(Player().elapsedSecond, clock);
  EXPECT_TRUE(Player().IsDead());
  Choose(Choice::Resurrection);
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(Player().StoneCount(), 20);
  EXPECT_TRUE(Dungeon().IsInDungeon());
}

// A tournament bout lost is no game over: the tournament ends with the player at 1 HP.
TEST_F(GameOverWindowTest, ALostTournamentBoutOpensNoWindow) {
  EnterDungeon();
  ASSERT_TRUE(Battle().BattleEventRaise(Dungeon().GetEventRow(), DungeonLinks::EnemyType::Tournament, false, -1));
  Settle();
  ASSERT_TRUE(Battle().CanEndTurn());
  Player().playerHp = 0;
  Tap(SceneNow().Find("ButtonTurnEnd"));
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(Player().PlayerHp(), 1);
  EXPECT_FALSE(Battle().IsInBattle());
}

}  // namespace
