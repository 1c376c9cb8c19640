/*
 * Sells equipment from pages of stock, using the slots, selection and question dialog of the
 * equipment window. Opening parses the stock text into a grid; each redraw turns the current page
 * and a slot's index into an item ID, then into a new piece and its price. Buying reads the
 * selected piece, checks coins and bag room, takes the payment and then adds a copy to the bag.
 * The area and the half-price flag set at opening feed the price calculation, and the area also
 * decides whether leaving runs the callback or returns to the script.
 */
#include "game/equipment/ShopWindowController.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/data/EquipData.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/SoundManager.h"

namespace {

using Kind = EquipWindowController::EquipSelect::Type;

// The assignment replaces the previous handler, so binding again on each redraw still leaves one
// action per click. A missing node, or one without a button, is skipped.
void BindButton(engine::Node* node, std::function<void()> action) {
  if (node != nullptr && node->button) node->button->onClick = std::move(action);
}

}  // namespace

ShopWindowController* ShopWindowController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<ShopWindowController>(kObjectName) : nullptr;
}

// Runs at each opening and again at each redraw, so whatever is added here must bear repeating
// without piling up.
void ShopWindowController::Initialize() {
  EquipWindowController::Initialize();
  SetMode(Type::Buy);
  for (EquipSelect& slot : listSlot) slot.SlotType = Kind::ShopItemSlot;
  BindButton(Find("ButtonGroupL"), [this] { OnClickGroupLeft(); });
  BindButton(Find("ButtonGroupR"), [this] { OnClickGroupRight(); });
}

int ShopWindowController::GetItemPrice(const Record& record, AreaType area, bool isHalfPrice) {
  // The product is formed in long long because Price * 3 could overflow an int. A price of 101
  // becomes 303 / 2 = 151; in the town at half price it would be 50.
  if (area == AreaType::Dungeon) return static_cast<int>(static_cast<long long>(record.Price) * 3 / 2);
  return isHalfPrice ? record.Price / 2 : record.Price;
}

void ShopWindowController::OpenWindow(const std::string& itemIdList, AreaType area, bool halfPrice,
                                      std::function<void()> onClosed) {
  Initialize();
  areaType = area;
  isHalfPrice = halfPrice;
  onClosed_ = std::move(onClosed);
  // BuyItem sets this value to 1, so after the visit it tells whether anything was bought since
  // the shop was opened.
  PlayerData::GetInstance().SetValue(VALUE_NAME_IS_PURCHASED, 0);
  EquipWindowController::OpenWindow(Type::Buy);
  InitShopItem(itemIdList);
  UpdateItemList();
}

void ShopWindowController::InitShopItem(std::string_view list) {
  // The default stock has one ';' and so two pages, which makes the paging buttons appear; a list
  // of one page hides them.
  listShopItem = ShopItemGrid::Parse(list.empty() ? std::string_view(EQUIP_ITEM) : list);
  currentGroup = 0;
  const bool paged = listShopItem.GroupMax() > 1;
  if (engine::Node* left = Find("ButtonGroupL")) left->SetActive(paged);
  if (engine::Node* right = Find("ButtonGroupR")) right->SetActive(paged);
}

void ShopWindowController::UpdateItemList() {
  Initialize();
  SetMode(Type::Buy);
  for (EquipSelect& slot : listSlot) {
    const int id = listShopItem.GetItemId(currentGroup, slot.ItemIndex);
    // An ID of 0 or less skips the table. Without a record both optionals stay empty, and the slot
    // is shown with neither piece nor price.
    const Record* record = id > 0 ? EquipData::GetInstance().GetItemData(id) : nullptr;
    std::optional<EquipItemInfo> piece;
    std::optional<int> price;
    if (record != nullptr) {
      piece = EquipItemInfo(*record, 0, false, EquipItemInfo::StatusType::Normal);
      price = GetItemPrice(*record);
    }
    ShowSlot(slot, piece, price);
  }
  // The page is counted from 0 inside and from 1 on the screen: page 0 of 2 reads "1/2".
  SetText("TextGroup", std::to_string(currentGroup + 1) + "/" + std::to_string(listShopItem.GroupMax()));
  RefreshHeader();
  ClearSelection(true);
}

void ShopWindowController::Page(int step) {
  SoundManager::PlayButtonSE();
  // The answer to an open question buys whatever is selected at that moment, and a redraw clears
  // the selection, so the page must not turn until the question is answered.
  if (questionOpen_) return;
  currentGroup = ShopItemGrid::Wrap(currentGroup, step, listShopItem.GroupMax());
  UpdateItemList();
}

