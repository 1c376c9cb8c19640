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
#include "game/equipment/EquipComparison.h"
#include "game/equipment/EquipManager.h"

namespace engine {
class Node;
}

// The equipment window: the ten equip slots and the bag, the selected piece described with what equipping
// it would change, and two buttons whose meaning follows the mode: equip or take off and drop (the bottom
// bar's window), sell, have the blacksmith raise a piece, or store it (the town's services). The shop and
// the storage are this window in their own modes (ShopWindowController, StorageWindowController).
//
// Slots are the children "Equip_{column}_{row}" (columns 1 to 5, rows from 0) of "ItemBase" (the first two
// rows the equip slots in EquipType order, the rest the bag) or, in the derived windows, "ShopBase". Each
// slot shows its picture in "Icon", a price in "TextNum" and, for an equip slot, its name in "TextSlot".
// Other children: Cursor (the selection frame), TextTitle, TextPurse, TextWeight, TextEvasion, TextBag,
// the description (TextName, ImageAttribute, TextInfo, TextSkill, TextRates, the rows RowAtk, RowMag,
// RowDef, RowMdef, RowEva with Now and After, TextWeightCheck, TextMessage) and the buttons ButtonPrimary
// and ButtonSecondary.
//
// Every answer to a question acts only when the piece asked about is still where it was and the price
// can still be paid, so a late answer never sells, raises or drops another piece.
class EquipWindowController : public engine::Behaviour {
 public:
  using EquipType = EquipManager::EquipType;
  using Record = EquipManager::Record;

  enum class Type { Normal = 0, Shop = 1, Blacksmith = 2, Buy = 3, Store = 4, TakeOut = 5 };
  enum class TextColor { Normal = 0, Plus = 1, Minus = 2 };

  // One slot picture: what it shows and where its piece lives.
  struct EquipSelect {
    enum class Type { EquipSlot = 0, ItemSlot = 1, ShopItemSlot = 2, StorageSlot = 3 };
    Type SlotType = Type::ItemSlot;
    int ItemIndex = 0;                      // the equip slot, or the index in the bag, shop page or storage
    std::optional<EquipItemInfo> ItemInfo;  // none: an empty slot
    engine::Node* node = nullptr;
  };

  // What the two buttons allow, by mode and slot kind (see ButtonsFor).
  struct Facts {
    bool hasPiece = false;
    bool canRemove = false;      // an equipped piece and a free bag place
    bool canEquip = false;       // the description's weight and slot check
    bool canAfford = false;      // a shop piece the gold pays for
    bool isCursed = false;
    bool canPowerUp = false;     // below its plus limit, and the stones pay the blacksmith
    bool isInTutorial = false;   // the battle tutorial keeps the secondary button off
  };
  static std::pair<bool, bool> ButtonsFor(Type mode, EquipSelect::Type kind, const Facts& facts);

  // What the window needs of the screens above it. Set by their set-up; unset hooks do nothing.
  struct Links {
    std::function<void(bool isBackPlace)> returnScenario;      // TownManager.ReturnScenario(none, isBackPlace)
    std::function<void(const std::string& text)> setMessage;  // the town's message window
    // After the seconds, the bottom bar on again and the script at its back place.
    std::function<void(float seconds)> startDelayAndReturnScenario;
    // The battle: whether one runs, the heat gauge's reset on a weapon change, and the end of the
    // player's action after a change (3 gauge points, the window closed after a pause, the battle goes on).
    std::function<bool()> isInBattle;
    std::function<bool()> isInTutorial;
    std::function<void()> resetHeatGauge;
    std::function<void()> closeWindowInBattle;
  };
  static Links& Screen();

  static constexpr const char* kObjectName = "EquipWindow";
  static constexpr const char* DUMMY_IMAGE = "Images/Equip/Empty";
  static constexpr int MAX_EQUIP_SLOT_COUNT = EquipManager::SlotCount;

  EquipWindowController() = default;
  ~EquipWindowController() override;

  // The window of the current scene, or null.
  static EquipWindowController* GetInstance();

  void Start() override;
  void Update(float deltaSeconds) override;

  // Shows the window in a mode (the town's selling, blacksmith and storing); the bottom bar shows it in
  // Normal mode by showing its node.
  void OpenWindow(Type mode);
  bool IsOpen() const;
  Type Mode() const { return type; }
  bool IsShop() const { return type == Type::Shop; }
  bool IsBlacksmith() const { return type == Type::Blacksmith; }
  bool IsBuy() const { return type == Type::Buy; }
  bool IsStore() const { return type == Type::Store; }
  bool IsTakeOut() const { return type == Type::TakeOut; }
  void SetMode(Type mode);

