/*
 * Runs the shop on top of the item window: it parses the stock into pages, draws the current page
 * with prices, and trades gold for bag entries. OpenWindow stores the area and the closing
 * callback, and both stay in force until the window closes: the area sets the prices and, together
 * with the callback, decides where control goes afterwards. A purchase passes from the use button
 * through OnClickBuy to BuyItem, which changes the bag first and the gold second.
 */
#include "game/items/ItemShopWindowController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/data/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/SoundManager.h"

ItemShopWindowController* ItemShopWindowController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<ItemShopWindowController>(kObjectName) : nullptr;
}

void ItemShopWindowController::Initialize() {
  ItemWindowController::Initialize();
  type = Type::Buy;
}

int ItemShopWindowController::GetItemPrice(const Item& item, AreaType area) {
  // Multiplies before dividing, so only the final half is lost: 25 gives 75 / 2 = 37, while 25 / 2
  // * 3 would give 36. The wider type keeps the tripled price from overflowing.
  if (area == AreaType::Dungeon) return static_cast<int>(static_cast<long long>(item.ItemPrice) * 3 / 2);
  return item.ItemPrice;
}

void ItemShopWindowController::OpenWindow(const std::string& itemIdList, AreaType area, std::function<void()> onClosed) {
  Initialize();
  // Set before the list is drawn, because the prices on the slots depend on it.
  areaType = area;
  onClosed_ = std::move(onClosed);
  ItemWindowController::OpenWindow(Type::Buy);
  InitShopItem(itemIdList);
  UpdateItemList(true);
}

void ItemShopWindowController::InitShopItem(std::string_view list) {
  type = Type::Buy;
  listShopItem = ShopItemGrid::Parse(list.empty() ? std::string_view(EQUIP_ITEM) : list);
  groupMax = listShopItem.GroupMax();
  currentGroup = 0;
}

void ItemShopWindowController::UpdateItemList(bool isResetDescription) {
  Initialize();
  UpdateButtonText();
  groupMax = listShopItem.GroupMax();
  currentGroup = ShopItemGrid::Wrap(currentGroup, 0, groupMax);
  EnableGroupButton(groupMax > 1, groupMax > 1);
  ItemData& table = ItemData::GetInstance();
  for (std::size_t i = 0; i < listItemSelect.size(); ++i) {
    ItemSelect& slot = listItemSelect[i];
    const int id = listShopItem.GetItemId(currentGroup, static_cast<int>(i));
    // Places past the end of a page and ids without a record become blank slots with no price.
    if (id <= 0 || !table.Exists(id)) {
      ShowSlot(slot, 0, std::string(Const::Path::Item) + DUMMY_IMAGE, std::nullopt, false);
      continue;
    }
    const Item* item = table.GetItemData(id);
    ShowSlot(slot, id, item->ImagePath(), GetItemPrice(*item), false, item->Name());
  }
  RefreshHeader();
  ResetSelectCursor(isResetDescription);
}

bool ItemShopWindowController::OnClickUseExtra() {
  OnClickBuy();
  return true;
}

void ItemShopWindowController::OnClickBuy() {
  SoundManager::PlayButtonSE();
  if (SelectedItem() == nullptr) return;
  // Bag space is tested before the gold, so a player short of both is told about the bag.
  if (!ItemManager::GetInstance().IsCanAddItem(1)) {
    DialogOk::Show(0, nullptr, Str::SWC_MSG_ITEM_FULL, DialogOk::Callback{});
    return;
  }
  BuyItem();
}

void ItemShopWindowController::BuyItem() {
  const Item* item = SelectedItem();
  if (item == nullptr) return;
  const int price = GetItemPrice(*item);
  PlayerData& player = PlayerData::GetInstance();
  // A price equal to the gold held is accepted and leaves 0.
  if (player.coinCount < price) {
    ShowMessage(StringData::Get(Str::SWC_MSG_NO_MONEY), "");
    return;
  }
  // The item goes in first: a bag that cannot take it keeps the gold.
  if (!ItemManager::GetInstance().AddItem(item->ItemID)) {
    DialogOk::Show(0, nullptr, Str::SWC_MSG_ITEM_FULL, DialogOk::Callback{});
    return;
  }
  player.MinusGold(price);
  player.Save(true);
  RefreshHeader();
  ResetSelectCursor(false);
  ShowMessage(StringData::Get(Str::SWC_MSG_ITHANKS), "");
}

void ItemShopWindowController::CloseWindow() {
  ItemWindowController::CloseWindow();
  type = Type::Buy;
}

void ItemShopWindowController::CloseSilently() {
  // Dropped before closing, so the dungeon's callback cannot run for a window it closed itself.
  onClosed_ = {};
  CloseWindow();
}

void ItemShopWindowController::CloseAndReturn() {
  const bool isDungeon = IsDungeon();
  // Callback and area are taken out before the window closes. The member is emptied, so the
  // callback runs at most once and may itself open the shop again with a new one.
  auto onClosed = std::move(onClosed_);
  onClosed_ = {};
  CloseWindow();
  if (isDungeon) {
    if (onClosed) onClosed();
  } else {
    ReturnScenario();
  }
}
