#include <gtest/gtest.h>

#include "dungeon/DungeonScreenFixture.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/data/EquipData.h"
#include "game/equipment/EquipManager.h"
#include "game/equipment/EquipWindowController.h"

namespace {

using EquipType = EquipManager::EquipType;

// The bar's equipment window in a battle raised where the player stands in the cellar, on the real town
// screen: 5200 the longsword, 110 the copper ring.
class EquipWindowInBattleTest : public DungeonScreenTest {
 protected:
  static constexpr int Longsword = 5200, CopperRing = 110;

  void SetUp() override {
    DungeonScreenTest::SetUp();
    EnterDungeon();
    ASSERT_TRUE(Battle().RaiseWithMonsters({2, 5}, false));
    Settle();
    ASSERT_TRUE(Battle().CanEndTurn());
  }
  static BattleEvent& Battle() { return *BattleEvent::GetInstance(); }
  static HeatGaugeManager& Gauge() { return *HeatGaugeManager::GetInstance(); }
  static EquipManager& Equip() { return EquipManager::GetInstance(); }
  static EquipWindowController& Window() { return *EquipWindowController::GetInstance(); }
  void Give(int id) {
    const auto* record = EquipData::GetInstance().GetItemData(id);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(Equip().AddItem(EquipItemInfo(*record, 0, false, EquipItemInfo::StatusType::Normal)));
  }
  void TapIn(const std::string& name) {
    engine::Node* node = Window().GetNode().Find(name);
    ASSERT_NE(node, nullptr) << name;
    Tap(node);
  }
  // The bag slot holding the piece with this id ("Equip_c_r" of the bag rows).
  std::string BagSlot(int id) {
    const auto& bag = Equip().ListItem();
    for (std::size_t i = 0; i < bag.size(); ++i) {
      if (bag[i].equipData != nullptr && bag[i].equipData->Id == id) {
        return "Equip_" + std::to_string(i % 5 + 1) + "_" + std::to_string(i / 5 + 2);
      }
    }
    return "none";
  }
  std::string BattleText() {
    engine::Node* node = SceneNow().Find("TextBattleMessage");
    return node != nullptr && node->label ? node->label->text : "";
  }
};

TEST_F(EquipWindowInBattleTest, EachChangeCostsThreePointsAndEndsTheWindowAndAWeaponResetsTheGaugeFirst) {
  Give(Longsword);
  Give(CopperRing);
  // A weapon change: the gauge goes back to its start (5) and the change then costs 3, from any points.
  Gauge().SetCountGauge(3);
  Tap(SceneNow().Find("ButtonEquip"));
  Settle();
  ASSERT_TRUE(Window().IsOpen());
  TapIn(BagSlot(Longsword));
  TapIn("ButtonPrimary");
  ASSERT_NE(Equip().GetEquipSlotItem(EquipType::Weapon), nullptr);
  EXPECT_EQ(Equip().GetEquipSlotItem(EquipType::Weapon)->equipData->Id, Longsword);
  EXPECT_EQ(Gauge().CountGauge(), 2);
  EXPECT_FALSE(Battle().CanEndTurn()) << "nothing else is played while the window closes";
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_FALSE(Town().IsWindowOpen(TownManager::WindowType::Equip));
  EXPECT_TRUE(Battle().CanEndTurn());
  EXPECT_TRUE(Battle().IsInBattle());

  // Two points do not open the window: the battle says what it needs.
  Tap(SceneNow().Find("ButtonEquip"));
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_NE(BattleText().find(StringData::Format(Str::AG_POINT_NOT_ENOUGH, 3)), std::string::npos) << BattleText();

  // Any other change costs the same three points without the reset.
  Gauge().SetCountGauge(4);
  Tap(SceneNow().Find("ButtonEquip"));
  Settle();
  ASSERT_TRUE(Window().IsOpen());
  TapIn(BagSlot(CopperRing));
  TapIn("ButtonPrimary");
  EXPECT_EQ(Gauge().CountGauge(), 1);
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_TRUE(Battle().CanEndTurn());
}

TEST_F(EquipWindowInBattleTest, LookingWithoutChangingCostsNothing) {
  Tap(SceneNow().Find("ButtonEquip"));
  Settle();
  ASSERT_TRUE(Window().IsOpen());
  Tap(SceneNow().Find("ButtonEquip"));
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(Gauge().CountGauge(), 5);
  EXPECT_TRUE(Battle().CanEndTurn());
}

}  // namespace
