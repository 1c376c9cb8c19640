/*
 * Shows the bag as a grid of slots with two buttons, and uses the same grid for selling and for
 * two tabs of materials that can only be looked at. Initialize binds the nodes once; after that a
 * change of bag, tab, page or mode is drawn by UpdateItemList, which also clears the selection. A
 * tap on a slot sets selected_, and ButtonsFor turns mode, tab and selection into the state of the
 * two buttons. Uses go to ItemUseController, which answers through the callbacks set in
 * LinkItemUse. Sales and drops go through Ask, whose yes acts only if the same item still lies in
 * the same place.
 */
#include "game/items/ItemWindowController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/data/ItemData.h"
#include "game/data/MaterialData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemUseController.h"
#include "game/items/MaterialManager.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SoundManager.h"

namespace {

using Mode = ItemWindowController::Type;
using Tab = ItemWindowController::Tab;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.45f, 0.45f, 0.5f, 1};

// Both arrays are indexed by the number of a Tab, and loops from 0 to 2 cast that number to Tab.
// They must keep the enum's order, and a further tab needs an entry in each and a higher loop
// bound.
const char* kTabButtons[] = {"TabItem", "TabMaterial1", "TabMaterial2"};
constexpr Str kTabCaptions[] = {Str::IWC_BUTTON_ITEM, Str::IWC_BUTTON_MATERIAL1, Str::IWC_BUTTON_MATERIAL2};

// The picture of an empty place, and the fallback when an item's own picture cannot be shown.
std::string EmptyPicture() { return std::string(Const::Path::Item) + ItemWindowController::DUMMY_IMAGE; }

}  // namespace

// One set of links shared by all windows of this class. It is a function-local static, so it is
// built on first use and outlives a change of scene. Its functions may be unset and are tested
// before each call.
ItemWindowController::Links& ItemWindowController::Screen() {
  static Links links;
  return links;
}

ItemWindowController* ItemWindowController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<ItemWindowController>(kObjectName) : nullptr;
}

// ---- rules ------------------------------------------------------------------------------------------

std::pair<bool, bool> ItemWindowController::ButtonsFor(Type mode, Tab tab, bool hasItem, bool canAfford) {
  // In Shop and Buy the second button means cancel, so it stays enabled without a selection. Buy
  // with an item the purse cannot pay gives {false, true}; Normal with nothing selected, or on a
  // material tab, gives {false, false}.
  const bool isCancel = mode == Type::Shop || mode == Type::Buy;
  if (tab != Tab::Item) return {false, isCancel};
  bool use = hasItem;
  if (mode == Type::Buy) use = use && canAfford;
  return {use, hasItem || isCancel};
}

// ---- set-up -----------------------------------------------------------------------------------------

engine::Node* ItemWindowController::Find(const char* name) const { return GetNode().Find(name); }

// A missing node or label is passed over silently, so a layout may leave out texts it does not
// show.
void ItemWindowController::SetText(const char* name, const std::string& text) const {
  if (engine::Node* node = Find(name); node != nullptr && node->label) node->label->text = text;
}

void ItemWindowController::Start() {
  Initialize();
  UpdateItemList(true);
}

