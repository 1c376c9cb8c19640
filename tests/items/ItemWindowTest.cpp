/*
 * Drives the item window and the shop built on it through the whole town screen: a test loads a
 * place, fills the bag, taps nodes by name, lets the screen settle and then reads labels, bag,
 * gold and the save file. Two plain tests at the start check the button and price rules without a
 * screen. A derived fixture raises a battle first, to show that using or dropping an item there
 * costs gauge points and closes the window. The bag and material managers are singletons, reset
 * around each screen test.
 */
#include "game/items/ItemWindowController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dungeon/DungeonScreenFixture.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/data/ItemData.h"
#include "game/data/MaterialData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemShopWindowController.h"
#include "game/items/MaterialManager.h"

namespace {

using Mode = ItemWindowController::Type;
using Tab = ItemWindowController::Tab;

// The item window, the item shop and the town's item selling on the real town screen with the shipped
// items (1 the herb at 20 gold, 6 the smoke ball), pressed as a finger would.
class ItemWindowTest : public DungeonScreenTest {
 protected:
  static constexpr int Herb = 1, Smoke = 6;

  void SetUp() override {
    // The base set-up comes first, so the managers are made anew on top of what it prepared and no
    // item of an earlier test is counted.
    DungeonScreenTest::SetUp();
    ItemManager::ResetInstance();
    MaterialManager::ResetInstance();
    ItemData::ResetInstance();
  }
  // The reverse of SetUp: the managers go while the base fixture still stands.
  void TearDown() override {
    ItemManager::ResetInstance();
    MaterialManager::ResetInstance();
    DungeonScreenTest::TearDown();
  }
  static ItemManager& Bag() { return ItemManager::GetInstance(); }
  static ItemWindowController& Window() { return *ItemWindowController::GetInstance(); }
  static ItemShopWindowController& Shop() { return *ItemShopWindowController::GetInstance(); }
  void Give(std::initializer_list<int> ids) {
    // A failed ASSERT in a helper leaves only the helper, not the test, so a refused item ends the
    // handing out and is reported here.
    for (int id : ids) ASSERT_TRUE(Bag().AddItem(id));
  }
  // Presses a child of the window (a slot "Item_c_r", a tab, a button) and lets the screen settle.
  void TapIn(ItemWindowController& window, const std::string& name) {
    // Searches below the given window only, since the item window and the shop use the same slot
    // and button names. The shop can be passed because it is an ItemWindowController too.
    engine::Node* node = window.GetNode().Find(name);
    ASSERT_NE(node, nullptr) << name;
    Tap(node);
    Settle();
  }
  // A node that cannot be found counts as not pressable.
  bool Pressable(ItemWindowController& window, const char* name) {
    engine::Node* node = window.GetNode().Find(name);
    return node != nullptr && node->IsPressable();
  }
  std::string In(ItemWindowController& window, const char* name) {
    engine::Node* node = window.GetNode().Find(name);
    return node != nullptr && node->label ? node->label->text : "<none>";
  }
  // Looks at the number in the slot, not at its icon. In the normal bag an occupied slot therefore
  // does not count as showing, while selling, shop and held materials do.
  bool Shows(ItemWindowController& window, const char* slot) {
    engine::Node* node = window.GetNode().Find(slot);
    engine::Node* number = node != nullptr ? node->FindChild("TextNum") : nullptr;
    return number != nullptr && number->IsActiveInHierarchy();
  }
  // Unlike the helpers above it follows the pointers unchecked, so the slot and its number must
  // exist.
  std::string Number(ItemWindowController& window, const char* slot) {
    engine::Node* number = window.GetNode().Find(slot)->FindChild("TextNum");
    return number->label->text;
  }
  // Reads the file afresh on each call, so a match proves that the change was written and not just
  // held in memory. If the file cannot be opened the text is empty.
  std::string SaveFile() const {
    std::ifstream in(dir.path() / "PlayerPrefs.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Name(int id) { return ItemData::GetInstance().GetItemData(id)->ItemNameEn; }
};

// The use button needs a chosen item, and when buying also enough gold. The drop button needs a
// choice in the normal mode only, because in the two trading modes it serves as the cancel.
TEST(ItemWindowRules, ButtonsFollowTheModeTheTabAndTheGold) {
  struct Case {
    Mode mode;
    Tab tab;
    bool hasItem, canAfford;
    bool use, drop;
  };
  const Case cases[] = {
      {Mode::Normal, Tab::Item, false, false, false, false},   // nothing selected: both off
      {Mode::Normal, Tab::Item, true, false, true, true},
      {Mode::Normal, Tab::Material1, true, true, false, false},  // materials are only looked at
      {Mode::Shop, Tab::Item, false, false, false, true},      // the cancel works before a choice
      {Mode::Shop, Tab::Item, true, false, true, true},        // selling needs no gold
      {Mode::Buy, Tab::Item, true, false, false, true},        // too dear: described, not bought
      {Mode::Buy, Tab::Item, true, true, true, true},
      {Mode::Buy, Tab::Item, false, true, false, true},
  };
  for (const Case& c : cases) {
    // The pair comes back as use first, drop second; swapping the names would still compile, since
    // both are bools.
    const auto [use, drop] = ItemWindowController::ButtonsFor(c.mode, c.tab, c.hasItem, c.canAfford);
    EXPECT_EQ(use, c.use) << static_cast<int>(c.mode) << " " << static_cast<int>(c.tab) << " " << c.hasItem;
    EXPECT_EQ(drop, c.drop) << static_cast<int>(c.mode) << " " << static_cast<int>(c.tab) << " " << c.hasItem;
  }
}

TEST(ItemWindowRules, TheShopsPriceByPlace) {
  ItemShopWindowController::Item item;
  // The town asks the plain price and the dungeon one and a half times as much, rounded down: 25
  // gives 37.5 and so 37, 15 gives 22, and 1 stays 1.
  for (auto [price, town, dungeon] : {std::tuple{25, 25, 37}, {15, 15, 22}, {0, 0, 0}, {1, 1, 1}}) {
    item.ItemPrice = price;
    EXPECT_EQ(ItemShopWindowController::GetItemPrice(item, ItemShopWindowController::AreaType::Town), town);
    EXPECT_EQ(ItemShopWindowController::GetItemPrice(item, ItemShopWindowController::AreaType::Dungeon), dungeon);
  }
}

TEST_F(ItemWindowTest, TheBarsWindowShowsTheBagUsesAHerbAndDropsWithAQuestion) {
  LoadTown();
  Give({Herb, Smoke, Herb});
  Player().AddDamage(40);
  const int hp = Player().PlayerHp();
  // The bar's button toggles, so the same call that opens the window here closes it at the end of
  // the test.
  Town().OnClickItem();
  Settle();
  ASSERT_TRUE(Window().IsOpen());
  EXPECT_EQ(In(Window(), "TextBag"), "Item bag  3/20");
  EXPECT_FALSE(Pressable(Window(), "ButtonUse"));
  EXPECT_FALSE(Pressable(Window(), "ButtonDrop"));
  EXPECT_FALSE(Shows(Window(), "Item_1_0")) << "no number outside the selling";

  // An empty place only clicks.
  TapIn(Window(), "Item_4_0");
  // -1 stands for no selection. With three items in the bag the fourth place of the first row is
  // empty.
  EXPECT_EQ(Window().SelectedIndex(), -1);

  // The herb heals and leaves the bag; the other two move up.
  TapIn(Window(), "Item_1_0");
  EXPECT_NE(In(Window(), "TextName").find(Name(Herb)), std::string::npos);
  ASSERT_TRUE(Pressable(Window(), "ButtonUse"));
  TapIn(Window(), "ButtonUse");
  // The herb heals 30 but never past the maximum, so the expected value is capped the same way.
  EXPECT_EQ(Player().PlayerHp(), std::min(Player().PlayerMaxHp(), hp + 30));
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Smoke, Herb}));
  // rfind with position 0 asks whether the text begins with this line; the result of the use may
  // follow it.
  EXPECT_EQ(In(Window(), "TextMessage").rfind("You used " + Name(Herb) + ".", 0), 0u) << In(Window(), "TextMessage");
  // The bag was 1,6,1 and its first entry is spent, so the saved list must read 6,1 in that order.
  EXPECT_NE(SaveFile().find("Story.ItemLoad.DataList : 6,1 : System.String"), std::string::npos);