  virtual void UpdateItemList();
  // A press on slot `index` of the window (in slot order).
  void OnClickItem(int index);
  void OnClickEquip();
  void OnClickDropButton();
  void OnClickItemTab();
  virtual void CloseWindow();
  void ReturnScenario(bool isBackPlace);

  // The piece's price in this window (the shop's own prices); the table price here.
  virtual int GetItemPrice(const Record& record) const { return record.Price; }
  // Stones for the blacksmith's raise: rarity x the price per rarity point; 0 without a piece.
  static int GetPriceBlackSmith(const EquipItemInfo* piece, int pricePerRare);
  static std::string GetAttributeImage(int attribute);

  const std::vector<EquipSelect>& Slots() const { return listSlot; }
  int SelectedIndex() const { return selected_; }
  const EquipItemInfo* SelectedPiece() const;
  const std::string& Message() const { return message_; }
  bool IsCanEquipSelectItem() const { return isCanEquipSelectItem; }

  // ---- settings -----------------------------------------------------------------------------------
  engine::Color colorPlus{0, 1, 0, 1};
  engine::Color colorMinus{1, 0, 0, 1};
  engine::Color colorBlackSmith{0, 1, 0, 1};
  engine::Color colorEquipOK{0, 1, 1, 1};
  engine::Color colorEquipNG{1, 0, 0, 1};
  engine::Color colorRare10{1, 0.92156863f, 0.015686275f, 1};
  int PriceCrystalForBlackSmith = 1;
  float intervalCloseWindowInBattle = 1.5f;
  float intervalReturnScenario = 3.0f;

 protected:
  // The identity of the selected piece when a question was asked.
  struct Asked {
    EquipSelect::Type kind = EquipSelect::Type::ItemSlot;
    int index = -1;
    std::string savedForm;
  };

  virtual void Initialize();
  virtual Str TitleText() const;
  // What the description says while nothing is selected.
  virtual Str HintText() const { return Str::EWC_HINT_SELECT; }
  // The primary button in this window's own modes (Buy, TakeOut); false when not handled.
  virtual bool OnClickPrimaryExtra() { return false; }
  // The window closes and the script (or the dungeon) goes on.
  virtual void CloseAndReturn();

  engine::Node* Find(const char* name) const;
  void SetText(const char* name, const std::string& text) const;
  void ShowSlot(EquipSelect& slot, const std::optional<EquipItemInfo>& piece, std::optional<int> price);
  void ClearSelection(bool isResetDescription);
  void SetButtonText();
  void EnableButton(bool primary, bool secondary);
  void UpdateItemDescription();
  void ShowMessage(const std::string& message);
  void RefreshHeader();
  Asked AskedNow() const;
  // The selected slot again when it still holds the piece asked about; null otherwise.
  EquipSelect* StillSelected(const Asked& asked);
  static EquipComparison::Place PlaceOf(EquipSelect::Type kind);
  // A yes/no question about the selected piece; the answer acts only while it is still there.
  void Ask(const std::string& question, std::function<void(EquipSelect& slot)> onYes, std::function<void()> onNo = {},
           Str yes = Str::YND_BUTTON_YES, Str no = Str::YND_BUTTON_NO);
  // The selected piece itself (in the manager's lists, or the shop's own); null when it is gone.
  const EquipItemInfo* LivePiece(const EquipSelect& slot) const;
  // Selects slot `index` without the click: the description and the two buttons.
  void Select(int index);
  std::string ColoredName(const EquipItemInfo& piece) const;

  Type type = Type::Normal;
  std::vector<EquipSelect> listSlot;
  int selected_ = -1;
  bool isCanEquipSelectItem = false;
  std::string message_;
  bool questionOpen_ = false;

 private:
  void CollectSlots();
  void OnClickEquipItem(Str format, const std::string& name, int index);
  void OnClickEquipAfter(Str format, const std::string& name);
  // The piece leaves its equip slot (forced, not into the bag) or the bag; status and list refreshed.
  void RemovePiece(EquipSelect& slot);
  void DropItem(EquipSelect& slot);
  void SellItem(EquipSelect& slot);
  void PowerUpItem(EquipSelect& slot, int price);
  void StoreItem(EquipSelect& slot);
  void ChangeWeapon();
  void AfterChangeInBattle();

  bool bound_ = false;
  bool openRequested_ = false;
  std::uint64_t lastFrame_ = 0;
};