// OpenWindow and UpdateItemList may run before Start, so each calls this first. Later calls return
// at once, and slots and handlers are not built twice.
void ItemWindowController::Initialize() {
  if (bound_) return;
  bound_ = true;
  CollectSlots();
  // isRequired decides only whether a missing button is logged. The page and tab buttons may be
  // absent from a layout.
  auto onClick = [this](const char* name, std::function<void()> action, bool isRequired) {
    engine::Node* node = Find(name);
    if (node == nullptr || !node->button) {
      if (isRequired) engine::Log::Error(std::string("ItemWindowController: no button ") + name);
      return;
    }
    node->button->onClick = std::move(action);
  };
  onClick("ButtonUse", [this] { OnClickUseButton(); }, true);
  onClick("ButtonDrop", [this] { OnClickDropButton(); }, true);
  onClick("ButtonGroupL", [this] { OnClickGroupLeft(); }, false);
  onClick("ButtonGroupR", [this] { OnClickGroupRight(); }, false);
  for (int tab = 0; tab < 3; ++tab) {
    onClick(kTabButtons[tab], [this, tab] { OnClickTab(static_cast<Tab>(tab)); }, false);
    if (engine::Node* button = Find(kTabButtons[tab])) {
      if (engine::Node* text = button->FindChild("Text"); text != nullptr && text->label) {
        text->label->text = StringData::Get(kTabCaptions[tab]);
      }
    }
  }
  LinkItemUse();
  // Sets the state without a selection only; the slots are filled by the UpdateItemList that
  // follows in each caller.
  ResetSelectCursor(true);
  UpdateButtonText();
  UpdateTabButton();
}

void ItemWindowController::LinkItemUse() {
  // The bar's window is where the uses of the bag show their lines; the shop has no use of its own.
  if (Find("ItemBase") == nullptr) return;
  ItemUseController* use = ItemUseController::GetInstance();
  if (use == nullptr) return;
  // The callbacks that capture this hold a plain pointer, so they rely on the window living as
  // long as the controller can call them.
  use->window.showMessage = [this](const std::string& msg1, const std::string& msg2) { ShowMessage(msg1, msg2); };
  // A hidden list is not redrawn here; Update does that when the window is shown again.
  use->window.refreshList = [this] {
    if (IsOpen()) UpdateItemList(true);
  };
  use->window.isOpen = [this] { return IsOpen(); };
  use->window.isInOrganizeForItemFull = [] {
    return Screen().isInOrganizeForItemFull && Screen().isInOrganizeForItemFull();
  };
  // When closeFromBar is set, the closing is left to it, and CloseWindow is only the fallback.
  use->window.closeWindow = [this] {
    if (Screen().closeFromBar) {
      Screen().closeFromBar();
    } else {
      CloseWindow();
    }
  };
}

// Collects the nodes Item_<column>_<row>, columns from 1 and rows from 0, row by row. In a full
// grid Item_3_1 gets position 7: five places from row 0, then the third of row 1. ItemBase has
// five rows and ShopBase four, so 25 or 20 places.
void ItemWindowController::CollectSlots() {
  listItemSelect.clear();
  engine::Node* base = Find("ItemBase");
  const int rows = base != nullptr ? 5 : 4;
  if (base == nullptr) base = Find("ShopBase");
  if (base == nullptr) {
    engine::Log::Error("ItemWindowController: no ItemBase or ShopBase");
    return;
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 1; column <= 5; ++column) {
      const std::string name = "Item_" + std::to_string(column) + "_" + std::to_string(row);
      engine::Node* node = base->FindChild(name);
      // A missing node leaves no gap: the next one takes its position, so ItemIndex stays equal to
      // the index in listItemSelect.
      if (node == nullptr) continue;
      const int position = static_cast<int>(listItemSelect.size());
      ItemSelect slot;
      slot.node = node;
      // On the item tab this is the bag position too, since UpdateItemList puts bag[i] into slot
      // i. Use, drop and sale rely on that when they pass it on.
      slot.ItemIndex = position;
      // Captures the position, not the slot's address, because push_back can move the slots in
      // memory.
      if (node->button) node->button->onClick = [this, position] { OnClickItem(position); };
      listItemSelect.push_back(slot);
    }
  }
}

// ---- showing ----------------------------------------------------------------------------------------