  // The smoke ball is for battle: refused, kept, the reason shown.
  TapIn(Window(), "Item_1_0");
  TapIn(Window(), "ButtonUse");
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Smoke, Herb}));
  EXPECT_EQ(In(Window(), "TextMessage"), StringData::Get(Str::IWC_DESC_ITEM_FOR_PLAYER_IN_BATTLE));

  // Dropping asks; no keeps it, yes drops the second entry and clears the selection.
  TapIn(Window(), "Item_2_0");
  TapIn(Window(), "ButtonDrop");
  ASSERT_TRUE(HasDialog());
  Answer(false);
  Settle();
  EXPECT_EQ(Bag().ListItem().size(), 2u);
  // The slot is not tapped again: after a no the selection still stands and the button asks once
  // more.
  TapIn(Window(), "ButtonDrop");
  Answer(true);
  Settle();
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Smoke}));
  EXPECT_EQ(Window().SelectedIndex(), -1);
  EXPECT_EQ(In(Window(), "TextMessage"), StringData::Format(Str::EWC_FMT_DROP_ITEM, Name(Herb)));
  EXPECT_NE(SaveFile().find("Story.ItemLoad.DataList : 6 : System.String"), std::string::npos);

  // The bar's button closes it again.
  Town().OnClickItem();
  Settle();
  EXPECT_FALSE(Window().IsOpen());
}

