#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "game/items/ItemWindowController.h"

// The item shop: the item window in Buy mode over pages of 20 items ("ShopBase", a price under each),
// in the town's item shop and from the dungeon's merchant at one and a half times the price. The stock is
// never used up.
//
// The one entry point the town and the dungeon call (the window on the scene, found by GetInstance):
//   OpenWindow(ids, area, onClosed)
// ids is the list text "a,b;c,d" (pages by ';'); an empty list is the default stock. When the player
// leaves, the window closes and, in the town, the script goes on at its back place; in the dungeon
// `onClosed` runs (the dungeon gives its input back).
class ItemShopWindowController : public ItemWindowController {
 public:
  enum class AreaType { Town = 0, Dungeon = 1 };
  static constexpr int MAX_SHOP_ITEM = 20;
  static constexpr const char* EQUIP_ITEM = "1,2,3,4,5,6,7,8,9";
  static constexpr const char* kObjectName = "ItemShopWindow";

  static ItemShopWindowController* GetInstance();

  void OpenWindow(const std::string& itemIdList, AreaType area, std::function<void()> onClosed = {});
  // Hides the window without going on anywhere (the dungeon leaves the screen).
  void CloseSilently();
  void InitShopItem(std::string_view list);
  // Dungeon: ItemPrice x 1.5, truncated; the town: ItemPrice.
  static int GetItemPrice(const Item& item, AreaType area);
  int GetItemPrice(const Item& item) const override { return GetItemPrice(item, areaType); }
  void UpdateItemList(bool isResetDescription) override;
  void OnClickBuy();
  void BuyItem();
  void CloseWindow() override;
  bool IsDungeon() const { return areaType == AreaType::Dungeon; }
  const ShopItemGrid& Grid() const { return listShopItem; }

  AreaType areaType = AreaType::Town;

 protected:
  void Initialize() override;
  Str TitleText() const override { return Str::ISW_TITLE_SHOP; }
  Str HintText() const override { return Str::ISW_HINT_SELECT; }
  bool OnClickUseExtra() override;
  void CloseAndReturn() override;

 private:
  std::function<void()> onClosed_;
};