void ItemWindowController::Update(float) {
  // Shown again (the bottom bar shows the node): the bar's window is the plain one, with a fresh list.
  if (engine::Scene* scene = GetScene()) {
    // A gap in the frame numbers shows that the window was hidden. With lastFrame_ 120, frame 121
    // is an ordinary one, while frame 150 means it has just come back.
    if (scene->FrameCount() != lastFrame_ + 1) {
      // After OpenWindow the mode and the cleared message are already in place, so a shop opened
      // that way must not fall back to Normal here.
      if (!openRequested_) {
        type = Type::Normal;
        ShowMessage("", "");
      }
      UpdateItemList(true);
    }
    lastFrame_ = scene->FrameCount();
  }
  // The request holds for one Update; a later showing without OpenWindow is the plain window
  // again.
  openRequested_ = false;
}

void ItemWindowController::OpenWindow(Type mode) {
  Initialize();
  // The mode comes before the redraw, because prices, captions, tabs, hint and button states all
  // depend on type.
  type = mode;
  if (mode == Type::Shop) tabMode = Tab::Item;  // only items are sold
  ShowMessage("", "");
  openRequested_ = true;
  GetNode().SetActive(true);
  UpdateItemList(true);
}

// A hidden parent counts as closed too, not only the window's own node.
bool ItemWindowController::IsOpen() const { return GetNode().IsActiveInHierarchy(); }

Str ItemWindowController::TitleText() const {
  return type == Type::Shop ? Str::IWC_TITLE_SELL : Str::IWC_TITLE_ITEM;
}

Str ItemWindowController::HintText() const {
  if (tabMode != Tab::Item) return Str::IWC_HINT_MATERIAL;
  return type == Type::Shop ? Str::IWC_HINT_SELL : Str::IWC_HINT_SELECT;
}

// Runs at the end of both list updates, so title, purse and bag count follow each sale, drop or
// use that redraws the list.
void ItemWindowController::RefreshHeader() {
  SetText("TextTitle", StringData::Get(TitleText()));
  SetText("TextPurse", std::to_string(PlayerData::GetInstance().coinCount));
  const ItemManager& bag = ItemManager::GetInstance();
  SetText("TextBag", StringData::Format(Str::IWC_FMT_BAG, bag.ListItem().size(), bag.MaxItemCount()));
}

// Fills one place completely, so nothing of the item shown there before remains. The stored id
// decides the tap: OnClickItem ignores a place whose id is 0 or less.
void ItemWindowController::ShowSlot(ItemSelect& slot, int id, const std::string& picture, std::optional<int> number,
                                    bool isGrey, const std::string& name) {
  slot.ItemId = id;
  if (engine::Node* icon = slot.node->FindChild("Icon"); icon != nullptr && icon->image) {
    std::string sprite = picture;
    // The path is checked before the picture is looked for, and failing either test leads to the
    // empty picture. If the empty picture itself is missing, nothing is logged, or each empty
    // place would write a line at each redraw.
    if (!engine::Resources::IsSafePath(sprite) || !engine::PictureInfo::Exists(sprite)) {
      if (sprite != EmptyPicture()) engine::Log::Error("ItemWindowController: no picture " + sprite);
      sprite = EmptyPicture();
    }
    icon->image->sprite = sprite;
    icon->image->color = isGrey ? kGrey : kWhite;
    icon->altText = name;  // what the picture shows, for text mode
  }
  if (engine::Node* text = slot.node->FindChild("TextNum")) {
    // Without a number the text is hidden, so an old price or count cannot stay on the place.
    text->SetActive(number.has_value());
    if (number && text->label) text->label->text = std::to_string(*number);
  }
}

