/*
 * Shows the stored equipment page by page and moves a chosen piece out of storage. Each redraw
 * reads the number of rented pages again and gives the slots their positions in the equipment
 * manager's storage list. Taking a piece out relies on the position kept in its slot, so the piece
 * found there is first compared with the one on display. After a removal the player data is saved
 * and the page drawn again, which renews those positions.
 */
#include "game/equipment/StorageWindowController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"
#include "game/core/ShopItemGrid.h"
#include "game/core/StringData.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/SoundManager.h"

namespace {

// Replaces the old handler, so Initialize can bind again on each redraw without a click paging
// twice.
void BindButton(engine::Node* node, std::function<void()> action) {
  if (node != nullptr && node->button) node->button->onClick = std::move(action);
}

}  // namespace

StorageWindowController* StorageWindowController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<StorageWindowController>(kObjectName) : nullptr;
}

void StorageWindowController::Initialize() {
  EquipWindowController::Initialize();
  SetMode(Type::TakeOut);
  BindButton(Find("ButtonGroupL"), [this] { OnClickGroupLeft(); });
  BindButton(Find("ButtonGroupR"), [this] { OnClickGroupRight(); });
}

Str StorageWindowController::HintText() const {
  // Goes by rented pages and not by pieces: a rented page with nothing on it still gets the select
  // hint. The value is current once InitGroupNum has run.
  return groupMax > 0 ? Str::EWC_HINT_SELECT : Str::SWC_LABEL_STORAGE_NONE;
}

void StorageWindowController::OpenWindow() {
  Initialize();
  currentGroup = 0;
  EquipWindowController::OpenWindow(Type::TakeOut);
}

void StorageWindowController::InitGroupNum() {
  // A negative count is treated as no pages. The zero case is kept apart below because std::clamp
  // needs a lower bound no greater than the upper, and groupMax - 1 would be -1. With 2 pages
  // left, a currentGroup of 3 moves to 1.
  groupMax = std::max(0, PlayerData::GetInstance().storagePageNum);
  // No rented page shows one empty page ("0/0") and no paging.
  currentGroup = groupMax == 0 ? 0 : std::clamp(currentGroup, 0, groupMax - 1);
  const bool paged = groupMax > 1;
  if (engine::Node* left = Find("ButtonGroupL")) left->SetActive(paged);
  if (engine::Node* right = Find("ButtonGroupR")) right->SetActive(paged);
}

void StorageWindowController::UpdateItemList() {
  Initialize();
  SetMode(Type::TakeOut);
  InitGroupNum();
  const auto& storage = EquipManager::GetInstance().ListStorage();
  for (std::size_t i = 0; i < listSlot.size(); ++i) {
    EquipSelect& slot = listSlot[i];
    // The same slots serve all pages, so the position is set anew: slot 3 on the second page is 1
    // * 20 + 3 = 23.
    slot.ItemIndex = GetStorageItemIndex(currentGroup, static_cast<int>(i));
    std::optional<EquipItemInfo> piece;
    // The last page can be partly filled: with 23 pieces stored, the second page shows slots 0 to
    // 2 and leaves the others empty.
    if (groupMax > 0 && slot.ItemIndex < static_cast<int>(storage.size())) {
      piece = storage[static_cast<std::size_t>(slot.ItemIndex)];
    }
    ShowSlot(slot, piece, std::nullopt);
  }
  SetText("TextGroup", std::to_string(groupMax == 0 ? 0 : currentGroup + 1) + "/" + std::to_string(groupMax));
  PlayerStatus::GetInstance().CalcStatus();
  RefreshHeader();
  ClearSelection(true);
}

void StorageWindowController::Page(int step) {
  SoundManager::PlayButtonSE();
  // Turning the page would give the slots other storage positions while a question about the
  // current ones is open.
  if (questionOpen_) return;
  currentGroup = ShopItemGrid::Wrap(currentGroup, step, groupMax);
  UpdateItemList();
}

void StorageWindowController::OnClickGroupLeft() { Page(-1); }
void StorageWindowController::OnClickGroupRight() { Page(+1); }

bool StorageWindowController::OnClickPrimaryExtra() {
  OnClickTakeOut();
  return true;
}

void StorageWindowController::OnClickTakeOut() {
  if (SelectedPiece() == nullptr) return;
  if (!EquipManager::GetInstance().IsCanAddItem()) {
    DialogOk::Show(0, nullptr, Str::EWC_ERROR_EQUIP_FULL, DialogOk::Callback{});
    return;
  }
  TakeOutItem();
}

void StorageWindowController::TakeOutItem() {
  const EquipItemInfo* piece = SelectedPiece();
  if (piece == nullptr || selected_ < 0) return;
  const EquipSelect& slot = listSlot[static_cast<std::size_t>(selected_)];
  const EquipItemInfo* live = LivePiece(slot);
  // The storage may have changed since the page was drawn, and the position alone would then name
  // another piece. Comparing the saved forms stops the removal unless the piece there matches the
  // one on display.
  if (live == nullptr || live->SavedForm() != piece->SavedForm()) return;
  // Taken before the removal, because the piece that live points to may no longer be there
  // afterwards.
  const std::string name = live->Name();
  if (!EquipManager::GetInstance().RemoveFromStorage(slot.ItemIndex)) return;
  SoundManager::GetInstance().PlaySE(SoundManager::SE::Equipping);
  PlayerData::GetInstance().Save(true);
  // Until this redraw the slots hold positions from before the removal. The message follows it,
  // since the redraw also refreshes the header and clears the selection.
  UpdateItemList();
  ShowMessage(StringData::Format(Str::EWC_FMT_STORAGE_TAKEOUT, name));
}