TEST_F(ItemWindowTest, TheMaterialTabsShowCountsGreyWhatIsMissingAndStartAtTheirFirstPage) {
  LoadTown();
  // Only material 2 is held, so its neighbour in the first slot can serve as the missing one.
  ASSERT_TRUE(MaterialManager::GetInstance().AddItem(2, 3));
  Town().OpenWindow(TownManager::WindowType::Item);
  Settle();
  EXPECT_FALSE(Pressable(Window(), "TabItem")) << "the current tab";
  TapIn(Window(), "TabMaterial1");
  EXPECT_EQ(Window().CurrentTab(), Tab::Material1);
  EXPECT_FALSE(Pressable(Window(), "TabMaterial1"));
  EXPECT_TRUE(Pressable(Window(), "TabItem"));
  EXPECT_EQ(In(Window(), "TextGroup"), "1/1");
  EXPECT_FALSE(Shows(Window(), "Item_1_0"));
  ASSERT_TRUE(Shows(Window(), "Item_2_0"));
  EXPECT_EQ(Number(Window(), "Item_2_0"), "3");
  engine::Node* none = Window().GetNode().Find("Item_1_0")->FindChild("Icon");
  // A full-colour icon has a red channel of 1, so a lower value shows that the tint was applied.
  EXPECT_LT(none->image->color.r, 1.0f) << "a material not held is grey";
  // A material not held can still be read about; nothing can be done with it.
  TapIn(Window(), "Item_1_0");
  EXPECT_NE(In(Window(), "TextName").find(MaterialData::GetInstance().GetMaterialData(1)->NameEn), std::string::npos);
  EXPECT_FALSE(Pressable(Window(), "ButtonUse"));
  EXPECT_FALSE(Pressable(Window(), "ButtonDrop"));
  // The shipped table has no material of the second tab's ids: the tab is not offered.
  EXPECT_FALSE(Window().GetNode().Find("TabMaterial2")->IsActiveInHierarchy());
}