// Draws whichever tab is current and drops the selection. With isResetDescription false the
// description text is left as it stands.
void ItemWindowController::UpdateItemList(bool isResetDescription) {
  Initialize();
  if (tabMode != Tab::Item) {
    UpdateMaterialList(isResetDescription);
    return;
  }
  UpdateButtonText();
  UpdateTabButton();
  EnableGroupButton(false, false);
  // The bag is a single page: the arrows are hidden and the page text reads 1/1.
  currentGroup = 0;
  groupMax = 1;
  const std::vector<int>& bag = ItemManager::GetInstance().ListItem();
  for (std::size_t i = 0; i < listItemSelect.size(); ++i) {
    ItemSelect& slot = listItemSelect[i];
    // A place past the end of the bag, or an id the table does not hold, gives null and is drawn
    // empty. Later entries do not move up, so slot and bag position stay the same number.
    const Item* item = i < bag.size() && ItemData::GetInstance().Exists(bag[i]) ? ItemData::GetInstance().GetItemData(bag[i])
                                                                                 : nullptr;
    if (item == nullptr) {
      ShowSlot(slot, 0, EmptyPicture(), std::nullopt, false);
      continue;
    }
    std::optional<int> number;
    // Only the selling window puts a number on an item; elsewhere the place shows the picture
    // alone.
    if (type == Type::Shop) number = item->SellPrice();
    ShowSlot(slot, item->ItemID, item->ImagePath(), number, false, item->Name());
  }
  RefreshHeader();
  ResetSelectCursor(isResetDescription);
}

void ItemWindowController::UpdateMaterialList(bool isResetDescription) {
  UpdateButtonText();
  UpdateTabButton();
  listShopItem = ShopItemGrid::Parse(tabMode == Tab::Material1 ? listMaterial1Id : listMateria21Id);
  groupMax = listShopItem.GroupMax();
  // The step is 0, so no page is turned: the call fits currentGroup to the page count of the list
  // just parsed.
  currentGroup = ShopItemGrid::Wrap(currentGroup, 0, groupMax);
  EnableGroupButton(groupMax > 1, groupMax > 1);
  MaterialData& table = MaterialData::GetInstance();
  const MaterialManager& materials = MaterialManager::GetInstance();
  for (std::size_t i = 0; i < listItemSelect.size(); ++i) {
    ItemSelect& slot = listItemSelect[i];
    const int id = listShopItem.GetItemId(currentGroup, static_cast<int>(i));
    // An id missing from the table is drawn as an empty place and its record is never read, which
    // is why the lookups below all depend on this flag.
    const bool known = id > 0 && table.Exists(id);
    const int count = known ? materials.GetCount(id) : 0;
    // A known material the player does not own keeps its id, so its description can still be read,
    // but it is grey and has no number. A count of 3 gives a white picture with "3"; a count of 0
    // gives a grey one without a number.
    ShowSlot(slot, known ? id : ShopItemGrid::None, known ? table.GetMaterialData(id)->Path() : EmptyPicture(),
             count > 0 ? std::optional<int>(count) : std::nullopt, count <= 0,
             known ? table.GetMaterialData(id)->Name() : std::string());
  }
  RefreshHeader();
  ResetSelectCursor(isResetDescription);
}

// The captions must agree with the click handlers: outside Normal the second button closes the
// window (OnClickDropButton), so it reads cancel.
void ItemWindowController::UpdateButtonText() {
  Str use = Str::IWC_BUTTON_USE;
  Str drop = Str::EWC_BUTTON_DROP;
  if (type == Type::Shop) {
    use = Str::EWC_BUTTON_SELL;
    drop = Str::EWC_BUTTON_CANCEL;
  } else if (type == Type::Buy) {
    use = Str::SWC_BUTTON_BUY;
    drop = Str::EWC_BUTTON_CANCEL;
  }
  for (auto [name, text] : {std::pair{"ButtonUse", use}, std::pair{"ButtonDrop", drop}}) {
    if (engine::Node* button = Find(name)) {
      if (engine::Node* caption = button->FindChild("Text"); caption != nullptr && caption->label) {
        caption->label->text = StringData::Get(text);
      }
    }
  }
}

// Goes through the places of the first page and stops at the first id the material table holds.
bool ItemWindowController::HasAnyMaterial(const char* list) {
  const ShopItemGrid grid = ShopItemGrid::Parse(list);
  for (int i = 0; i < grid.Width(); ++i) {
    const int id = grid.GetItemId(0, i);
    if (id > 0 && MaterialData::GetInstance().Exists(id)) return true;
  }
  return false;
}

