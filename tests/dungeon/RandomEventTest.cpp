#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DungeonScreenFixture.h"
#include "engine/InputDispatcher.h"
#include "game/battle/CardManager.h"
#include "game/core/StringData.h"
#include "game/data/Entity_MonsterData.h"
#include "game/dungeon/RandomEvent.h"
#include "game/dungeon/TreasureEvent.h"
#include "game/dungeon/TreasureRules.h"
#include "game/equipment/EquipManager.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemWindowController.h"
#include "game/items/MaterialManager.h"

namespace {

using Type = DungeonLinks::EventType;
using CardWait = DungeonController::CardWait;

// The corridor events and chests on the real dungeon screen: events started where the player stands, as
// the corridor's draw starts them, and played through the buttons with a scripted random source.
class RandomEventTest : public DungeonScreenTest {
 protected:
  void SetUp() override {
    DungeonScreenTest::SetUp();
    RandomEvent::LinkDungeon();
    TreasureEvent::LinkBattle();
    // The corridors' own draw stays out of the way: each test starts the event it plays.
    DungeonLinks::Get().events.getRandomEvent = [] { return Type::None; };
  }

  // Enters the dungeon and stands in the first corridor, settled, with the player's purse and HP set.
  void EnterCorridor() {
    EnterDungeon();
    StandOn(FindKind(DungeonArea::TypeArea::Straight));
    corridorText = Message();
    ASSERT_FALSE(corridorText.empty());
  }
  // Starts the event as the corridor's draw does; its choices take input once it is up.
  void Start(Type type) {
    Event().InitEvent(type, Dungeon());
    Dungeon().EnableInput();
    Settle();
  }
  // Every later draw of the random source comes from the list (then the low bound).
  static void Script(const std::vector<int>& draws) {
    auto random = std::make_unique<engine::ScriptedRandom>();
    for (int draw : draws) random->PushInt(draw);
    engine::Random::Install(std::move(random));
  }
  RandomEvent& Event() { return *RandomEvent::GetInstance(); }
  TreasureEvent& Treasure() { return *TreasureEvent::GetInstance(); }
  // Whether a finger could press the node now: pressable and nothing in front of it.
  bool CanTap(const char* name) {
    engine::Node* node = SceneNow().Find(name);
    if (node == nullptr || !node->IsActiveInHierarchy() || !node->IsPressable()) return false;
    return engine::InputDispatcher::PressHandler(
               engine::InputDispatcher::HitTest(SceneNow(), node->WorldRect().Center())) == node;
  }
  // The corridor is back: its text and its own buttons, and the bottom bar free.
  void ExpectCorridorBack(const char* what) {
    EXPECT_FALSE(Event().IsEventRunning()) << what;
    EXPECT_EQ(Message(), corridorText) << what;
    EXPECT_TRUE(CanPress(1)) << what << ": the way on can be pressed";
    EXPECT_TRUE(CanTap("ButtonStatus")) << what << ": the bottom bar is free";
    EXPECT_EQ(Dungeon().CardWaitType, CardWait::None) << what;
  }

