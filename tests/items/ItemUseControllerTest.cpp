#include "game/items/ItemUseController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "dungeon/DungeonScreenFixture.h"
#include "engine/Log.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/CardManager.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/data/ItemData.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/items/ItemManager.h"

namespace {

using Kind = ItemUse::Kind;

// The real town screen and dungeon with the shipped items: 1 the herb, 6 the smoke ball, 10 the junk box,
// 11 the whetstone, 15 the witch's eye, 16 the homing stone.
class ItemUseControllerTest : public DungeonScreenTest {
 protected:
  static constexpr int Herb = 1, Smoke = 6, Box = 10, Whetstone = 11, WitchEye = 15, WarpStone = 16;

  void SetUp() override {
    DungeonScreenTest::SetUp();
    ItemManager::ResetInstance();
    ItemData::ResetInstance();
  }
  void TearDown() override {
    ItemManager::ResetInstance();
    DungeonScreenTest::TearDown();
  }
  static ItemManager& Bag() { return ItemManager::GetInstance(); }
  static ItemUseController& Uses() { return *ItemUseController::GetInstance(); }
  void Give(std::initializer_list<int> ids) {
    for (int id : ids) ASSERT_TRUE(Bag().AddItem(id));
  }
  std::string SaveFile() const {
    std::ifstream in(dir.path() / "PlayerPrefs.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool FileHas(const std::string& entry) const { return SaveFile().find(entry) != std::string::npos; }
  bool Covered() {
    engine::Node* cover = SceneNow().Find("PanelInputDisable");
    return cover != nullptr && cover->IsActiveInHierarchy();
  }
  static std::string Name(int id) { return ItemData::GetInstance().GetItemData(id)->ItemNameEn; }
};

TEST_F(ItemUseControllerTest, AHerbInTheDungeonHealsShowsItselfAndWritesThePlayerWithTheBag) {
  EnterDungeon();
  Give({Herb, WarpStone});
  Player().AddDamage(20);
  const int hp = Player().PlayerHp();
  ASSERT_EQ(Uses().Use(0), Kind::Consumed);
  EXPECT_EQ(Player().PlayerHp(), hp + 20);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{WarpStone}));
  EXPECT_TRUE(Player().IsUseItem());
  EXPECT_TRUE(Played("HpRecoverry"));
  Settle();
  EXPECT_EQ(Message().rfind("You used " + Name(Herb) + ".", 0), 0u) << Message();
  // Both reached the file in the same flush.
  EXPECT_TRUE(FileHas("Story.ItemLoad.DataList : 16 : System.String"));
  EXPECT_TRUE(FileHas("Story.PlayerData.playerHp.50 : " + std::to_string(hp + 20) + " :"));

  // At full HP the herb is refused and stays.
  Give({Herb});
  EXPECT_EQ(Uses().Use(1), Kind::Refused);
  Settle();
  EXPECT_EQ(Message(), StringData::Get(Str::IWC_ERROR_HP_FULL));
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{WarpStone, Herb}));
  EXPECT_EQ(Uses().Use(5), std::nullopt);  // no such entry
}

