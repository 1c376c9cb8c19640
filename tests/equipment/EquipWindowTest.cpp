/*
 * Drives the equipment, shop and storage windows by taps and checks what reaches the labels, the
 * gold and stones, and the saved lists. A typical test loads lists, opens a window, taps a slot
 * and then a button, and answers a question by a tap anywhere in the scene. Calls meant for the
 * town end in recorders held by the test class. The windows live in the scene that SetUp builds,
 * so that scene must be loaded before a window is fetched. Several tests finish with a restart to
 * show that both sides of a trade were saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EquipFixture.h"
#include "LogCapture.h"
#include "engine/InputDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/equipment/EquipWindowController.h"
#include "game/equipment/ShopWindowController.h"
#include "game/equipment/StorageWindowController.h"
#include "game/presentation/PresentationSetup.h"
#include "game/presentation/SoundManager.h"

namespace {

using Mode = EquipWindowController::Type;
constexpr auto W = EquipManager::EquipType::Weapon;
constexpr auto H = EquipManager::EquipType::Helm;

// The equipment, shop and storage windows in a bare scene over the fixture tables, pressed as a finger
// would. The town's hooks are recorded.
class EquipWindowTest : public EquipFixture {
 protected:
  // The order matters. The cursed dialog is replaced after the presentation is installed, so the
  // recorder is the one left in place. The scene is loaded last, when texts, hooks and player data
  // are ready for the windows to read.
  void SetUp() override {
    EquipFixture::SetUp();
    SoundManager::DeleteInstance();
    EquipmentSetup::Install();
    PresentationSetup::Install();
    EquipManager::Presentation().showCursedDialog = [this](Str message) { dialogs.push_back(message); };
    // Layouts name their texts by key. A key found in the string table becomes its text, and an
    // unknown one gives nullopt.
    engine::LayoutLoader::SetTextResolver([](std::string_view key) -> std::optional<std::string> {
      const auto str = StringData::FindStr(key);
      return str ? std::optional<std::string>(StringData::Get(*str)) : std::nullopt;
    });
    auto& links = EquipWindowController::Screen();
    // Emptied first, so that nothing but the three hooks set below is filled in.
    links = {};
    links.returnScenario = [this](bool isBackPlace) { returns.push_back(isBackPlace ? "back" : "dialog"); };
    links.setMessage = [this](const std::string& text) { townMessage = text; };
    links.startDelayAndReturnScenario = [this](float seconds) { delays.push_back(seconds); };
    engine::SceneManager::Get().Register("EquipWindowTest", [](engine::Scene& scene) {
      engine::Node& canvas = scene.Root().CreateChild("Canvas");
      canvas.rect = engine::RectTransform::Stretch();
      for (const char* layout : {"Prefabs/UI/ShopWindow", "Prefabs/UI/StorageWindow", "Prefabs/UI/EquipWindow"}) {
        engine::Node* window = engine::LayoutLoader::Instantiate(layout, canvas);
        // A failed ASSERT leaves only this builder function. SetUp runs on to its end, and gtest
        // then skips the test body because the failure was fatal.
        ASSERT_NE(window, nullptr) << layout;
        // The windows start hidden, and each test shows the one it needs through OpenWindow.
        window->SetActive(false);
      }
    });
    StringData::SetLanguage(StringData::Lang::English);
    // The expected sums below start from these: 300 + 20 after selling the sword, 30 - 1 after the
    // blacksmith.
    PlayerData::GetInstance().coinCount = 300;
    PlayerData::GetInstance().stoneCount = 30;
    engine::SceneManager::Get().LoadScene("EquipWindowTest");
    Step();
  }
  // The town's hooks capture this test object, so they are cleared before it is destroyed. The
  // scene goes first, while the hooks its windows were given are still in place.
  void TearDown() override {
    engine::SceneManager::Get().Unload();
    EquipWindowController::Screen() = {};
    SoundManager::DeleteInstance();
    EquipFixture::TearDown();
  }
  static void Step() { engine::SceneManager::Get().Step(1.0 / 60.0); }
  static engine::Scene& SceneNow() { return *engine::SceneManager::Get().Current(); }
  // Splits the path at its first slash: "Equip_1_0/TextNum" looks for Equip_1_0 under the root,
  // then follows TextNum from there. A path without a slash is a single search, and a missing
  // first part gives null.
  static engine::Node* Node(engine::Node& root, const std::string& path) {
    const auto slash = path.find('/');
    engine::Node* first = root.Find(path.substr(0, slash));
    return slash == std::string::npos || first == nullptr ? first : first->FindPath(path.substr(slash + 1));
  }
  // Presses the node at `path` in `window` (or, with no window, anywhere in the scene: a dialog).
  static void Tap(EquipWindowController* window, const std::string& path) {
    engine::Node* node = Node(window != nullptr ? window->GetNode() : SceneNow().Root(), path);
    ASSERT_NE(node, nullptr) << path;
    // The dispatcher gets the centre point, not the node, so the press has to find its target by
    // position. The frame after it lets the window react before the test reads anything.
    const engine::Vec2 at = node->WorldRect().Center();
    engine::InputDispatcher::Get().PointerDown(SceneNow(), at);
    engine::InputDispatcher::Get().PointerUp(SceneNow(), at);
    Step();
  }
  // A missing node or one without a button counts as disabled too, not as an error.
  static bool Enabled(EquipWindowController* window, const char* button) {
    engine::Node* node = window->GetNode().Find(button);
    return node != nullptr && node->button && node->button->interactable;
  }
  static std::string Text(EquipWindowController* window, const std::string& path) {
    engine::Node* node = Node(window->GetNode(), path);
    return node != nullptr && node->label ? node->label->text : "<none>";
  }
  static bool DialogShown() { return SceneNow().Root().Find("ButtonYes") != nullptr || SceneNow().Root().Find("ButtonOk") != nullptr; }

  static EquipWindowController* Equip(Mode mode) {
    EquipWindowController* window = EquipWindowController::GetInstance();
    window->OpenWindow(mode);
    Step();
    return window;
  }
  // The slots lie five to a row, with columns counted from 1 and the bag starting at row 2, below
  // the worn pieces. Index 0 is "Equip_1_2" and index 7 is "Equip_3_3".
  static std::string BagSlot(int index) { return "Equip_" + std::to_string(index % 5 + 1) + "_" + std::to_string(2 + index / 5); }
  // The same grid from row 0, with the enum value as the index: a value of 6 would be "Equip_2_1".
  // Reordering EquipType moves these taps to other slots.
  static std::string EquipSlot(EquipManager::EquipType slot) {
    const int i = static_cast<int>(slot);
    return "Equip_" + std::to_string(i % 5 + 1) + "_" + std::to_string(i / 5);
  }

  // Filled by the hooks in the order of the calls. Comparing the whole vector therefore also
  // checks how often the hook was called.
  std::vector<std::string> returns;
  std::vector<float> delays;
  std::string townMessage;
};

TEST_F(EquipWindowTest, SellingPaysTheSellPriceAndARestartKeepsBothTheGoldAndTheEmptyBag) {
  LoadLists(Slots({}), List({"101", "110"}));
  EquipWindowController* window = Equip(Mode::Shop);
  EXPECT_EQ(Text(window, BagSlot(0) + "/TextNum"), "20") << "a fifth of 100";
  Tap(window, BagSlot(0));
  Tap(window, "ButtonPrimary");
  Tap(nullptr, "ButtonYes");
  // The gold comes only with the answer to the question: 300 + 20.
  EXPECT_EQ(PlayerData::GetInstance().coinCount, 320);
  EXPECT_EQ(Text(window, "TextMessage"), StringData::Get(Str::WS_MSG_THANKS));
  Restart();
  EXPECT_EQ(BagText(EquipManager::GetInstance()), List({"110"}));
  EXPECT_EQ(PlayerData::GetInstance().coinCount, 320);
}

TEST_F(EquipWindowTest, ACursedWornPieceStaysOnButSellsAndLeavesWhenSold) {
  // The text after the id is what makes this helm cursed; a plain 120 is stored without trouble in
  // the rules test.
  EquipManager& m = LoadLists(Slots({{H, "120:0:0:2"}}), "");
  EquipWindowController* window = Equip(Mode::Normal);
  Tap(window, EquipSlot(H));
  Tap(window, "ButtonPrimary");  // take off
  Tap(window, "ButtonSecondary");  // drop
  // Both buttons can be pressed, and each press ends in the same message. The recorder takes it
  // instead of a real dialog, so nothing has to be dismissed before the window closes.
  EXPECT_EQ(dialogs, (std::vector<Str>{Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED, Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED}));
  EXPECT_NE(m.GetEquipSlotItem(H), nullptr);
  window->CloseWindow();

  window = Equip(Mode::Store);
  // A page is rented so that lack of room cannot be what turns the button off; only the curse is
  // left as the reason.
  PlayerData::GetInstance().storagePageNum = 1;
  Tap(window, EquipSlot(H));
  EXPECT_FALSE(Enabled(window, "ButtonPrimary")) << "a cursed piece is not stored";
  window->CloseWindow();

  window = Equip(Mode::Shop);
  Tap(window, EquipSlot(H));
  ASSERT_TRUE(Enabled(window, "ButtonPrimary"));
  Tap(window, "ButtonPrimary");
  Tap(nullptr, "ButtonYes");
  EXPECT_EQ(m.GetEquipSlotItem(H), nullptr);
  EXPECT_EQ(PlayerData::GetInstance().coinCount, 300 + 18);
}

TEST_F(EquipWindowTest, EquippingFromTheBagAndTakingOffAgain) {
  EquipManager& m = LoadLists(Slots({}), List({"101"}));
  EquipWindowController* window = Equip(Mode::Normal);
  Tap(window, BagSlot(0));
  // The row shows the comparison for the chosen bag piece against the empty weapon slot, before
  // anything is equipped.
  EXPECT_EQ(Text(window, "RowAtk/Now"), "0");
  EXPECT_EQ(Text(window, "RowAtk/After"), "10");
  Tap(window, "ButtonPrimary");
  ASSERT_NE(m.GetEquipSlotItem(W), nullptr);
  EXPECT_TRUE(m.ListItem().empty());
  EXPECT_EQ(Text(window, "TextMessage"), StringData::Format(Str::EWC_FMT_EQUIP_ITEM, Piece(101).Name()));
  // The sword has moved from bag to slot, so it is chosen again at its new place. There the same
  // primary button means taking off.
  Tap(window, EquipSlot(W));
  EXPECT_EQ(Text(window, "ButtonPrimary/Text"), StringData::Get(Str::EWC_BUTTON_TAKEOFF));
  Tap(window, "ButtonPrimary");
  EXPECT_EQ(m.GetEquipSlotItem(W), nullptr);
  EXPECT_EQ(BagText(m), List({"101"}));
}

TEST_F(EquipWindowTest, TheBlacksmithRaisesForStonesClosesAndTellsTheTown) {
  EquipManager& m = LoadLists(Slots({{W, "101"}}), "");
  EquipWindowController* window = Equip(Mode::Blacksmith);
  Tap(window, EquipSlot(W));
  ASSERT_TRUE(Enabled(window, "ButtonPrimary"));
  // Queued before the request is made, because the size of the raise is drawn from the scripted
  // random source.
  random->PushInt(2);  // +2
  Tap(window, "ButtonPrimary");
  Tap(nullptr, "ButtonYes");
  EXPECT_EQ(m.GetEquipSlotItem(W)->plusAtk, 2);
  EXPECT_EQ(PlayerData::GetInstance().stoneCount, 29) << "rarity 1 x 1 stone";
  EXPECT_FALSE(window->IsOpen());
  // The town's text is searched for the result line, not compared whole, so other text around it
  // does not matter.
  EXPECT_NE(townMessage.find(StringData::Format(Str::EWC_BLACKSMITH_FMT_RESULT, Piece(101).Name(), 2)),
            std::string::npos)
      << townMessage;
  EXPECT_EQ(delays, (std::vector<float>{3.0f}));
  Restart();
  // Nine characters cover the first entry, the weapon slot. Its second field is the attack raise,
  // so the +2 was saved together with the spent stone.
  EXPECT_EQ(SlotText(EquipManager::GetInstance()).substr(0, 9), "101:2:0:0");
  EXPECT_EQ(PlayerData::GetInstance().stoneCount, 29);

  // Out of stones, or at the limit, the request stays off.
  PlayerData::GetInstance().stoneCount = 0;
  window = Equip(Mode::Blacksmith);
  Tap(window, EquipSlot(W));
  EXPECT_FALSE(Enabled(window, "ButtonPrimary"));
}

TEST_F(EquipWindowTest, AnAnswerAfterThePieceMovedDoesNothing) {
  EquipManager& m = LoadLists(Slots({}), List({"101", "110"}));
  EquipWindowController* window = Equip(Mode::Shop);
  Tap(window, BagSlot(0));
  Tap(window, "ButtonPrimary");
  // After this drop, index 0 holds the shield 110. An answer that trusted the remembered index
  // would sell the wrong piece, so the sale must see that the sword has gone and do nothing.
  m.DropItem(0);  // the bag changes while the question is open
  Tap(nullptr, "ButtonYes");
  EXPECT_EQ(PlayerData::GetInstance().coinCount, 300);
  EXPECT_EQ(BagText(m), List({"110"}));
}

TEST_F(EquipWindowTest, CancelClosesAndGoesOnOnceAtTheRightPlace) {
  LoadLists(Slots({}), "");
  struct Case {
    Mode mode;
    const char* resume;
  };
  for (const Case& c : {Case{Mode::Shop, "back"}, Case{Mode::Blacksmith, "back"}, Case{Mode::Store, "dialog"}}) {
    // Cleared for each mode, so the comparison below allows exactly one call per cancel.
    returns.clear();
    EquipWindowController* window = Equip(c.mode);
    EXPECT_TRUE(Enabled(window, "ButtonSecondary")) << "cancel before anything is chosen";
    Tap(window, "ButtonSecondary");
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(returns, (std::vector<std::string>{c.resume}));
    // Closing puts the mode back to Normal, so the next opening does not inherit the shop's or the
    // storage's rules.
    EXPECT_EQ(window->Mode(), Mode::Normal);
  }
}

TEST_F(EquipWindowTest, StoringAndTakingOutPageByPage) {
  PlayerData& player = PlayerData::GetInstance();
  player.storagePageNum = 2;
  // A page shows 20 pieces, so 21 fill the first page and put one on the second. The sword stored
  // next becomes the second piece there.
  std::vector<const char*> stored(21, "122");
  std::string storage;
  // LoadLists takes the storage as one text, so the entries are joined by commas with none in
  // front of the first.
  for (std::size_t i = 0; i < stored.size(); ++i) storage += (i ? "," : "") + Full(stored[i]);
  EquipManager& m = LoadLists(Slots({}), List({"101"}), storage);
  EquipWindowController* window = Equip(Mode::Store);
  Tap(window, BagSlot(0));
  Tap(window, "ButtonPrimary");
  EXPECT_EQ(m.ListStorage().size(), 22u);
  EXPECT_TRUE(m.ListItem().empty());
  window->CloseWindow();

  StorageWindowController* box = StorageWindowController::GetInstance();
  box->OpenWindow();
  Step();
  EXPECT_EQ(Text(box, "TextGroup"), "1/2");
  Tap(box, "ButtonGroupR");
  EXPECT_EQ(Text(box, "TextGroup"), "2/2");
  // The second slot of page two: 20 from the first page plus offset 1 is index 21.
  Tap(box, "Equip_2_0");  // storage entry 21: the sword just stored
  Tap(box, "ButtonPrimary");
  EXPECT_EQ(BagText(m), List({"101"}));
  EXPECT_EQ(m.ListStorage().size(), 21u);
  // With 21 pieces left, index 21 no longer exists. The tap must select nothing, not the piece
  // that was there before.
  Tap(box, "Equip_2_0");
  EXPECT_EQ(box->SelectedPiece(), nullptr) << "the last piece of a page leaves an empty slot";
  Tap(box, "ButtonGroupR");
  EXPECT_EQ(Text(box, "TextGroup"), "1/2") << "wraps";
  Restart();
  EXPECT_EQ(BagText(EquipManager::GetInstance()), List({"101"}));
}

TEST_F(EquipWindowTest, AFullStorageRefusesAndNoShelfShowsAnEmptyPage) {
  PlayerData& player = PlayerData::GetInstance();
  player.storagePageNum = 0;
  EquipManager& m = LoadLists(Slots({}), List({"101"}));
  EquipWindowController* window = Equip(Mode::Store);
  Tap(window, BagSlot(0));
  // Having no room does not turn the button off. The press is answered by a notice, and the sword
  // stays in the bag.
  Tap(window, "ButtonPrimary");
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(BagText(m), List({"101"}));
  Tap(nullptr, "ButtonOk");
  window->CloseWindow();

  StorageWindowController* box = StorageWindowController::GetInstance();
  box->OpenWindow();
  Step();
  // With nothing rented the page count is 0, so the label must not start at 1, and the page button
  // is hidden.
  EXPECT_EQ(Text(box, "TextGroup"), "0/0");
  EXPECT_EQ(Text(box, "TextHint"), StringData::Get(Str::SWC_LABEL_STORAGE_NONE));
  EXPECT_FALSE(box->GetNode().Find("ButtonGroupR")->IsActiveSelf());
}

TEST_F(EquipWindowTest, TheShopSellsFreshPiecesWhileTheGoldLasts) {
  PlayerData& player = PlayerData::GetInstance();
  EquipManager& m = LoadLists(Slots({}), "");
  ShopWindowController* shop = ShopWindowController::GetInstance();
  player.coinCount = 250;
  // Commas separate the ids on a page and the semicolon separates pages, so this stock has two
  // pages with 101 and 110 on the first.
  shop->OpenWindow("101,110;103", ShopWindowController::AreaType::Town, false);
  Step();
  // Opening the shop sets the purchase mark to 0; a purchase raises it to 1, as checked further
  // down.
  EXPECT_EQ(player.GetValue(ShopWindowController::VALUE_NAME_IS_PURCHASED), 0);
  EXPECT_EQ(Text(shop, "Equip_1_0/TextNum"), "100");
  EXPECT_EQ(Text(shop, "TextGroup"), "1/2");
  Tap(shop, "Equip_3_0");
  EXPECT_EQ(shop->SelectedPiece(), nullptr) << "past the page's last id";
  Tap(shop, "Equip_1_0");
  Tap(shop, "ButtonPrimary");
  // The selection survives a purchase, so the second press buys again without a new tap on the
  // slot: 250 - 100 - 100 = 50.
  Tap(shop, "ButtonPrimary");
  EXPECT_EQ(player.coinCount, 50) << "two swords of 100";
  EXPECT_FALSE(Enabled(shop, "ButtonPrimary")) << "too little for a third";
  EXPECT_EQ(m.ListItem().size(), 2u);
  // Raising one sword must leave the other alone, which fails if both bag entries share a single
  // object.
  m.GetEquipDataBySlotIndex(0)->PowerUp();
  EXPECT_EQ(m.GetEquipDataBySlotIndex(1)->plusAtk, 0) << "two pieces, not one shown twice";
  EXPECT_EQ(player.GetValue(ShopWindowController::VALUE_NAME_IS_PURCHASED), 1);
  Tap(shop, "ButtonGroupL");
  EXPECT_EQ(Text(shop, "TextGroup"), "2/2") << "wraps";
  Tap(shop, "ButtonSecondary");
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_EQ(returns, (std::vector<std::string>{"back"}));
  Restart();
  EXPECT_EQ(PlayerData::GetInstance().coinCount, 50);
  EXPECT_EQ(EquipManager::GetInstance().ListItem().size(), 2u);
}

TEST_F(EquipWindowTest, ExactGoldBuysAndAFullBagIsTold) {
  PlayerData& player = PlayerData::GetInstance();
  // Nine pieces leave exactly one place in a bag of ten, so the first purchase fits and the next
  // cannot.
  EquipManager& m = LoadLists(Slots({}), List({"122", "122", "122", "122", "122", "122", "122", "122", "122"}));
  ShopWindowController* shop = ShopWindowController::GetInstance();
  player.coinCount = 150;
  bool closed = false;
  // A return passed in here replaces the town's: closing must call it and leave the `returns`
  // recorder empty.
  shop->OpenWindow("101", ShopWindowController::AreaType::Dungeon, false, [&closed] { closed = true; });
  Step();
  EXPECT_EQ(Text(shop, "Equip_1_0/TextNum"), "150") << "one and a half times in the dungeon";
  Tap(shop, "Equip_1_0");
  Tap(shop, "ButtonPrimary");
  EXPECT_EQ(player.coinCount, 0);
  EXPECT_EQ(m.ListItem().size(), 10u);
  // Plenty of gold, so that the full bag is the only possible reason for the refusal. The field is
  // set directly, and the piece is chosen again before buying.
  player.coinCount = 1000;
  Tap(shop, "Equip_1_0");
  Tap(shop, "ButtonPrimary");
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(player.coinCount, 1000);
  Tap(nullptr, "ButtonOk");
  Tap(shop, "ButtonSecondary");
  EXPECT_TRUE(closed) << "the dungeon's own return";
  EXPECT_TRUE(returns.empty()) << "and never the town's script";
}

TEST_F(EquipWindowTest, APieceTheHandsCannotCarryIsAskedAboutFirst) {
  PlayerData& player = PlayerData::GetInstance();
  EquipManager& m = LoadLists(Slots({{EquipManager::EquipType::Shield, "110"}}), "");
  ShopWindowController* shop = ShopWindowController::GetInstance();
  shop->OpenWindow("102", ShopWindowController::AreaType::Town, false);
  Step();
  Tap(shop, "Equip_1_0");
  // Sword 102 with the worn shield is 2.0 over at STR 10, the same pair as in the comparison
  // rules.
  EXPECT_NE(Text(shop, "TextWeightCheck").find(StringData::Format(Str::EWC_FMT_PARAM_OVER_WEIGHT, "2.0")),
            std::string::npos);
  Tap(shop, "ButtonPrimary");
  ASSERT_TRUE(DialogShown());
  // No leaves gold and bag as they were and keeps the piece selected, so the next press asks again
  // without another tap.
  Tap(nullptr, "ButtonNo");
  EXPECT_TRUE(m.ListItem().empty());
  Tap(shop, "ButtonPrimary");
  Tap(nullptr, "ButtonYes");
  EXPECT_EQ(m.ListItem().size(), 1u);
  // The sword costs 200 in town, so 300 - 200 = 100. The refused first try took nothing.
  EXPECT_EQ(player.coinCount, 100);
}

TEST_F(EquipWindowTest, AnEmptyListOpensTheDefaultStock) {
  LoadLists(Slots({}), "");
  ShopWindowController* shop = ShopWindowController::GetInstance();
  shop->OpenWindow("", ShopWindowController::AreaType::Town, true);
  Step();
  // The page count is compared with the one parsed from the default list, so the test follows that
  // list when it changes.
  EXPECT_EQ(shop->Grid().GroupMax(), ShopItemGrid::Parse(ShopWindowController::EQUIP_ITEM).GroupMax());
}

}  // namespace