  std::string corridorText;
};

// ---- the flows ----------------------------------------------------------------------------------------

TEST_F(RandomEventTest, ThePriestsRestIsPaidOnceEvenWhenItsBlankButtonsArePressedAgain) {
  EnterCorridor();
  Player().coinCount = 500;
  Player().playerHp = 10;
  Start(Type::Heal);
  EXPECT_TRUE(Event().IsEventRunning());
  Press(1);  // rest: the offering is asked
  EXPECT_EQ(Message(), StringData::Format(Str::RE_HEAL_DIALOG, 50));
  Tap(Button(1));  // yes, pay
  Step(0.25);
  // The step plays: its buttons are gone, and a press that still reaches the screen runs nothing again.
  EXPECT_FALSE(CanPress(1));
  for (int index = 0; index < 4; ++index) Dungeon().OnClickSelection(index);
  Settle();
  EXPECT_EQ(Player().coinCount, 450) << "paid once";
  EXPECT_EQ(Player().playerHp, Player().PlayerMaxHp());
  ExpectCorridorBack("after the rest");
}

TEST_F(RandomEventTest, ATrapsDamageLeavesTheScreenFreeOnceItsEventEnds) {
  struct Case {
    const char* what;
    Type type;
    int damage;
  } const cases[] = {
      {"the shining floor's trap", Type::Shining, 30},  // 1 x 1 x 5 + 25
      {"the chest's explosion", Type::TreasureLocked, 20},  // 1 x 1 x 20
  };
  for (const auto& c : cases) {
    EnterCorridor();
    Player().playerHp = 100;
    Event().percentFloorFindStone = 0;  // nothing to find: the trap
    Treasure().percentTrapPoison = 0;   // a failed unlock explodes
    Start(c.type);
    // Every roll fails from here: no dodge, no unlock.
    Script(std::vector<int>(50, 2000000000));
    Press(1);
    if (c.type == Type::TreasureLocked) {
      ASSERT_EQ(Dungeon().CardWaitType, CardWait::TreasureChestOpen) << c.what;
      Dungeon().NotifyDragCard(CardManager::GetInstance()->GetCardStatus(0));
      Settle();
    }
    EXPECT_EQ(Player().playerHp, 100 - c.damage) << c.what;
    ExpectCorridorBack(c.what);
    engine::SceneManager::Get().Unload();
  }
}

TEST_F(RandomEventTest, GivingUpATrappedChestEndsTheCardWaitSoALaterCardReachesNoChest) {
  EnterCorridor();
  int unlocks = 0;
  auto unlock = DungeonLinks::Get().events.treasureUnlock;
  DungeonLinks::Get().events.treasureUnlock = [&unlocks, unlock](const CardStatus* card) {
    ++unlocks;
    unlock(card);
  };
  Start(Type::TreasureLocked);
  Press(1);  // disarm: the card row opens, only the give-up button stays
  EXPECT_EQ(Dungeon().CardWaitType, CardWait::TreasureChestOpen);
  ASSERT_TRUE(CanTap("ButtonGiveUp"));
  Tap(SceneNow().Find("ButtonGiveUp"));
  Settle();
  ExpectCorridorBack("after giving up");
  EXPECT_FALSE(CanTap("ButtonGiveUp"));
  Dungeon().NotifyDragCard(CardManager::GetInstance()->GetCardStatus(0));
  Settle();
  EXPECT_EQ(unlocks, 0) << "the chest is gone: its handler must not run";
  EXPECT_EQ(Message(), corridorText);
}

TEST_F(RandomEventTest, AnOpenedTrappedChestHoldsEquipment) {
  EnterCorridor();
  const std::size_t before = EquipManager::GetInstance().ListItem().size();
  Start(Type::TreasureLocked);
  Press(1);
  Script({0});  // the unlock roll, then every draw its low bound
  Dungeon().NotifyDragCard(CardManager::GetInstance()->GetCardStatus(0));
  Step(3.0);  // the unlock's message, then the find on show
  EXPECT_FALSE(CardManager::GetInstance()->RowNode()->IsActiveSelf()) << "the played card's row gives the find room";
  Settle();
  EXPECT_EQ(EquipManager::GetInstance().ListItem().size(), before + 1);
  ExpectCorridorBack("after the find");
}

TEST_F(RandomEventTest, ABattleAnEventRaisesOwnsTheScreenAndNoAreaIsShownBesideIt) {
  struct Case {
    const char* what;
    Type type;
    DungeonLinks::EnemyType enemy;
    std::vector<int> draws;
  } const cases[] = {
      {"the goddess", Type::GodStatue, DungeonLinks::EnemyType::Goddess, {50}},  // her cure fails
      {"the pursuer", Type::Chase, DungeonLinks::EnemyType::Cross, {}},
      {"a mimic", Type::Treasure, DungeonLinks::EnemyType::Mimic, {40, 19}},  // no trap, a mimic
  };
  for (const bool starts : {true, false}) {
    for (const auto& c : cases) {
      EnterCorridor();
      std::vector<DungeonLinks::EnemyType> raised;
      DungeonLinks::Get().battle.battleEventRaise = [&raised, starts](const Entity_DungeonEvent::Param*,
                                                                       DungeonLinks::EnemyType type, bool, int) {
        raised.push_back(type);
        return starts;
      };
      Script(c.draws);
      Start(c.type);
      Press(1);
      ASSERT_EQ(raised, std::vector{c.enemy}) << c.what;
      EXPECT_FALSE(Event().IsEventRunning()) << c.what;
      EXPECT_EQ(Event().ImageEvent(), nullptr) << c.what << ": the picture is gone";
      if (starts) {
        EXPECT_NE(Message(), corridorText) << c.what << ": no area display beside the battle";
        EXPECT_FALSE(CanPress(1)) << c.what << ": the battle gives input back, not the event";
      } else {
        ExpectCorridorBack(c.what);  // no such monster here: the corridor comes back
      }
      engine::SceneManager::Get().Unload();
    }
  }
}

TEST_F(RandomEventTest, ARopesTrapHurtsLessForAPlayedCardAndFullyWithoutAFittingOne) {
  struct Case {
    const char* what;
    int pull;  // the pull's draw: below 40 the magic wall, below 80 the rocks
    bool playsCard;
    int damage;
  } const cases[] = {
      {"the magic wall, a level 1 magic card played", 0, true, 40},  // 1 x 50 less a fifth
      {"the rocks, no physical card in the row", 50, false, 50},
  };
  for (const auto& c : cases) {
    EnterCorridor();
    for (int i = 0; i < 5; ++i) CardManager::GetInstance()->SetCardData(i, 16);  // magic, level 1
    Player().playerHp = 100;
    Start(Type::Rope);
    Script({c.pull});
    Press(1);  // pull
    if (c.playsCard) {
      ASSERT_EQ(Dungeon().CardWaitType, CardWait::RopeMagicWall) << c.what;
      EXPECT_FALSE(CanTap("ButtonGiveUp")) << c.what << ": a trap cannot be given up";
      Script(std::vector<int>(10, 2000000000));  // the card does not stop it
      Dungeon().NotifyDragCard(CardManager::GetInstance()->GetCardStatus(0));
      Settle();
    }
    EXPECT_EQ(Player().playerHp, 100 - c.damage) << c.what;
    EXPECT_FALSE(CardManager::GetInstance()->RowNode()->IsActiveSelf()) << c.what;
    ExpectCorridorBack(c.what);
    EXPECT_EQ(Here()->Event, DungeonArea::TypeEvent::RopeEnd) << c.what << ": the rope is pulled for good";
    engine::SceneManager::Get().Unload();
  }
}

// ---- finds ---------------------------------------------------------------------------------------------

Entity_MonsterData::Param Dropping(int itemId, int materialId) {
  Entity_MonsterData::Param monster;
  monster.DropItemId = itemId;
  monster.DropItemRate = itemId > 0 ? 100 : 0;
  monster.DropMaterialId = materialId;
  monster.DropMaterialRate = materialId > 0 ? 100 : 0;
  monster.DropItemRandomPercent = 0;
  return monster;
}

TEST_F(RandomEventTest, ADropIsCarriedAndItsEndActionRunsOnce) {
  EnterCorridor();
  int ends = 0;
  Treasure().MonsterDropItemGet(Dropping(1, -1));
  Treasure().TreasureGet([&ends] { ++ends; });
  Settle();
  EXPECT_EQ(ItemManager::GetInstance().GetCountItem(1), 1);
  EXPECT_EQ(ends, 1);
  // Nothing pending: the action still runs, once.
  Treasure().TreasureGet([&ends] { ++ends; });
  Settle();
  EXPECT_EQ(ends, 2);
}

TEST_F(RandomEventTest, AFullKindOfMaterialSaysSoInsteadOfObtained) {
  EnterCorridor();
  ASSERT_TRUE(MaterialManager::GetInstance().AddItem(1, 20));
  Treasure().MonsterDropItemGet(Dropping(-1, 1));
  Treasure().TreasureGet({});
  Step(1.5);  // the line typed out, the find still on screen
  const auto* material = MaterialManager::GetInstance().PendingMaterial();
  const std::string name = material != nullptr ? material->Name() : "Glowmoss";
  EXPECT_EQ(Message(), StringData::Format(Str::TE_FMT_GET_MATERIAL_FULL, name));
  Settle();
  EXPECT_EQ(MaterialManager::GetInstance().GetCount(1), 20);
}

TEST_F(RandomEventTest, AFindForAFullBagAsksAndGivingItUpEndsOnce) {
  EnterCorridor();
  for (int i = 0; i < ItemManager::GetInstance().MaxItemCount(); ++i) ASSERT_TRUE(ItemManager::GetInstance().AddItem(2));
  int ends = 0;
  Treasure().MonsterDropItemGet(Dropping(1, -1));
  Treasure().TreasureGet([&ends] { ++ends; });
  Settle();
  ASSERT_TRUE(HasDialog()) << "a full bag asks first";
  // Organise: the item window opens; closed with the bag still full, the question comes back.
  Answer(true);
  ASSERT_TRUE(ItemWindowController::GetInstance()->IsOpen());
  EXPECT_TRUE(Town().IsInOrganizeForItemFull());
  Town().OnClickItem();
  Settle();
  ASSERT_TRUE(HasDialog());
  EXPECT_EQ(ends, 0);
  Answer(false);  // give the find up
  EXPECT_FALSE(HasDialog());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ItemManager::GetInstance().GetCountItem(1), 0);
  EXPECT_FALSE(Treasure().IsFindPending());
}

