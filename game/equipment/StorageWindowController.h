#pragma once
#include "game/equipment/EquipWindowController.h"

// The storage: the equipment window in TakeOut mode over the stored pieces, 20 to a page ("ShopBase"),
// as many pages as the player has rented (PlayerData.storagePageNum). A piece taken out goes into the
// bag. Closing goes on with the script at the dialog's back place. Putting pieces in is the equipment
// window's Store mode.
class StorageWindowController : public EquipWindowController {
 public:
  static constexpr int MAX_STORAGE_ITEM = 20;
  static constexpr const char* kObjectName = "StorageWindow";

  static StorageWindowController* GetInstance();
  // The stored piece shown in slot `slot` of page `group`.
  static int GetStorageItemIndex(int group, int slot) { return group * MAX_STORAGE_ITEM + slot; }

  void OpenWindow();
  // The page count from the rented pages; a page past the last moves to the last.
  void InitGroupNum();
  void UpdateItemList() override;
  void OnClickGroupLeft();
  void OnClickGroupRight();
  void OnClickTakeOut();
  void TakeOutItem();

  int currentGroup = 0;
  int groupMax = 0;

 protected:
  void Initialize() override;
  Str TitleText() const override { return Str::SWC_TITLE_STORAGE; }
  Str HintText() const override;
  bool OnClickPrimaryExtra() override;

 private:
  void Page(int step);
};