void ShopWindowController::OnClickGroupLeft() { Page(-1); }
void ShopWindowController::OnClickGroupRight() { Page(+1); }

bool ShopWindowController::OnClickPrimaryExtra() {
  OnClickBuy();
  return true;
}

void ShopWindowController::OnClickBuy() {
  if (SelectedPiece() == nullptr) return;
  if (!EquipManager::GetInstance().IsCanAddItem()) {
    DialogOk::Show(0, nullptr, Str::SWC_MSG_ITEM_FULL, DialogOk::Callback{});
    return;
  }
  // A piece the player can equip is bought at once; any other needs a yes first. The answer comes
  // later, which is why BuyItem checks the selection, the coins and the room again for itself.
  if (isCanEquipSelectItem) {
    BuyItem();
    return;
  }
  Ask(StringData::Get(Str::EWC_DIALOG_BUY_CANT_USE_ITEM), [this](EquipSelect&) { BuyItem(); }, {}, Str::SWC_BUTTON_BUY,
      Str::EWC_DIALOG_BUTTON_CANCEL);
}

void ShopWindowController::BuyItem() {
  const EquipItemInfo* selected = SelectedPiece();
  if (selected == nullptr) return;
  // A copy, so the piece that reaches the bag does not depend on the window's selection staying as
  // it is during the purchase.
  const EquipItemInfo piece = *selected;
  const int price = GetItemPrice(*piece.equipData);
  PlayerData& player = PlayerData::GetInstance();
  EquipManager& equip = EquipManager::GetInstance();
  // Exactly enough is accepted: at a price of 150, 150 coins buy the piece and 149 do not.
  if (player.coinCount < price) {
    ShowMessage(StringData::Get(Str::SWC_MSG_NO_MONEY));
    return;
  }
  // Must stay ahead of the payment: below this point the coins are taken, and the result of
  // AddItem is not read.
  if (!equip.IsCanAddItem()) {
    ShowMessage(StringData::Get(Str::SWC_MSG_ITEM_FULL));
    return;
  }
  // The payment reaches the store first and the bag's save writes the file, so it holds both or neither.
  player.MinusGold(price);
  player.SetValue(VALUE_NAME_IS_PURCHASED, 1);
  player.Save(false);
  equip.AddItem(piece);
  SoundManager::GetInstance().PlaySE(SoundManager::SE::Equipping);
  RefreshHeader();
  // The piece stays chosen: the stock is never used up, so the same piece can be bought again.
  if (selected_ >= 0) Select(selected_);
  ShowMessage(StringData::Get(Str::SWC_MSG_ITHANKS));
}

void ShopWindowController::CloseWindow() {
  EquipWindowController::CloseWindow();
  SetMode(Type::Buy);
}

void ShopWindowController::CloseSilently() {
  if (!IsOpen()) return;
  // CloseWindow does not run the callback, but one left here could still run at a later
  // CloseAndReturn.
  onClosed_ = {};
  CloseWindow();
}

void ShopWindowController::CloseAndReturn() {
  CloseWindow();
  if (IsDungeon()) {
    // The member is emptied before the callback runs, so it runs at most once, and a callback that
    // opens the shop again can store a new one without losing it.
    if (auto done = std::exchange(onClosed_, {})) done();
    return;
  }
  onClosed_ = {};
  ReturnScenario(true);
}

std::string ShopWindowController::GetRandomEquipItemList(int minRareLv, int maxRareLv, int count) {
  std::vector<const Record*> candidates;
  for (const Record& record : EquipData::GetInstance().listEquip()) {
    if (record.Rare >= minRareLv && record.Rare <= maxRareLv) candidates.push_back(&record);
  }
  std::vector<const Record*> drawn;
  // Each drawn record leaves the candidates, which keeps the draws distinct; asking for 10 with 4
  // candidates gives 4. With no candidate the text is empty, and OpenWindow reads an empty text as
  // the default stock.
  for (int n = 0; n < count && !candidates.empty(); ++n) {
    const int at = Lib::GetRandomValue(static_cast<int>(candidates.size()));
    drawn.push_back(candidates[static_cast<std::size_t>(at)]);
    candidates.erase(candidates.begin() + at);
  }
  // Pieces of equal price keep the order in which they were drawn.
  std::stable_sort(drawn.begin(), drawn.end(), [](const Record* a, const Record* b) { return a->Price < b->Price; });
  std::string ids;
  for (const Record* record : drawn) ids += (ids.empty() ? "" : ",") + std::to_string(record->Id);
  return ids;
}