void ItemWindowController::UpdateTabButton() {
  for (int tab = 0; tab < 3; ++tab) {
    engine::Node* button = Find(kTabButtons[tab]);
    if (button == nullptr || !button->button) continue;
    // A material tab whose ids the table does not hold would only show empty places.
    if (tab != 0) button->SetActive(HasAnyMaterial(tab == 1 ? listMaterial1Id : listMateria21Id));
    // The current tab cannot be tapped again; it is marked by full opacity, against half for the
    // others, and by its mark.
    const bool isCurrent = static_cast<int>(tabMode) == tab;
    // The town's selling sells items only: the material tabs wait until it closes.
    button->button->interactable = !isCurrent && type == Type::Normal;
    if (engine::Node* text = button->FindChild("Text"); text != nullptr && text->label) {
      text->label->color.a = isCurrent ? 1.0f : 0.5f;
    }
    if (engine::Node* mark = button->FindChild("Mark")) mark->SetActive(isCurrent);
  }
}

// Pages count from 0 inside and from 1 on the screen: currentGroup 0 of three reads "1/3".
void ItemWindowController::UpdatePage() {
  SetText("TextGroup", std::to_string(currentGroup + 1) + "/" + std::to_string(groupMax));
}

void ItemWindowController::EnableGroupButton(bool isEnableL, bool isEnableR) {
  if (engine::Node* left = Find("ButtonGroupL")) left->SetActive(isEnableL);
  if (engine::Node* right = Find("ButtonGroupR")) right->SetActive(isEnableR);
}

// ---- selection and description ----------------------------------------------------------------------

void ItemWindowController::ResetSelectCursor(bool isResetDescription) {
  // -1 stands for no selection. Cursor, button states and price are put back together with it, so
  // the buttons never stay enabled for an item that is no longer selected; in Shop and Buy cancel
  // remains on.
  selected_ = -1;
  if (engine::Node* cursor = Find("Cursor")) cursor->SetActive(false);
  // A negative id is needed here, since UpdateItemDescription shows the hint for negative ids and
  // not for 0.
  if (isResetDescription) UpdateItemDescription(-1);
  const auto [use, drop] = ButtonsFor(type, tabMode, false, false);
  EnableButton(use, drop);
  if (engine::Node* price = Find("TextPrice")) price->SetActive(false);
  UpdatePage();
}

void ItemWindowController::EnableButton(bool isEnableUse, bool isEnableDrop) {
  Lib::SetButtonEnable(Find("ButtonUse"), isEnableUse);
  Lib::SetButtonEnable(Find("ButtonDrop"), isEnableDrop);
}

// Looks the record up by the slot's id at each call, and gives null without a selection, for an
// empty place or for an unknown id. It asks the item table only, so callers make sure the item tab
// is showing: on a material tab the same number would be a material's id.
const ItemWindowController::Item* ItemWindowController::SelectedItem() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(listItemSelect.size())) return nullptr;
  const int id = listItemSelect[static_cast<std::size_t>(selected_)].ItemId;
  return id > 0 && ItemData::GetInstance().Exists(id) ? ItemData::GetInstance().GetItemData(id) : nullptr;
}