TEST_F(RandomEventTest, OrganisingTheBagForAFindDropsAnItemInTheWindowAndTakesTheFind) {
  EnterCorridor();
  for (int i = 0; i < ItemManager::GetInstance().MaxItemCount(); ++i) ASSERT_TRUE(ItemManager::GetInstance().AddItem(2));
  int ends = 0;
  Treasure().MonsterDropItemGet(Dropping(1, -1));
  Treasure().TreasureGet([&ends] { ++ends; });
  Settle();
  Answer(true);
  ItemWindowController* window = ItemWindowController::GetInstance();
  ASSERT_TRUE(window->IsOpen());
  Tap(window->GetNode().Find("Item_1_0"));
  Tap(window->GetNode().Find("ButtonDrop"));
  Settle();
  Answer(true);
  EXPECT_EQ(ItemManager::GetInstance().ListItem().size(), 19u);
  Town().OnClickItem();  // the window closes and the find goes into the place made
  Settle();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(Town().IsInOrganizeForItemFull());
  EXPECT_EQ(ItemManager::GetInstance().GetCountItem(1), 1);
  EXPECT_EQ(ItemManager::GetInstance().ListItem().size(), 20u);
  EXPECT_FALSE(Treasure().IsFindPending());
  EXPECT_EQ(ends, 1);
}