TEST_F(ItemWindowTest, SellingInTownPaysTheSellPriceAndCancelGoesBackToTheScript) {
  LoadTown();
  Give({Herb, Smoke});
  const int gold = Player().coinCount;
  // Opens the window straight in the selling mode, where the slots carry a number: the price the
  // town pays.
  Window().OpenWindow(Mode::Shop);
  Settle();
  EXPECT_EQ(In(Window(), "TextTitle"), StringData::Get(Str::IWC_TITLE_SELL));
  EXPECT_TRUE(Pressable(Window(), "ButtonDrop")) << "the cancel works before a choice";
  ASSERT_TRUE(Shows(Window(), "Item_1_0"));
  const int price = ItemData::GetInstance().GetItemData(Herb)->SellPrice();
  EXPECT_EQ(Number(Window(), "Item_1_0"), std::to_string(price));
  TapIn(Window(), "Item_1_0");
  // In this mode the use button sells, and only after a question has been answered.
  TapIn(Window(), "ButtonUse");
  Answer(true);
  Settle();
  EXPECT_EQ(Player().coinCount, gold + price);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Smoke}));
  EXPECT_NE(SaveFile().find("Story.ItemLoad.DataList : 6 : System.String"), std::string::npos);
  // A second answer to a question about an item that is gone does nothing.
  TapIn(Window(), "Item_1_0");
  // The smoke ball has moved up to the first slot. Its question is open when the bag is emptied,
  // so the yes finds no item and must not pay a second time.
  TapIn(Window(), "ButtonUse");
  ASSERT_TRUE(Bag().DropItem(0));  // the bag changed under the question
  Answer(true);
  Settle();
  EXPECT_EQ(Player().coinCount, gold + price);
  TapIn(Window(), "ButtonDrop");
  EXPECT_FALSE(Window().IsOpen());
  // Closing has to put the mode back, otherwise the next opening from the bar would offer to sell.
  EXPECT_EQ(Window().Mode(), Mode::Normal);
}

TEST_F(ItemWindowTest, TheShopSellsUntilTheGoldOrTheBagRunsOut) {
  LoadTown();
  Player().coinCount = 45;
  // A semicolon parts the pages and a comma the items on one: the first page holds a herb, the
  // second a smoke ball and a herb.
  Shop().OpenWindow("1;6,1", ItemShopWindowController::AreaType::Town);
  Settle();
  EXPECT_EQ(In(Shop(), "TextGroup"), "1/2");
  EXPECT_EQ(Number(Shop(), "Item_1_0"), "20");
  EXPECT_FALSE(Shows(Shop(), "Item_2_0")) << "a short page ends in empty slots";
  TapIn(Shop(), "Item_1_0");
  TapIn(Shop(), "ButtonUse");
  TapIn(Shop(), "Item_1_0");
  TapIn(Shop(), "ButtonUse");
  // Two herbs at 20 each leave 5 of the 45 gold, too little for a third.
  EXPECT_EQ(Player().coinCount, 5);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Herb, Herb}));
  EXPECT_EQ(In(Shop(), "TextMessage"), StringData::Get(Str::SWC_MSG_ITHANKS));
  // Too dear now: described, not bought.
  TapIn(Shop(), "Item_1_0");
  EXPECT_FALSE(Pressable(Shop(), "ButtonUse"));
  // Pages wrap.
  TapIn(Shop(), "ButtonGroupR");
  // With two pages, two steps to the right lead from 1 over 2 back to 1.
  TapIn(Shop(), "ButtonGroupR");
  EXPECT_EQ(In(Shop(), "TextGroup"), "1/2");
  // A full bag refuses and keeps the gold.
  Player().coinCount = 500;
  while (Bag().IsCanAddItem(1)) ASSERT_TRUE(Bag().AddItem(Herb));
  // 500 gold is plenty, so the full bag is the only thing that can stop this purchase. The button
  // still works, and the refusal arrives as a dialog after the press.
  TapIn(Shop(), "Item_1_0");
  TapIn(Shop(), "ButtonUse");
  EXPECT_NE(SceneNow().Find("DialogOk"), nullptr);
  EXPECT_EQ(Player().coinCount, 500);
}

