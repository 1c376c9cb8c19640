#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "game/core/ShopItemGrid.h"
#include "game/equipment/EquipWindowController.h"

// The equipment shop: the equipment window in Buy mode over pages of 20 pieces ("ShopBase"), in the
// town's weapon shop at full or half price and from the dungeon's merchant at one and a half times the
// price. The stock is never used up: each purchase is a fresh, identified, normal piece.
//
// The one entry point the town and the dungeon call (the window on the scene, found by GetInstance):
//   OpenWindow(ids, area, isHalfPrice, onClosed)
// ids is the list text "a,b;c,d" (pages by ';'); an empty list is the default stock. When the player
// leaves, the window closes and, in the town, the script goes on at its back place; in the dungeon
// `onClosed` runs (the dungeon gives its input back).
class ShopWindowController : public EquipWindowController {
 public:
  enum class AreaType { Town = 0, Dungeon = 1 };
  static constexpr int MAX_SHOP_ITEM = 20;
  // The stock of a shop opened without a list: the first tier's weapons, then its armour and trinkets.
  static constexpr const char* EQUIP_ITEM =
      "5100,2100,1100,3100,7100,6100,8100,4100,9100;11100,10100,14100,12100,13100,110,120";
  static constexpr const char* VALUE_NAME_IS_PURCHASED = "_isPurchased";
  static constexpr const char* kObjectName = "ShopWindow";

  static ShopWindowController* GetInstance();

  void OpenWindow(const std::string& itemIdList, AreaType area, bool isHalfPrice, std::function<void()> onClosed = {});
  // Hides the window without going on anywhere (the dungeon leaves the screen).
  void CloseSilently();
  void InitShopItem(std::string_view list);
  // Dungeon: Price x 1.5, truncated; the town at half price: Price / 2; otherwise Price.
  static int GetItemPrice(const Record& record, AreaType area, bool isHalfPrice);
  int GetItemPrice(const Record& record) const override { return GetItemPrice(record, areaType, isHalfPrice); }
  void UpdateItemList() override;
  void OnClickGroupLeft();
  void OnClickGroupRight();
  void OnClickBuy();
  void BuyItem();
  void CloseWindow() override;
  bool IsDungeon() const { return areaType == AreaType::Dungeon; }
  const ShopItemGrid& Grid() const { return listShopItem; }

  // Up to `count` distinct records with minRareLv <= Rare <= maxRareLv, drawn uniformly one after another,
  // then ordered by price: their ids joined with ',' (one page; the random shop's stock).
  static std::string GetRandomEquipItemList(int minRareLv, int maxRareLv, int count);

  int currentGroup = 0;
  bool isHalfPrice = false;
  AreaType areaType = AreaType::Town;

 protected:
  void Initialize() override;
  Str TitleText() const override { return Str::SWC_TITLE_SHOP; }
  bool OnClickPrimaryExtra() override;
  void CloseAndReturn() override;

 private:
  void Page(int step);
  ShopItemGrid listShopItem;
  std::function<void()> onClosed_;
};