TEST_F(ItemUseControllerTest, TheWarpStoneTakesThePlayerHomeOnceAndIsSpent) {
  EnterDungeon();
  Give({Herb, WarpStone, Herb});
  const int hour = Player().GetTrueDay() * 24 + Player().GetHour();
  // What the file holds as the player leaves the dungeon, before the way home writes it.
  std::string fileAsTheDungeonEnds;
  DungeonLinks::Get().events.exitEvent = [&] { fileAsTheDungeonEnds = SaveFile(); };
  ASSERT_EQ(Uses().Use(1), Kind::WarpStone);
  EXPECT_TRUE(Uses().IsUsing());
  EXPECT_TRUE(Covered());
  // A second press while it plays starts nothing, and the bag moving under it spends the stone anyway.
  EXPECT_EQ(Uses().Use(1), std::nullopt);
  ASSERT_TRUE(Bag().DropItem(0));
  Step(0.5);
  EXPECT_TRUE(Dungeon().IsInDungeon());
  Settle();
  EXPECT_FALSE(Dungeon().IsInDungeon());
  EXPECT_FALSE(Player().IsInDungeon());
  EXPECT_FALSE(Uses().IsUsing());
  EXPECT_FALSE(Covered());
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Herb}));
  EXPECT_EQ(Player().GetTrueDay() * 24 + Player().GetHour(), hour + 12);
  EXPECT_TRUE(Played("Warp"));
  EXPECT_TRUE(Played("FootStep"));
  // The stone is spent in the flush that puts the player in town, not in one of its own before it: a
  // crash in between must not leave the player inside without the stone.
  ASSERT_FALSE(fileAsTheDungeonEnds.empty());
  EXPECT_NE(fileAsTheDungeonEnds.find("Story.PlayerData.IsInDungeon : True"), std::string::npos);
  EXPECT_EQ(fileAsTheDungeonEnds.find("Story.ItemLoad.DataList : 1 : System.String"), std::string::npos);

  // After a restart the player is in town and the stone is gone.
  EXPECT_TRUE(FileHas("Story.ItemLoad.DataList : 1 : System.String"));
  EXPECT_TRUE(FileHas("Story.PlayerData.IsInDungeon : False"));

  // In town it is refused.
  Give({WarpStone});
  EXPECT_EQ(Uses().Use(1), Kind::Refused);
  EXPECT_EQ(Bag().ListItem().size(), 2u);
}

TEST_F(ItemUseControllerTest, TheWitchsEyeAsksThenMarksTheWayDown) {
  EnterDungeon();
  Give({WitchEye});
  ASSERT_EQ(Uses().Use(0), Kind::WitchEye);
  ASSERT_TRUE(HasDialog());
  Answer(false);
  EXPECT_FALSE(Uses().IsUsing());
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{WitchEye}));
  EXPECT_EQ(Floors().MarkerIndex(), -1);

  ASSERT_EQ(Uses().Use(0), Kind::WitchEye);
  Answer(true);
  const DungeonArea* stairs = FindKind(DungeonArea::TypeArea::Down);
  ASSERT_NE(stairs, nullptr);
  EXPECT_EQ(Floors().MarkerIndex(), stairs->Index);
  EXPECT_TRUE(Bag().ListItem().empty());
  EXPECT_TRUE(Played("Water"));
  EXPECT_TRUE(Played("CardMatch"));
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(CanPress(1));
  EXPECT_NE(Message().find(StringData::Get(Str::USE_WITCH_EYE_END)), std::string::npos);
}

TEST_F(ItemUseControllerTest, TheRandomBoxCoversTheScreenWhileItOpens) {
  LoadTown();
  Give({Box});
  auto scripted = std::make_unique<engine::ScriptedRandom>();
  scripted->PushInt(2);
  engine::Random::Install(std::move(scripted));
  ASSERT_EQ(Uses().Use(0), Kind::RandomBox);
  EXPECT_TRUE(Covered());
  EXPECT_EQ(Player().PlayerHp(), Player().PlayerMaxHp());  // nothing happens before the lid opens
  Settle();
  EXPECT_EQ(Player().PlayerHp(), 1);
  EXPECT_TRUE(Bag().ListItem().empty());
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(FileHas("Story.PlayerData.playerHp.50 : 1 :"));
}

}  // namespace