TEST_F(ItemWindowTest, TheDungeonMerchantChargesHalfAsMuchAgainAndLeavingGivesTheDungeonBack) {
  EnterDungeon();
  Player().coinCount = 100;
  Dungeon().OpenItemShopWindow("");
  Settle();
  ASSERT_TRUE(Shop().IsOpen());
  EXPECT_EQ(Number(Shop(), "Item_1_0"), "30");  // the herb's 20, and half as much again
  EXPECT_EQ(In(Shop(), "TextGroup"), "1/1");
  // In the shop the drop button is the way out; it must close the shop without ending the dungeon
  // visit.
  TapIn(Shop(), "ButtonDrop");
  EXPECT_FALSE(Shop().IsOpen());
  EXPECT_TRUE(Dungeon().IsInDungeon());
}

// A battle raised where the player stands in the cellar.
class ItemWindowInBattleTest : public ItemWindowTest {
 protected:
  // The order matters: the battle is raised where the player stands, so the dungeon comes first,
  // and settling lets the opening play until the player may act. A failed ASSERT in SetUp keeps
  // the test body from running.
  void SetUp() override {
    ItemWindowTest::SetUp();
    EnterDungeon();
    ASSERT_TRUE(Battle().RaiseWithMonsters({2, 5}, false));
    Settle();
    ASSERT_TRUE(Battle().CanEndTurn());
  }
  static BattleEvent& Battle() { return *BattleEvent::GetInstance(); }
  static int Gauge() { return HeatGaugeManager::GetInstance()->CountGauge(); }
};

TEST_F(ItemWindowInBattleTest, AHerbFromTheBarsWindowCostsThreePointsClosesTheWindowAndTheTurnGoesOn) {
  // Two herbs, so that one is left and the later refusal to open is due to the points, not to an
  // empty bag.
  Give({Herb, Herb});
  Player().AddDamage(30);
  const int hp = Player().PlayerHp();
  Tap(SceneNow().Find("ButtonItem"));
  Settle();
  ASSERT_TRUE(Window().IsOpen());
  TapIn(Window(), "Item_1_0");
  // Tapped without settling, unlike TapIn, to show that healing and payment happen at once while
  // the window is still to close. The gauge goes from 5 to 2.
  Tap(Window().GetNode().Find("ButtonUse"));
  EXPECT_EQ(Player().PlayerHp(), hp + 30);
  EXPECT_EQ(Gauge(), 2);
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_TRUE(Battle().CanEndTurn());
  EXPECT_TRUE(Town().IsWindowOpen(TownManager::WindowType::Item) == false);
  // Two points are not enough to open it again.
  Tap(SceneNow().Find("ButtonItem"));
  Settle();
  EXPECT_FALSE(Window().IsOpen());
}

TEST_F(ItemWindowInBattleTest, ADropInBattleIsThePlayersAction) {
  Give({Herb, Smoke});
  Town().OpenWindow(TownManager::WindowType::Item);
  Settle();
  TapIn(Window(), "Item_1_0");
  TapIn(Window(), "ButtonDrop");
  // A drop costs the same three points as a use. Bag and gauge are read before settling, as both
  // change with the answer; the window closes afterwards and the turn goes on.
  Answer(true);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{Smoke}));
  EXPECT_EQ(Gauge(), 2);
  Settle();
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_TRUE(Battle().CanEndTurn());
}

}  // namespace