void ItemWindowController::OnClickItem(int index) {
  if (index < 0 || index >= static_cast<int>(listItemSelect.size())) {
    engine::Log::Error("ItemWindowController.OnClickItem: invalid index = " + std::to_string(index));
    return;
  }
  SoundManager::PlayButtonSE();
  // The selection must not move while a question is open, because the drop that follows a yes
  // reads the selected item again.
  if (questionOpen_) return;
  ItemSelect& slot = listItemSelect[static_cast<std::size_t>(index)];
  if (slot.ItemId <= 0) return;  // an empty place only clicks
  selected_ = index;
  if (engine::Node* cursor = Find("Cursor")) {
    cursor->SetActive(true);
    // Positions are relative to the parent, so the frame is placed only when cursor and slot share
    // one. It stands out by 6 on each side: a slot at x 100 with width 64 gets a cursor at 94 with
    // width 76.
    if (cursor->Parent() == slot.node->Parent()) {
      cursor->rect.position = {slot.node->rect.position.x - 6, slot.node->rect.position.y - 6};
      cursor->rect.size = {slot.node->rect.size.x + 12, slot.node->rect.size.y + 12};
    }
  }
  ShowMessage("", "");
  UpdateItemDescription(slot.ItemId);
  const Item* item = tabMode == Tab::Item ? SelectedItem() : nullptr;
  // Worked out in each mode, but ButtonsFor takes it into account only in Buy. Without an item it
  // is false.
  const bool canAfford = item != nullptr && PlayerData::GetInstance().coinCount >= GetItemPrice(*item);
  const auto [use, drop] = ButtonsFor(type, tabMode, item != nullptr, canAfford);
  EnableButton(use, drop);
}

// The current tab decides which table is asked. A known id shows its name and text, a negative id
// the hint, and anything else, such as 0 or an unknown id, the two plain labels.
void ItemWindowController::UpdateItemDescription(int itemId) {
  std::string name = StringData::Get(Str::SE_LABEL_ITEM_NAME);
  std::string effect = StringData::Get(Str::SE_LABEL_ITEM_EFFECT);
  bool found = false;
  if (tabMode == Tab::Item && itemId > 0 && ItemData::GetInstance().Exists(itemId)) {
    const Item* item = ItemData::GetInstance().GetItemData(itemId);
    name = item->Name();
    effect = item->Comment1();
    found = true;
  } else if (tabMode != Tab::Item && itemId > 0 && MaterialData::GetInstance().Exists(itemId)) {
    const auto* material = MaterialData::GetInstance().GetMaterialData(itemId);
    name = material->Name();
    effect = material->Desc();
    found = true;
  }
  if (!found && itemId < 0) {
    // Nothing selected: the hint of what the window is for, under the two labels' places.
    SetText("TextName", "");
    SetText("TextDesc", StringData::Get(HintText()));
    return;
  }
  SetText("TextName", Lib::GetStringWithColorTag(name, colorItemName));
  SetText("TextDesc", effect);
}

// The text is kept in message_ as well, so it is there even when the layout has no message node.
void ItemWindowController::ShowMessage(const std::string& msg1, const std::string& msg2) {
  message_ = msg2.empty() ? msg1 : msg1 + "\n" + msg2;
  SetText("TextMessage", message_);
}

// ---- tabs and pages ---------------------------------------------------------------------------------

void ItemWindowController::OnClickTab(Tab tab) {
  SoundManager::PlayButtonSE();
  if (questionOpen_) return;
  // Outside Normal only the item tab can be chosen, whatever state the tab buttons are in.
  if (type != Type::Normal && tab != Tab::Item) return;
  tabModeOld = tabMode;
  tabMode = tab;
  // The page belongs to the list of the old tab, so another tab starts at its first page.
  if (tabMode != tabModeOld) currentGroup = 0;
  ShowMessage("", "");
  UpdateItemList(true);
}

void ItemWindowController::OnClickGroupLeft() {
  SoundManager::PlayButtonSE();
  if (questionOpen_) return;
  // The redraw after a page turn also clears the selection, which pointed to a place on the old
  // page.
  currentGroup = ShopItemGrid::Wrap(currentGroup, -1, groupMax);
  UpdateItemList(true);
}

void ItemWindowController::OnClickGroupRight() {
  SoundManager::PlayButtonSE();
  if (questionOpen_) return;
  currentGroup = ShopItemGrid::Wrap(currentGroup, +1, groupMax);
  UpdateItemList(true);
}