namespace {

// A battle raised where the player stands in the cellar: the shipped moss slime and wine slime.
class ItemUseInBattleTest : public ItemUseControllerTest {
 protected:
  void SetUp() override {
    ItemUseControllerTest::SetUp();
    EnterDungeon();
    ASSERT_TRUE(Battle().RaiseWithMonsters({2, 5}, false));
    Settle();
    ASSERT_TRUE(Battle().CanEndTurn());
  }
  static BattleEvent& Battle() { return *BattleEvent::GetInstance(); }
  static int Gauge() { return HeatGaugeManager::GetInstance()->CountGauge(); }
  std::string BattleText() {
    engine::Node* node = SceneNow().Find("TextBattleMessage");
    return node != nullptr && node->label ? node->label->text : "";
  }
  static int CardLevels() {
    int sum = 0;
    for (int i = 0; i < CardManager::CardMax; ++i) sum += CardManager::GetInstance()->GetCardStatus(i)->CardLevel;
    return sum;
  }
};

TEST_F(ItemUseInBattleTest, AnItemOnThePlayerCostsThreePointsAndTheTurnGoesOn) {
  Give({Herb, Whetstone});
  Player().AddDamage(30);
  const int hp = Player().PlayerHp();
  ASSERT_EQ(Gauge(), 5);
  // Every file the use writes that holds the herb spent also holds its three points taken.
  std::vector<std::string> flushed;
  struct SinkGuard {
    engine::Log::Sink previous;
    ~SinkGuard() { engine::Log::SetSink(previous); }
  } guard{engine::Log::SetSink([&](engine::Log::Level, std::string_view line) {
    if (line.find("PlayerData.Save: isFlush = True") != std::string_view::npos) flushed.push_back(SaveFile());
  })};
  ASSERT_EQ(Uses().Use(0), Kind::Consumed);
  engine::Log::SetSink(guard.previous);
  ASSERT_FALSE(flushed.empty());
  for (const std::string& file : flushed) {
    if (file.find("Story.ItemLoad.DataList : 11 : System.String") == std::string::npos) continue;
    EXPECT_NE(file.find("Story.HeatGaugeManager.countGauge : 2 : System.Int32"), std::string::npos);
  }
  EXPECT_NE(flushed.back().find("Story.ItemLoad.DataList : 11 : System.String"), std::string::npos);
  EXPECT_EQ(Player().PlayerHp(), hp + 30);
  EXPECT_EQ(Gauge(), 2);
  EXPECT_FALSE(Battle().CanEndTurn()) << "nothing else is played while the window closes";
  EXPECT_EQ(Uses().Use(0), std::nullopt);
  Settle();
  EXPECT_TRUE(Battle().CanEndTurn());
  EXPECT_TRUE(Battle().IsInBattle());
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Whetstone}));

  // Two points are not enough for another item: the battle says so and nothing is used.
  EXPECT_EQ(Uses().Use(0), std::nullopt);
  Settle();
  EXPECT_NE(BattleText().find(StringData::Format(Str::AG_POINT_NOT_ENOUGH, 3)), std::string::npos)
      << BattleText();
  EXPECT_EQ(Bag().ListItem().size(), 1u);
}

TEST_F(ItemUseInBattleTest, TheWhetstoneRaisesTheRow) {
  Give({Whetstone});
  const int levels = CardLevels();
  ASSERT_EQ(Uses().Use(0), Kind::Consumed);
  EXPECT_EQ(CardLevels(), levels + CardManager::CardMax);  // every card of the row, one level each
  EXPECT_TRUE(Bag().ListItem().empty());
  Settle();
  EXPECT_TRUE(Battle().CanEndTurn());
}

TEST_F(ItemUseInBattleTest, AHandedOverItemReachesTheFileOnlyWithItsEffect) {
  constexpr int FireFlask = 2;
  Give({FireFlask, Herb});
  Bag().Save(true);
  std::vector<int> hp;
  for (int i = 0; i < Battle().GetMonsterCount(); ++i) hp.push_back(Battle().GetMonsterInfo(i)->data.MonsterHp);
  ASSERT_EQ(Uses().Use(0), Kind::HandOver);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Herb}));
  // While the flask is on its way the file still holds it: a crash now keeps the flask.
  EXPECT_TRUE(FileHas("Story.ItemLoad.DataList : 2,1 : System.String"));
  Settle();
  for (int i = 0; i < Battle().GetMonsterCount(); ++i) EXPECT_LT(Battle().GetMonsterInfo(i)->data.MonsterHp, hp[i]) << i;
  EXPECT_TRUE(FileHas("Story.ItemLoad.DataList : 1 : System.String"));
}

