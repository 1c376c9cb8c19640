#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Str.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "game/core/ShopItemGrid.h"
#include "game/data/Entity_ItemData.h"

namespace engine {
class Node;
}

// The item window: the bag on its first tab and the materials on two more, the selected entry described,
// and two buttons whose meaning follows the mode: use and drop (the bottom bar's window, in town, in the
// dungeon and in battle), sell and cancel (the town's selling), buy and cancel (the item shop,
// ItemShopWindowController). Using an item is ItemUseController's: the window hands it the bag entry.
//
// Slots are the children "Item_{column}_{row}" (columns 1 to 5) of "ItemBase" (rows 0 to 4) or, in the
// shop, "ShopBase" (rows 0 to 3). Each slot shows its picture in "Icon" and a number (a price or a count)
// in "TextNum". Other children: Cursor, TextTitle, TextPurse, the tabs TabItem, TabMaterial1 and
// TabMaterial2, TextGroup with ButtonGroupL and ButtonGroupR, the description TextName and TextDesc,
// TextPrice, TextMessage and the buttons ButtonUse and ButtonDrop.
//
// A question about an entry acts only while the bag still holds that item at that place, so a late answer
// never sells or drops another one.
class ItemWindowController : public engine::Behaviour {
 public:
  using Item = Entity_ItemData::Param;

  enum class Type { Normal = 0, Shop = 1, Buy = 2 };
  enum class Tab { Item = 0, Material1 = 1, Material2 = 2 };
  enum class DialogId { DropConfirm = 0 };

  struct ItemSelect {
    int ItemId = 0;     // the item or material shown; 0 or -1 for an empty slot
    int ItemIndex = 0;  // the slot's place: on the item tab the index into the bag
    engine::Node* node = nullptr;
  };

  // What the screens above the window give it. Set by their set-up; unset hooks fall back as noted.
  struct Links {
    // The bottom bar closes the window (its caption comes back); without it the window only hides.
    std::function<void()> closeFromBar;
    // A service window has closed: the script goes on at its back place.
    std::function<void()> returnScenario;
    // The window was opened to make room for a chest's find (the warp stone is refused meanwhile).
    std::function<bool()> isInOrganizeForItemFull;
  };
  static Links& Screen();

  // Which of the two buttons a selection allows: (use, drop). On the material tabs nothing can be done
  // with a selection; the cancel of the town's selling and of the shop is always pressable.
  static std::pair<bool, bool> ButtonsFor(Type mode, Tab tab, bool hasItem, bool canAfford);

  static constexpr const char* kObjectName = "ItemWindow";
  static constexpr const char* DUMMY_IMAGE = "Item000";
  static constexpr int MAX_SHOP_ITEM = 20;
  static constexpr const char* listMaterial1Id = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
  static constexpr const char* listMateria21Id = "21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40";

  ItemWindowController() = default;

  // The window of the current scene, or null.
  static ItemWindowController* GetInstance();

  void Start() override;
  void Update(float deltaSeconds) override;

  // Shows the window in a mode (the town's selling); the bottom bar shows it in Normal mode by showing
  // its node.
  void OpenWindow(Type mode);
  bool IsOpen() const;
  Type Mode() const { return type; }
  bool IsShop() const { return type == Type::Shop; }
  bool IsBuy() const { return type == Type::Buy; }
  Tab CurrentTab() const { return tabMode; }

  virtual void UpdateItemList(bool isResetDescription);
  // A press on slot `index` of the window (in slot order).
  void OnClickItem(int index);
  void OnClickUseButton();
  void OnClickDropButton();
  void OnClickTab(Tab tab);
  void OnClickGroupLeft();
  void OnClickGroupRight();
  virtual void CloseWindow();
  void ReturnScenario();

  // The item's price in this window: the table price here, the shop's own in the shop.
  virtual int GetItemPrice(const Item& item) const { return item.ItemPrice; }

  const std::vector<ItemSelect>& Slots() const { return listItemSelect; }
  int SelectedIndex() const { return selected_; }
  int CurrentGroup() const { return currentGroup; }
  int GroupMax() const { return groupMax; }
  const std::string& Message() const { return message_; }

  engine::Color colorItemName{1.0f, 0.88f, 0.54f, 1.0f};

 protected:
  // The item asked about: the slot's bag place and the id it held.
  struct Asked {
    int index = -1;
    int itemId = 0;
  };

  virtual void Initialize();
  virtual Str TitleText() const;
  // What the description says while nothing is selected.
  virtual Str HintText() const;
  // The use button in this window's own mode (Buy); false when not handled.
  virtual bool OnClickUseExtra() { return false; }
  // The window closes and the script (or the dungeon) goes on.
  virtual void CloseAndReturn();

  engine::Node* Find(const char* name) const;
  void SetText(const char* name, const std::string& text) const;
  // The slot's picture (the empty one when the path has no picture), grey or white, its number and the
  // name of what it shows.
  void ShowSlot(ItemSelect& slot, int id, const std::string& picture, std::optional<int> number, bool isGrey,
                const std::string& name = {});
  void ResetSelectCursor(bool isResetDescription);
  void EnableButton(bool isEnableUse, bool isEnableDrop);
  void UpdateButtonText();
  void UpdateTabButton();
  void UpdatePage();
  void UpdateItemDescription(int itemId);
  void ShowMessage(const std::string& msg1, const std::string& msg2);
  void RefreshHeader();
  void EnableGroupButton(bool isEnableL, bool isEnableR);
  // The item of the selected slot, or null.
  const Item* SelectedItem() const;
  // The selected slot again when the bag still holds the item asked about there; null otherwise.
  ItemSelect* StillSelected(const Asked& asked);
  void Ask(const std::string& question, std::function<void(ItemSelect& slot)> onYes, std::function<void()> onNo);

  Type type = Type::Normal;
  Tab tabMode = Tab::Item;
  Tab tabModeOld = Tab::Item;
  ShopItemGrid listShopItem;
  int currentGroup = 0;
  int groupMax = 1;
  std::vector<ItemSelect> listItemSelect;
  int selected_ = -1;
  std::string message_;
  bool questionOpen_ = false;

 private:
  void CollectSlots();
  void UpdateMaterialList(bool isResetDescription);
  static bool HasAnyMaterial(const char* list);
  void UseItem(int index);
  void DropItem(ItemSelect& slot);
  void SellItem(ItemSelect& slot);
  void LinkItemUse();

  bool bound_ = false;
  bool openRequested_ = false;
  std::uint64_t lastFrame_ = 0;
};