// ---- the buttons ------------------------------------------------------------------------------------

ItemWindowController::ItemSelect* ItemWindowController::StillSelected(const Asked& asked) {
  // Guards a yes against changes made while the question was open. If item 15 at position 2 was
  // asked about and bag[2] is now 18, the answer is null and nothing is sold or dropped. Position
  // and id must both match; the id alone would not tell which entry was meant.
  if (!IsOpen() || tabMode != Tab::Item || asked.index < 0 || asked.index >= static_cast<int>(listItemSelect.size())) {
    return nullptr;
  }
  const std::vector<int>& bag = ItemManager::GetInstance().ListItem();
  if (asked.index >= static_cast<int>(bag.size()) || bag[static_cast<std::size_t>(asked.index)] != asked.itemId) {
    return nullptr;
  }
  return &listItemSelect[static_cast<std::size_t>(asked.index)];
}

void ItemWindowController::Ask(const std::string& question, std::function<void(ItemSelect& slot)> onYes,
                               std::function<void()> onNo) {
  if (selected_ < 0) return;
  // Index and id are copied now, because a redraw can give the slot another item before the answer
  // comes.
  const Asked asked{listItemSelect[static_cast<std::size_t>(selected_)].ItemIndex,
                    listItemSelect[static_cast<std::size_t>(selected_)].ItemId};
  questionOpen_ = true;
  DialogYesNo::Show(static_cast<int>(DialogId::DropConfirm), nullptr, question,
                    [this, asked, onYes = std::move(onYes), onNo = std::move(onNo)](int, DialogYesNo::Result result) {
                      // Cleared first and for each answer; if it stayed set, slots, tabs and both
                      // buttons would go on ignoring taps.
                      questionOpen_ = false;
                      ItemSelect* slot = StillSelected(asked);
                      if (result == DialogYesNo::Result::ButtonYes && slot != nullptr) {
                        onYes(*slot);
                      } else if (result == DialogYesNo::Result::ButtonYes) {
                        // A yes that comes too late changes nothing in the bag. The list is
                        // redrawn so that the player sees what it holds now.
                        engine::Log::Error("ItemWindowController: the item asked about has moved; nothing done");
                        if (IsOpen()) UpdateItemList(true);
                      } else if (onNo) {
                        onNo();
                      }
                    });
}

void ItemWindowController::OnClickUseButton() {
  if (questionOpen_ || selected_ < 0 || tabMode != Tab::Item) return;
  // OnClickUseExtra gets the click first; when it answers true, the click ends here and neither a
  // sale nor a use follows.
  if (OnClickUseExtra()) return;
  const Item* item = SelectedItem();
  if (item == nullptr) return;
  if (type == Type::Shop) {
    SoundManager::PlayButtonSE();
    Ask(StringData::Format(Str::SW_DIALOG_SELL, item->Name(), StringData::Get(Str::QWC_COIN), item->SellPrice()),
        [this](ItemSelect& slot) { SellItem(slot); }, {});
    return;
  }
  // ItemUseController::Use takes a bag position, which ItemIndex is on the item tab.
  UseItem(listItemSelect[static_cast<std::size_t>(selected_)].ItemIndex);
}

void ItemWindowController::UseItem(int index) {
  ItemUseController* use = ItemUseController::GetInstance();
  if (use == nullptr) {
    engine::Log::Error("ItemWindowController: the screen has no ItemUseController");
    return;
  }
  SoundManager::PlayButtonSE();
  // Use can refresh the list or close the window before it returns, and both clear selected_.
  // Comparing with the value from before shows whether the selection survived.
  const int selected = selected_;
  use->Use(index);
  // A refused use leaves the item where it was: keep it selected so the player reads why.
  if (IsOpen() && selected == selected_ && selected_ >= 0 && tabMode == Tab::Item) {
    const auto [canUse, canDrop] = ButtonsFor(type, tabMode, SelectedItem() != nullptr, true);
    // While a timed use is running, both buttons stay off, since its entry is still in the bag and
    // still selected.
    EnableButton(canUse && !use->IsUsing(), canDrop && !use->IsUsing());
  }
}