TEST_F(ItemUseInBattleTest, TheSmokeBallLeavesTheBattleAndTheWarpStoneIsRefusedInIt) {
  Give({WarpStone, Smoke});
  EXPECT_EQ(Uses().Use(0), Kind::Refused);
  Settle();
  EXPECT_EQ(BattleText(), StringData::Get(Str::BE_WARP_NO_EFFECT_IN_BATTLE));
  ASSERT_EQ(Uses().Use(1), Kind::HandOver);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{WarpStone}));
  EXPECT_EQ(Gauge(), 2);
  Settle();
  EXPECT_FALSE(Battle().IsInBattle());
  EXPECT_TRUE(Dungeon().IsInDungeon());
  EXPECT_TRUE(FileHas("Story.ItemLoad.DataList : 16 : System.String"));
}

}  // namespace

namespace {

TEST_F(ItemUseInBattleTest, TheBarsItemButtonOpensTheItemsOnlyWithPointsForAnItem) {
  // A stand-in for the item window: the bar's button toggles whatever node is registered.
  engine::Node& window = SceneNow().Find("Canvas")->CreateChild("ItemWindowStandIn");
  Town().SetWindow(TownManager::WindowType::Item, &window);
  Town().OnClickItem();
  EXPECT_TRUE(Town().IsWindowOpen(TownManager::WindowType::Item));
  Town().OnClickItem();
  EXPECT_FALSE(Town().IsWindowOpen(TownManager::WindowType::Item));

  HeatGaugeManager::GetInstance()->SetCountGauge(2);
  Town().OnClickItem();
  EXPECT_FALSE(Town().IsWindowOpen(TownManager::WindowType::Item));
  Settle();
  EXPECT_NE(BattleText().find(StringData::Format(Str::AG_POINT_NOT_ENOUGH, 3)), std::string::npos) << BattleText();
  Town().OnClickItem(true);  // the skip of the check
  EXPECT_TRUE(Town().IsWindowOpen(TownManager::WindowType::Item));
}

}  // namespace

namespace {

TEST_F(ItemUseInBattleTest, TheFlashBallHoldsTheMonstersBackOnceAndTheSealingTagWaitsForTheLastBoss) {
  constexpr int FlashBall = 7, SealingTag = 19;
  Give({FlashBall, FlashBall, SealingTag});
  ASSERT_EQ(Uses().Use(0), Kind::HandOver);
  EXPECT_EQ(Gauge(), 2);
  Settle();
  for (int i = 0; i < Battle().GetMonsterCount(); ++i) EXPECT_GT(Battle().GetMonsterInfo(i)->data.TurnPlus, 0) << i;
  EXPECT_TRUE(Battle().CanEndTurn());
  EXPECT_EQ(Gauge(), 2) << "the same turn goes on";

  HeatGaugeManager::GetInstance()->SetCountGauge(5);
  EXPECT_EQ(Uses().Use(0), Kind::Refused);  // every monster is held already
  Settle();
  EXPECT_EQ(BattleText(), StringData::Get(Str::BE_STOP_TURN_NO_EFFECT));
  EXPECT_EQ(Uses().Use(1), Kind::Refused);  // no last boss here
  Settle();
  EXPECT_EQ(BattleText(), StringData::Get(Str::BE_WARP_NO_EFFECT_IN_BATTLE));
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{FlashBall, SealingTag}));
  EXPECT_EQ(Gauge(), 5);
}

}  // namespace