TEST_F(RandomEventTest, LeavingTheDungeonDuringAFindKeepsItButRunsNoEndActionAndShowsNoArea) {
  EnterCorridor();
  int ends = 0;
  Treasure().MonsterDropItemGet(Dropping(1, -1));
  Treasure().TreasureGet([&ends] { ++ends; });
  Step(0.25);
  Dungeon().SwitchTown(false, {});
  Settle();
  EXPECT_FALSE(Dungeon().IsInDungeon());
  EXPECT_FALSE(Treasure().IsFindPending());
  EXPECT_EQ(ItemManager::GetInstance().GetCountItem(1), 1) << "what was carried stays carried";
  // The action belonged to the visit that was left; a late area display would draw over the town.
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(Dungeon().IsBusy());
}

// ---- the crystal and room chests -------------------------------------------------------------------------

TEST_F(RandomEventTest, ACrystalChestIsPaidOnceWhenTheStonesSufficeAndARoomChestIsFree) {
  EnterCorridor();
  const int price = TreasureRules::GetCrystalPrice(kDungeonId, 0);
  const std::size_t before = EquipManager::GetInstance().ListItem().size();
  Player().stoneCount = price - 1;
  Start(Type::TreasureEx);
  Press(1);  // too few stones: said, nothing paid, the chest stays
  Tap(SceneNow().Find("ButtonOk"));
  Settle();
  EXPECT_EQ(Player().stoneCount, price - 1);
  EXPECT_TRUE(Event().IsEventRunning());
  EXPECT_TRUE(CanPress(1));
  Player().stoneCount = price;
  Press(1);
  EXPECT_EQ(Player().stoneCount, 0);
  EXPECT_EQ(EquipManager::GetInstance().ListItem().size(), before + 1);
  ExpectCorridorBack("after the crystal chest");

  // A lit room's chest costs nothing and is spent for good.
  DungeonArea* room = FindKind(DungeonArea::TypeArea::DarkRoom);
  ASSERT_NE(room, nullptr);
  room->Event = DungeonArea::TypeEvent::Treasure;
  StandOn(room);
  Press(1);  // light
  ASSERT_TRUE(Event().IsEventRunning());
  Player().stoneCount = 3;
  Press(1);
  EXPECT_EQ(Player().stoneCount, 3);
  EXPECT_EQ(EquipManager::GetInstance().ListItem().size(), before + 2);
  EXPECT_EQ(room->Event, DungeonArea::TypeEvent::RoomEventEnd);
  EXPECT_FALSE(Event().IsEventRunning());
}

}  // namespace