void ItemWindowController::OnClickDropButton() {
  SoundManager::PlayButtonSE();
  if (questionOpen_) return;
  // Outside Normal this button is cancel. The test comes before those for an item, so cancelling
  // works with nothing selected.
  if (type != Type::Normal) {
    CloseAndReturn();
    return;
  }
  if (tabMode != Tab::Item || SelectedItem() == nullptr) return;
  ItemUseController* use = ItemUseController::GetInstance();
  // A running timed use still has to spend its own entry, so nothing may be dropped from the bag
  // meanwhile.
  if (use != nullptr && use->IsUsing()) return;
  // In battle a drop is the player's action like a use: only in the player's turn with the points for it.
  if (use != nullptr && !use->CanActInBattle()) return;
  const int selected = selected_;
  Ask(StringData::Get(Str::WS_MSG_DROP_CONFIRM), [this](ItemSelect& slot) { DropItem(slot); },
      [this, selected] {
        // After a no the description is written again, but only if the same place is still
        // selected; the place is captured by value for this test.
        if (selected_ == selected && selected_ >= 0) UpdateItemDescription(listItemSelect[static_cast<std::size_t>(selected)].ItemId);
      });
}

// Runs after a yes, once StillSelected has matched the bag. If a redraw has cleared the selection
// meanwhile, SelectedItem gives null and nothing is dropped.
void ItemWindowController::DropItem(ItemSelect& slot) {
  const Item* item = SelectedItem();
  if (item == nullptr) return;
  // The name is copied before the bag changes, as the message is put together after the redraw.
  const std::string name = item->Name();
  ItemManager::GetInstance().DropItem(slot.ItemIndex);
  PlayerData::GetInstance().Save(true);
  UpdateItemList(true);
  ShowMessage(StringData::Format(Str::EWC_FMT_DROP_ITEM, name), "");
  // Comes last, when the bag is already saved and the message set: in battle it starts the pause
  // that ends with the window closed.
  if (ItemUseController* use = ItemUseController::GetInstance()) use->EndActionInBattle();
}

void ItemWindowController::SellItem(ItemSelect& slot) {
  // Goes by the slot's id and not by the selection. The record is fetched before the drop, because
  // the redraw below writes another id into the slot.
  const Item* item = ItemData::GetInstance().Exists(slot.ItemId) ? ItemData::GetInstance().GetItemData(slot.ItemId)
                                                                  : nullptr;
  if (item == nullptr) return;
  PlayerData& player = PlayerData::GetInstance();
  // The gold and the bag reach the store before the one flush, so the file has both or neither.
  player.AddGold(item->SellPrice());
  ItemManager::GetInstance().DropItem(slot.ItemIndex);
  player.Save(true);
  UpdateItemList(true);
  ShowMessage(StringData::Get(Str::IWC_MSG_THANKS), "");
}

// ---- closing ----------------------------------------------------------------------------------------

void ItemWindowController::CloseWindow() {
  // Hiding the node also makes the gap in frame numbers by which Update notices the next showing.
  GetNode().SetActive(false);
  ResetSelectCursor(true);
  ShowMessage("", "");
  // Without this, the window would still count as a shop or a purchase after it has closed.
  type = Type::Normal;
}

void ItemWindowController::CloseAndReturn() {
  // Closed first, so the window is hidden and back in Normal when the scenario goes on.
  CloseWindow();
  ReturnScenario();
}

// Without a linked scenario the window just stays closed.
void ItemWindowController::ReturnScenario() {
  if (Screen().returnScenario) Screen().returnScenario();
}
