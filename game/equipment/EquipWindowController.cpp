/*
 * Runs the equipment window through its modes: wearing and dropping pieces, selling, powering up
 * and storing them, with buying and taking out handed to OnClickPrimaryExtra. UpdateItemList
 * copies the pieces of EquipManager into the slots; a click then goes through Select, which fills
 * the description and lets ButtonsFor decide the two buttons. The slots hold copies, so an action
 * returns to the manager's own lists by place and index and, unless it closes the window, redraws
 * the slots afterwards. Actions that need consent pass through Ask, which checks that the piece is
 * still where it was. The surrounding screen is reached through the optional hooks of Screen.
 */
#include "game/equipment/EquipWindowController.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/data/SkillData.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SoundManager.h"

namespace {

using Kind = EquipWindowController::EquipSelect::Type;
using Mode = EquipWindowController::Type;
using EquipType = EquipManager::EquipType;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kHint{0.56f, 0.61f, 0.72f, 1};
// Replaces the figures of an unidentified piece, so that its weight, rates and effects on the
// totals stay hidden until it is identified.
constexpr const char* kUnknown = "?";

// The slot names under the equip slots, in EquipType order.
constexpr Str kSlotNames[EquipManager::SlotCount] = {
    Str::EWC_SLOT_WEAPON, Str::EWC_SLOT_SHIELD, Str::EWC_SLOT_ACCESSORY1, Str::EWC_SLOT_ACCESSORY2,
    Str::EWC_SLOT_ACCESSORY3, Str::EWC_SLOT_HELM, Str::EWC_SLOT_ARMOR, Str::EWC_SLOT_MANTLE,
    Str::EWC_SLOT_GLOVES, Str::EWC_SLOT_SHOES};

std::string Percent(float value) { return TextFormat::Fixed(value, 0) + "%"; }

bool IsCursedToTheWindow(const EquipItemInfo& piece, Kind kind) {
  // A worn piece is always identified; an unidentified one in the bag does not tell its curse.
  return piece.IsCursed() && (kind == Kind::EquipSlot || !piece.isUnknown);
}

}  // namespace

// The hooks live in one function-local static, shared by all windows and created on first use. An
// unset hook is legal: the code tests each one before calling it, so the window also works without
// a battle, a tutorial or a scenario around it.
EquipWindowController::Links& EquipWindowController::Screen() {
  static Links links;
  return links;
}

EquipWindowController::~EquipWindowController() = default;

// Looks the window up by object name in the current scene on each call instead of remembering it,
// so a scene change cannot leave an old pointer behind. The result is null when no scene is
// current, so callers have to test it.
EquipWindowController* EquipWindowController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<EquipWindowController>(kObjectName) : nullptr;
}

// ---- rules ------------------------------------------------------------------------------------------

std::pair<bool, bool> EquipWindowController::ButtonsFor(Type mode, EquipSelect::Type kind, const Facts& f) {
  // Works in two passes: the kind of slot gives a first answer, then blacksmith, shop and store
  // overwrite it, while the other modes keep it. Example: a worn piece in the normal window with a
  // full bag has canRemove false and hasPiece true, which gives {false, true}, so it can be
  // dropped but not taken off.
  bool primary = false;
  bool secondary = false;
  switch (kind) {
    case Kind::EquipSlot:
      primary = f.canRemove;
      secondary = f.hasPiece;
      break;
    case Kind::ItemSlot:
      primary = f.canEquip;
      secondary = true;
      break;
    case Kind::ShopItemSlot:
      primary = f.canAfford;
      secondary = true;
      break;
    case Kind::StorageSlot:
      primary = secondary = true;
      break;
  }
  switch (mode) {
    case Mode::Blacksmith:
      primary = f.canPowerUp;
      secondary = true;
      break;
    case Mode::Shop:
      primary = secondary = true;
      break;
    case Mode::Store:
      primary = !f.isCursed;
      secondary = true;
      break;
    default:
      break;
  }
  // Nothing to act on without a piece; the secondary button of the services cancels all the same.
  primary = primary && f.hasPiece;
  // Comes after both switches so that it overrules them: during the tutorial neither dropping nor
  // cancelling is possible, whatever the mode.
  if (f.isInTutorial) secondary = false;
  return {primary, secondary};
}

// The price grows with rarity: Rare 3 at 5 stones per step costs 15. A negative Rare counts as 0,
// so the price cannot turn into a gain of stones. No piece, or a piece without a record, gives 0,
// which means only that there is nothing to price; PowerUpItem tests the piece itself.
int EquipWindowController::GetPriceBlackSmith(const EquipItemInfo* piece, int pricePerRare) {
  if (piece == nullptr || piece->equipData == nullptr) return 0;
  return std::max(0, piece->equipData->Rare) * pricePerRare;
}

// The attribute number is the index into names, so the order of the table is part of the data
// format. A number outside 0 to 5 is logged and shown as the first symbol instead of reading past
// the table.
std::string EquipWindowController::GetAttributeImage(int attribute) {
  static const char* names[] = {"NoneSymbol", "Lightsymbol", "DarkSymbol", "Flamesymbol", "IceSymbol", "DragonSymbol"};
  if (attribute < 0 || attribute > 5) {
    engine::Log::Error("GetAttributeImage: invalidate attribute type: " + std::to_string(attribute));
    attribute = 0;
  }
  return std::string(Const::Path::System) + names[attribute];
}

// ---- set-up -----------------------------------------------------------------------------------------

engine::Node* EquipWindowController::Find(const char* name) const { return GetNode().Find(name); }

// A node that is absent or has no label is passed over silently, so layouts that leave out some of
// the texts can share this code.
void EquipWindowController::SetText(const char* name, const std::string& text) const {
  if (engine::Node* node = Find(name); node != nullptr && node->label) node->label->text = text;
}

void EquipWindowController::Start() {
  Initialize();
  UpdateItemList();
}

// Start, OpenWindow and UpdateItemList all call this, because any of them may be the first to run;
// bound_ makes the later calls do nothing. The slots are therefore collected once, and the click
// handlers can rely on positions in listSlot staying the same.
void EquipWindowController::Initialize() {
  if (bound_) return;
  bound_ = true;
  CollectSlots();
  auto onClick = [this](const char* name, std::function<void()> action) {
    engine::Node* node = Find(name);
    if (node == nullptr || !node->button) {
      engine::Log::Error(std::string("EquipWindowController: no button ") + name);
      return;
    }
    node->button->onClick = std::move(action);
  };
  onClick("ButtonPrimary", [this] { OnClickEquip(); });
  onClick("ButtonSecondary", [this] { OnClickDropButton(); });
  // The equip slots stand at the front of listSlot, so the first slot of another kind ends the
  // captions. A storage or shop layout has no equip slots and stops at once.
  for (int i = 0; i < MAX_EQUIP_SLOT_COUNT && i < static_cast<int>(listSlot.size()); ++i) {
    if (listSlot[static_cast<std::size_t>(i)].SlotType != Kind::EquipSlot) break;
    if (engine::Node* caption = listSlot[static_cast<std::size_t>(i)].node->FindChild("TextSlot");
        caption != nullptr && caption->label) {
      caption->label->text = StringData::Get(kSlotNames[i]);
    }
  }
  ClearSelection(true);
}

// Walks the grid row by row, and the position in that walk decides what a slot is. Under ItemBase
// the first MAX_EQUIP_SLOT_COUNT nodes are equip slots, whose position is later cast to EquipType,
// and the rest count up the bag from 0. In a full grid with ten equip slots, Equip_3_2 has
// position 2 * 5 + 2 = 12 and so shows bag piece 2. Absent nodes are skipped and take no position,
// so removing one shifts all that follow.
void EquipWindowController::CollectSlots() {
  listSlot.clear();
  engine::Node* base = Find("ItemBase");
  const bool isItemBase = base != nullptr;
  if (base == nullptr) base = Find("ShopBase");
  if (base == nullptr) {
    engine::Log::Error("EquipWindowController: no ItemBase or ShopBase");
    return;
  }
  int bagIndex = 0;
  for (int row = 0; row < 8; ++row) {
    for (int column = 1; column <= 5; ++column) {
      const std::string name = "Equip_" + std::to_string(column) + "_" + std::to_string(row);
      engine::Node* node = base->FindChild(name);
      if (node == nullptr) continue;
      EquipSelect slot;
      slot.node = node;
      const int position = static_cast<int>(listSlot.size());
      if (!isItemBase) {
        slot.SlotType = Kind::StorageSlot;
        slot.ItemIndex = position;
      } else if (position < MAX_EQUIP_SLOT_COUNT) {
        slot.SlotType = Kind::EquipSlot;
        slot.ItemIndex = position;
      } else {
        slot.SlotType = Kind::ItemSlot;
        slot.ItemIndex = bagIndex++;
      }
      // Captures the position and not the address of the slot, because listSlot is still growing
      // here and may move its elements.
      if (node->button) node->button->onClick = [this, position] { OnClickItem(position); };
      listSlot.push_back(slot);
    }
  }
}

// ---- showing ----------------------------------------------------------------------------------------

void EquipWindowController::Update(float) {
  // Shown again (the bottom bar shows the node): the bar's window is the plain one, with fresh lists.
  if (engine::Scene* scene = GetScene()) {
    // A gap in the frame numbers means that Update did not run in the previous frame, so the
    // window was hidden in between. Example: last run at frame 120 and now at 200, which is not
    // 121, so the lists are filled again. The mode falls back to normal unless OpenWindow has just
    // chosen one.
    if (scene->FrameCount() != lastFrame_ + 1) {
      if (!openRequested_) {
        SetMode(Type::Normal);
        ShowMessage("");
      }
      UpdateItemList();
    }
    lastFrame_ = scene->FrameCount();
  }
  // Cleared in every Update, also when no gap was found. Otherwise an OpenWindow on a window
  // already showing would keep the flag, and the next showing from the bar would wrongly keep the
  // old mode.
  openRequested_ = false;
}

// Changes only the mode and the purse icon. Title, purse count, prices and button texts follow
// with the next UpdateItemList, so call that afterwards while the window is visible. The icon and
// the count in RefreshHeader must choose stones for the same mode.
void EquipWindowController::SetMode(Type mode) {
  type = mode;
  if (engine::Node* icon = Find("ImagePurse"); icon != nullptr && icon->image) {
    icon->image->sprite = mode == Type::Blacksmith ? Const::Path::Stone : Const::Path::Coin;
  }
}

void EquipWindowController::OpenWindow(Type mode) {
  Initialize();
  SetMode(mode);
  ShowMessage("");
  // Tells the next Update that the mode was chosen on purpose; without it the frame gap would put
  // the window back to normal.
  openRequested_ = true;
  GetNode().SetActive(true);
  UpdateItemList();
}

bool EquipWindowController::IsOpen() const { return GetNode().IsActiveInHierarchy(); }

Str EquipWindowController::TitleText() const {
  switch (type) {
    case Type::Shop: return Str::EWC_TITLE_SELL;
    case Type::Blacksmith: return Str::EWC_TITLE_BLACKSMITH;
    case Type::Store: return Str::EWC_TITLE_STORE;
    default: return Str::EWC_TITLE_EQUIP;
  }
}

// Shows evasionPt as PlayerStatus last calculated it, so CalcStatus has to run first, as
// UpdateItemList does. The allowable weight is cut to a whole number while the carried weight
// keeps one decimal: 24.9 allowed reads as 24.
void EquipWindowController::RefreshHeader() {
  const PlayerData& player = PlayerData::GetInstance();
  const EquipManager& equip = EquipManager::GetInstance();
  SetText("TextTitle", StringData::Get(TitleText()));
  SetText("TextPurse", type == Type::Blacksmith ? std::to_string(player.stoneCount) : std::to_string(player.coinCount));
  SetText("TextWeight", StringData::Get(Str::EWC_LABEL_TOTAL_WEIGHT) + " " +
                            TextFormat::Fixed(equip.GetTotalEquipWeight(), 1) + " / " +
                            std::to_string(static_cast<int>(player.GetAllowableWeight())));
  SetText("TextEvasion", StringData::Get(Str::EWC_LABEL_TOTAL_EVASION) + " " +
                             TextFormat::Fixed(PlayerStatus::GetInstance().evasionPt, 1) + "%");
  SetText("TextBag", StringData::Format(Str::EWC_FMT_BAG, equip.ListItem().size(), equip.MaxItemCount()));
}

void EquipWindowController::ShowSlot(EquipSelect& slot, const std::optional<EquipItemInfo>& piece,
                                     std::optional<int> price) {
  // ItemInfo is emptied first and set again only for a piece that is not an orphan. The rest of
  // the window builds on this: Select and UpdateItemDescription use equipData of a shown piece
  // without testing it. An orphan is logged and looks like an empty place, though the manager
  // still keeps it.
  slot.ItemInfo.reset();
  std::string sprite = DUMMY_IMAGE;
  if (piece && piece->IsOrphan()) {
    engine::Log::Error("Invalidate EquipID:" + piece->SavedForm());
  } else if (piece) {
    slot.ItemInfo = piece;
    sprite = piece->equipData->ImagePath();
  }
  if (engine::Node* icon = slot.node->FindChild("Icon"); icon != nullptr && icon->image) {
    // A picture path that is refused or does not exist falls back to the dummy image, so the icon
    // does not keep the sprite of the piece shown there before. The dummy itself is not logged,
    // since it is the normal look of an empty place.
    if (!engine::Resources::IsSafePath(sprite) || !engine::PictureInfo::Exists(sprite)) {
      if (sprite != DUMMY_IMAGE) engine::Log::Error("EquipWindowController: no picture " + sprite);
      sprite = DUMMY_IMAGE;
    }
    icon->image->sprite = sprite;
    icon->image->color = kWhite;
    icon->altText = slot.ItemInfo ? slot.ItemInfo->Name() : std::string();  // what it shows, for text mode
  }
  if (engine::Node* number = slot.node->FindChild("TextNum")) {
    const bool shown = slot.ItemInfo.has_value() && price.has_value();
    number->SetActive(shown);
    if (shown && number->label) number->label->text = std::to_string(*price);
  }
}

// Refills every slot from the manager, and has to follow each change of its lists while the window
// stays open. Bag places beyond the end of the list become empty. The status is calculated before
// the header reads it, and the selection is dropped at the end because the same index may now hold
// another piece.
void EquipWindowController::UpdateItemList() {
  Initialize();
  EquipManager& equip = EquipManager::GetInstance();
  const auto& slots = equip.ListEquip();
  const auto& bag = equip.ListItem();
  for (EquipSelect& slot : listSlot) {
    std::optional<EquipItemInfo> piece;
    if (slot.SlotType == Kind::EquipSlot) {
      piece = slots[static_cast<std::size_t>(slot.ItemIndex)];
    } else if (slot.SlotType == Kind::ItemSlot && slot.ItemIndex < static_cast<int>(bag.size())) {
      piece = bag[static_cast<std::size_t>(slot.ItemIndex)];
    }
    std::optional<int> price;
    // Only the sell window gives a price, and this is what makes ShowSlot display the number under
    // the icon.
    if (type == Type::Shop && piece && !piece->IsOrphan()) price = piece->equipData->SellPrice();
    ShowSlot(slot, piece, price);
  }
  PlayerStatus::GetInstance().CalcStatus();
  RefreshHeader();
  ClearSelection(true);
}

// ---- selection and description ----------------------------------------------------------------------

const EquipItemInfo* EquipWindowController::SelectedPiece() const {
  // The pointer leads to the slot's copy, which UpdateItemList resets. Anything needed after a
  // redraw, such as the name for a message, has to be copied before it.
  if (selected_ < 0 || selected_ >= static_cast<int>(listSlot.size())) return nullptr;
  const auto& info = listSlot[static_cast<std::size_t>(selected_)].ItemInfo;
  return info ? &*info : nullptr;
}

// The index goes to -1 first, since the description and the button texts are worked out from it.
// Outside the normal mode the secondary button stays enabled with nothing selected, because there
// it cancels the window. CloseWindow passes false, as it has no use for a new hint in a hidden
// window.
void EquipWindowController::ClearSelection(bool isResetDescription) {
  selected_ = -1;
  isCanEquipSelectItem = false;
  if (engine::Node* cursor = Find("Cursor")) cursor->SetActive(false);
  if (isResetDescription) UpdateItemDescription();
  EnableButton(false, type != Type::Normal);
  SetButtonText();
}

void EquipWindowController::ShowMessage(const std::string& message) {
  message_ = message;
  SetText("TextMessage", message);
}

EquipComparison::Place EquipWindowController::PlaceOf(EquipSelect::Type kind) {
  switch (kind) {
    case Kind::EquipSlot: return EquipComparison::Place::Equipped;
    case Kind::ItemSlot: return EquipComparison::Place::Bag;
    default: return EquipComparison::Place::Elsewhere;
  }
}

std::string EquipWindowController::ColoredName(const EquipItemInfo& piece) const {
  return piece.IsRareStar() ? Lib::GetStringWithColorTag(piece.Name(), colorRare10) : piece.Name();
}

void EquipWindowController::OnClickItem(int index) {
  if (index < 0 || index >= static_cast<int>(listSlot.size())) {
    engine::Log::Error("EquipWindowController.OnClickItem: invalid index = " + std::to_string(index));
    return;
  }
  SoundManager::PlayButtonSE();
  // While a question is open the selection must not change, because the answer is applied to the
  // selected slot after comparing it with what was asked. The click still makes its sound.
  if (questionOpen_) return;
  const EquipSelect& slot = listSlot[static_cast<std::size_t>(index)];
  // An empty place of the bag, a shop or the storage only clicks; an empty equip slot shows its hint.
  if (!slot.ItemInfo && slot.SlotType != Kind::EquipSlot) return;
  message_.clear();
  SetText("TextMessage", "");
  Select(index);
}

// Expects an index inside listSlot; OnClickItem checks it. The index may be an empty equip slot,
// in which case there is no piece and the description shows the hint.
void EquipWindowController::Select(int index) {
  EquipSelect& slot = listSlot[static_cast<std::size_t>(index)];
  selected_ = index;
  if (engine::Node* cursor = Find("Cursor")) {
    cursor->SetActive(true);
    // Positions are relative to the parent, so the cursor is moved only if it shares the slot's
    // parent. It frames the slot by 6 on each side: a slot at (100, 40) of size 64 by 64 gives a
    // cursor at (94, 34) of size 76 by 76.
    if (cursor->Parent() == slot.node->Parent()) {
      cursor->rect.position = {slot.node->rect.position.x - 6, slot.node->rect.position.y - 6};
      cursor->rect.size = {slot.node->rect.size.x + 12, slot.node->rect.size.y + 12};
    }
  }
  // Has to run before the facts are gathered: it compares the piece with what is worn and sets
  // isCanEquipSelectItem, which becomes canEquip below.
  UpdateItemDescription();

  const PlayerData& player = PlayerData::GetInstance();
  const EquipManager& equip = EquipManager::GetInstance();
  const EquipItemInfo* piece = SelectedPiece();
  Facts facts;
  facts.hasPiece = piece != nullptr;
  facts.canRemove = slot.SlotType == Kind::EquipSlot && equip.isRemoveEquip(static_cast<EquipType>(slot.ItemIndex));
  facts.canEquip = isCanEquipSelectItem;
  facts.canAfford = piece != nullptr && player.coinCount >= GetItemPrice(*piece->equipData);
  facts.isCursed = piece != nullptr && IsCursedToTheWindow(*piece, slot.SlotType);
  facts.canPowerUp = piece != nullptr && piece->IsCanPowerUp() &&
                     player.stoneCount >= GetPriceBlackSmith(piece, PriceCrystalForBlackSmith);
  facts.isInTutorial = Screen().isInTutorial && Screen().isInTutorial();
  const auto [primary, secondary] = ButtonsFor(type, slot.SlotType, facts);
  EnableButton(primary, secondary);
  SetButtonText();
}

void EquipWindowController::OnClickItemTab() {
  SoundManager::PlayButtonSE();
  if (selected_ >= 0) {
    UpdateItemDescription();
  } else {
    ClearSelection(true);
  }
}

void EquipWindowController::EnableButton(bool primary, bool secondary) {
  Lib::SetButtonEnable(Find("ButtonPrimary"), primary);
  Lib::SetButtonEnable(Find("ButtonSecondary"), secondary);
}

// The texts must match what OnClickEquip and OnClickDropButton do in the same mode. In the normal
// mode the primary button depends on the selected slot as well, taking off a worn piece and
// equipping a bag piece, so this is called after each change of selection.
void EquipWindowController::SetButtonText() {
  Str primary = Str::EWC_BUTTON_EQUIP;
  switch (type) {
    case Type::Normal: {
      const bool isEquipSlot = selected_ >= 0 && listSlot[static_cast<std::size_t>(selected_)].SlotType == Kind::EquipSlot;
      primary = isEquipSlot ? Str::EWC_BUTTON_TAKEOFF : Str::EWC_BUTTON_EQUIP;
      break;
    }
    case Type::Shop: primary = Str::EWC_BUTTON_SELL; break;
    case Type::Blacksmith: primary = Str::EWC_BUTTON_REQUEST; break;
    case Type::Buy: primary = Str::SWC_BUTTON_BUY; break;
    case Type::Store: primary = Str::EWC_BUTTON_STORE; break;
    case Type::TakeOut: primary = Str::EWC_BUTTON_TAKEOUT; break;
  }
  if (engine::Node* button = Find("ButtonPrimary")) {
    if (engine::Node* text = button->FindChild("Text"); text && text->label) text->label->text = StringData::Get(primary);
  }
  if (engine::Node* button = Find("ButtonSecondary")) {
    if (engine::Node* text = button->FindChild("Text"); text && text->label) {
      text->label->text = StringData::Get(type == Type::Normal ? Str::EWC_BUTTON_DROP : Str::EWC_BUTTON_CANCEL);
    }
  }
}

// Besides filling the texts this decides isCanEquipSelectItem, so it is more than a redraw:
// without a piece the flag becomes false, otherwise it takes the result of the comparison. For an
// unidentified piece the name and kind are shown, while weight, skill or special effect, rates and
// the values after equipping read as a question mark.
void EquipWindowController::UpdateItemDescription() {
  const EquipItemInfo* piece = SelectedPiece();
  if (engine::Node* details = Find("Details")) details->SetActive(piece != nullptr);
  if (engine::Node* hint = Find("TextHint")) hint->SetActive(piece == nullptr);
  if (piece == nullptr) {
    isCanEquipSelectItem = false;
    SetText("TextHint", StringData::Get(HintText()));
    return;
  }
  const Record& record = *piece->equipData;
  const bool unknown = piece->isUnknown;
  const EquipSelect& slot = listSlot[static_cast<std::size_t>(selected_)];
  SetText("TextName", ColoredName(*piece));
  if (engine::Node* attribute = Find("ImageAttribute"); attribute != nullptr && attribute->image) {
    attribute->SetActive(!unknown && record.Attr != 0);
    attribute->image->sprite = GetAttributeImage(record.Attr);
  }

  // Kind, hands and weight; the skill or the special effect; hit and critical rates, or the description.
  std::string kind = record.TypeName();
  if (record.IsWeapon()) kind = StringData::Format(Str::EWC_LABEL_HANDTYPE_FMT, kind, record.HandTypeName());
  SetText("TextInfo", kind + "   " + StringData::Get(Str::EWC_LABEL_WEIGHT) + " " +
                          (unknown ? kUnknown : TextFormat::Fixed(record.Weight, 1)));
  std::string skill;
  std::string rates;
  // A weapon always fills both lines. Sub weapons are not looked up in the skill data and read as
  // having no skill, as does a weapon type for which the lookup finds nothing.
  if (record.IsWeapon()) {
    const auto* weaponSkill = record.isSubWeapon()
                                  ? nullptr
                                  : SkillData::GetInstance().GetWeaponSkill(static_cast<Record::Type>(record.EquipType));
    const std::string skillText = unknown ? kUnknown
                                  : weaponSkill != nullptr ? weaponSkill->DescShort()
                                                           : StringData::Get(Str::EWC_EQUIP_SKILL_NONE);
    skill = StringData::Get(Str::PS_LBL_UNIQUE_SKILL_SHORT) + ":" + skillText;
    rates = StringData::Get(Str::EWC_LABEL_HITRATE) + " " + (unknown ? kUnknown : Percent(static_cast<float>(record.HitRate))) +
            "   " + StringData::Get(Str::EWC_LABEL_CRITICAL_RATE) + " " + StringData::Get(Str::SE_LABEL_BLOW) +
            (unknown ? kUnknown : Percent(record.Blow)) + " " + StringData::Get(Str::SE_LABEL_SLASH) +
            (unknown ? kUnknown : Percent(record.Slash)) + " " + StringData::Get(Str::SE_LABEL_STAB) +
            (unknown ? kUnknown : Percent(record.Stab));
  } else {
    if (record.SpecialFunc != 0) {
      skill = StringData::Get(Str::EWC_LABEL_SPECIAL_FUNC) + ":" + (unknown ? kUnknown : record.SpecialFuncName());
    }
    if (record.IsShield()) {
      rates = StringData::Get(Str::EWC_LABEL_PHYSICAL_BLOCK) + " " + (unknown ? kUnknown : std::to_string(piece->EvaPhy()));
    } else {
      // Armour and trinkets have no rates line: the description wraps over both lines.
      skill = skill.empty() ? record.Desc() : skill + "　" + record.Desc();
    }
  }
  SetText("TextSkill", skill);
  SetText("TextRates", rates);

  // Now and after.
  const EquipComparison::Result compare =
      EquipComparison::Compare(EquipManager::GetInstance(), *piece, PlaceOf(slot.SlotType),
                               slot.SlotType == Kind::EquipSlot ? static_cast<EquipType>(slot.ItemIndex) : EquipType::Max);
  // Select reads this right after the description is filled, to enable the equip button. A worn
  // piece was compared with its own slot given, while a bag piece passed Max.
  isCanEquipSelectItem = compare.isCanEquip;
  auto row = [&](const char* name, float now, float after, int decimals) {
    engine::Node* node = Find(name);
    if (node == nullptr) return;
    if (engine::Node* text = node->FindChild("Now"); text != nullptr && text->label) {
      text->label->text = TextFormat::Fixed(now, decimals);
    }
    if (engine::Node* text = node->FindChild("After"); text != nullptr && text->label) {
      text->label->text = unknown ? kUnknown : TextFormat::Fixed(after, decimals);
      // Compared as shown, so two evasions that read the same are not coloured.
      const float scale = decimals > 0 ? 10.0f : 1.0f;
      // With one decimal, 12.34 and 12.31 both become 123 and stay white, while 12.36 becomes 124
      // and gets the plus colour against 12.34. The scale covers no decimals or one; a row with
      // two would need a scale of 100.
      const long a = std::lround(after * scale), n = std::lround(now * scale);
      text->label->color = unknown || a == n ? kWhite : a > n ? colorPlus : colorMinus;
    }
  };
  row("RowAtk", static_cast<float>(compare.now.atk), static_cast<float>(compare.after.atk), 0);
  row("RowMag", static_cast<float>(compare.now.mag), static_cast<float>(compare.after.mag), 0);
  row("RowDef", static_cast<float>(compare.now.def), static_cast<float>(compare.after.def), 0);
  row("RowMdef", static_cast<float>(compare.now.mdef), static_cast<float>(compare.after.mdef), 0);
  row("RowEva", compare.now.evasion, compare.after.evasion, 1);

  // The weight line of the hands, and the price of this window's action.
  std::string check;
  const bool isEquipping = type == Type::Normal || type == Type::Buy || type == Type::TakeOut;
  if (isEquipping && slot.SlotType != Kind::EquipSlot && compare.hasWeightLine) {
    // One reason is shown at a time, and the weight comes before the bag place. A piece that is
    // too heavy therefore says nothing of a full bag until its weight fits.
    if (compare.excess > 0) {
      check = Lib::GetStringWithColorTag(
          StringData::Format(Str::EWC_FMT_PARAM_OVER_WEIGHT, unknown ? std::string(kUnknown) : TextFormat::Fixed(compare.excess, 1)),
          colorEquipNG);
    } else if (compare.needsBagPlace) {
      check = Lib::GetStringWithColorTag(StringData::Get(Str::EWC_ERROR_EQUIP_FULL), colorEquipNG);
    } else {
      check = Lib::GetStringWithColorTag(StringData::Get(Str::EWC_LABEL_EQUIP_OK), colorEquipOK);
    }
  }
  SetText("TextWeightCheck", check);
  std::string price;
  switch (type) {
    case Type::Shop: price = StringData::Format(Str::EWC_FMT_SELL_PRICE, record.SellPrice()); break;
    case Type::Buy: price = StringData::Format(Str::EWC_FMT_BUY_PRICE, GetItemPrice(record)); break;
    case Type::Blacksmith:
      price = piece->IsCanPowerUp()
                  ? StringData::Format(Str::EWC_FMT_STONE_PRICE, GetPriceBlackSmith(piece, PriceCrystalForBlackSmith))
                  : StringData::Get(Str::EWC_CAN_NOT_POWERUP);
      break;
    default: break;
  }
  SetText("TextPrice", price);
}

// ---- questions --------------------------------------------------------------------------------------

const EquipItemInfo* EquipWindowController::LivePiece(const EquipSelect& slot) const {
  // Reads the manager's list and not the copy in the slot, so that an action works on the piece as
  // it is now. Null means the place is empty or out of range. The pointer holds until the next
  // change of that list. A shop slot has no such list, and its own copy serves.
  const EquipManager& equip = EquipManager::GetInstance();
  switch (slot.SlotType) {
    case Kind::EquipSlot: return equip.GetEquipSlotItem(static_cast<EquipType>(slot.ItemIndex));
    case Kind::ItemSlot: return equip.GetEquipDataBySlotIndex(slot.ItemIndex);
    case Kind::StorageSlot: {
      const auto& storage = equip.ListStorage();
      return slot.ItemIndex >= 0 && slot.ItemIndex < static_cast<int>(storage.size())
                 ? &storage[static_cast<std::size_t>(slot.ItemIndex)]
                 : nullptr;
    }
    case Kind::ShopItemSlot: return slot.ItemInfo ? &*slot.ItemInfo : nullptr;
  }
  return nullptr;
}

// Records what the question is about by value: kind of slot, index and saved form. A pointer would
// not do, since the lists may change before the answer comes.
EquipWindowController::Asked EquipWindowController::AskedNow() const {
  Asked asked;
  if (selected_ < 0) return asked;
  const EquipSelect& slot = listSlot[static_cast<std::size_t>(selected_)];
  asked.kind = slot.SlotType;
  asked.index = slot.ItemIndex;
  if (slot.ItemInfo) asked.savedForm = slot.ItemInfo->SavedForm();
  return asked;
}

// Gives the slot only if the window is open, the same place is selected and the manager's piece
// there has the same saved form. Comparing the index alone would accept another piece that has
// moved up into the place. Two pieces with equal saved forms count as the same, which does no harm
// as they are interchangeable.
EquipWindowController::EquipSelect* EquipWindowController::StillSelected(const Asked& asked) {
  if (!IsOpen() || selected_ < 0 || asked.index < 0) return nullptr;
  EquipSelect& slot = listSlot[static_cast<std::size_t>(selected_)];
  if (slot.SlotType != asked.kind || slot.ItemIndex != asked.index) return nullptr;
  const EquipItemInfo* live = LivePiece(slot);
  if (live == nullptr || live->SavedForm() != asked.savedForm) return nullptr;
  return &slot;
}

void EquipWindowController::Ask(const std::string& question, std::function<void(EquipSelect& slot)> onYes,
                                std::function<void()> onNo, Str yes, Str no) {
  // Taken before the dialog is shown, so it describes the piece the question names.
  const Asked asked = AskedNow();
  questionOpen_ = true;
  DialogYesNo::Show(0, nullptr, question, StringData::Get(yes), StringData::Get(no),
                    [this, asked, onYes = std::move(onYes), onNo = std::move(onNo)](int, DialogYesNo::Result result) {
                      // Cleared before the answer is acted on, so that the action can ask a
                      // further question and clicks work again whichever way the dialog ends. Yes
                      // on a piece that has moved changes nothing and only refreshes the lists; an
                      // answer other than yes runs onNo if there is one.
                      questionOpen_ = false;
                      EquipSelect* slot = StillSelected(asked);
                      if (result == DialogYesNo::Result::ButtonYes && slot != nullptr) {
                        onYes(*slot);
                      } else if (result == DialogYesNo::Result::ButtonYes) {
                        engine::Log::Error("EquipWindowController: the piece asked about has moved; nothing done");
                        if (IsOpen()) UpdateItemList();
                      } else if (onNo) {
                        onNo();
                      }
                    });
}

// ---- the primary button -----------------------------------------------------------------------------

void EquipWindowController::OnClickEquip() {
  SoundManager::PlayButtonSE();
  if (questionOpen_ || selected_ < 0) return;
  EquipSelect& slot = listSlot[static_cast<std::size_t>(selected_)];
  const EquipItemInfo* piece = SelectedPiece();
  if (piece == nullptr) return;
  // Copied now because taking off a piece redraws the slots, which resets the copy that piece
  // points to, and the message afterwards still needs the name.
  const std::string name = piece->Name();
  switch (type) {
    case Type::Normal:
      if (slot.SlotType == Kind::ItemSlot) {
        OnClickEquipItem(Str::EWC_FMT_EQUIP_ITEM, name, slot.ItemIndex);
      } else if (slot.SlotType == Kind::EquipSlot) {
        EquipManager& equip = EquipManager::GetInstance();
        const auto equipSlot = static_cast<EquipType>(slot.ItemIndex);
        if (piece->IsCursed()) {
          equip.ShowDialogCursedItem();
          return;
        }
        // The arguments ask for the piece to go into the bag and for no forced removal. An empty
        // result means that nothing was taken off, and it is reported as a full bag, the curse
        // having been dealt with above.
        if (!equip.RemoveEquipSlotItem(equipSlot, true, false)) {
          ShowMessage(StringData::Get(Str::EWC_ERROR_EQUIP_FULL));
          return;
        }
        if (equipSlot == EquipType::Weapon) ChangeWeapon();
        OnClickEquipAfter(Str::EWC_FMT_TAKEOFF_ITEM, name);
      }
      return;
    case Type::Shop: {
      const int price = piece->equipData->SellPrice();
      Ask(StringData::Format(Str::SW_DIALOG_SELL, name, StringData::Get(Str::QWC_COIN), price),
          [this](EquipSelect& asked) { SellItem(asked); });
      return;
    }
    case Type::Blacksmith: {
      const int price = GetPriceBlackSmith(piece, PriceCrystalForBlackSmith);
      // The quoted price is handed on, so the player pays exactly what the question said.
      Ask(StringData::Format(Str::EWC_BLACKSMITH_FMT_DIALOG, name, price),
          [this, price](EquipSelect& asked) { PowerUpItem(asked, price); });
      return;
    }
    case Type::Store:
      StoreItem(slot);
      return;
    case Type::Buy:
    case Type::TakeOut:
      OnClickPrimaryExtra();
      return;
  }
}

void EquipWindowController::OnClickEquipItem(Str format, const std::string&, int index) {
  EquipManager& equip = EquipManager::GetInstance();
  // Used both directly and as the answer to the weight question. It takes its index from the slot
  // it receives, which Ask has checked again in the second case.
  auto equipIt = [this, format](EquipSelect& slot) {
    EquipManager& manager = EquipManager::GetInstance();
    const EquipItemInfo* piece = manager.GetEquipDataBySlotIndex(slot.ItemIndex);
    if (piece == nullptr) return;
    // EquipItem changes the lists, after which piece is no longer valid, so a copy supplies the
    // name. The copy is marked as identified because a worn piece is, and the message should name
    // it that way.
    EquipItemInfo identified = *piece;
    identified.isUnknown = false;
    const std::string weaponBefore =
        manager.GetEquipSlotItem(EquipType::Weapon) ? manager.GetEquipSlotItem(EquipType::Weapon)->SavedForm() : "";
    if (!manager.EquipItem(slot.ItemIndex, EquipType::Max)) {
      // A cursed piece in the way says so itself; otherwise a hand's piece had no bag place to go to.
      if (manager.GetCountEmptySlot() == 0) ShowMessage(StringData::Get(Str::EWC_ERROR_EQUIP_FULL));
      return;
    }
    const std::string weaponAfter =
        manager.GetEquipSlotItem(EquipType::Weapon) ? manager.GetEquipSlotItem(EquipType::Weapon)->SavedForm() : "";
    // Compares the weapon before and after instead of looking at the kind of the new piece, since
    // equipping something for the other hand can also push the weapon out. An empty weapon slot
    // counts as an empty text, so a change to or from bare hands is noticed too.
    if (weaponAfter != weaponBefore) ChangeWeapon();
    OnClickEquipAfter(format, identified.Name());
  };
  // Exceeding the total allowable weight is only a matter for a question, and the player may go
  // on. The strength rule for the hands is separate: EquipItem enforces it and refuses.
  if (equip.IsOverEquipItemWeight(index, EquipType::Max)) {
    const EquipItemInfo* piece = equip.GetEquipDataBySlotIndex(index);
    Ask(StringData::Format(Str::EWC_FMT_EQUIP_ITEM_WEIGHT_OVER, piece != nullptr ? piece->Name() : ""), equipIt);
    return;
  }
  equipIt(listSlot[static_cast<std::size_t>(selected_)]);
}

// The common end of equipping and taking off. The status and the saved data are brought up to date
// before the redraw, and the step that may close the window in battle comes last, so nothing here
// works on a closed window.
void EquipWindowController::OnClickEquipAfter(Str format, const std::string& name) {
  PlayerStatus::GetInstance().ChangeParamByEquip();
  EquipManager::GetInstance().Save(true);
  UpdateItemList();
  ShowMessage(StringData::Format(format, name));
  AfterChangeInBattle();
}

void EquipWindowController::SellItem(EquipSelect& slot) {
  const EquipItemInfo* piece = LivePiece(slot);
  if (piece == nullptr) return;
  PlayerData& player = PlayerData::GetInstance();
  // The gold reaches the store before the removal writes the file, so the file has both or neither.
  player.AddGold(piece->equipData->SellPrice());
  player.Save(false);
  // Ends the use of piece, which points into the list being changed; its price had to be read
  // before this.
  RemovePiece(slot);
  ShowMessage(StringData::Get(Str::WS_MSG_THANKS));
}

void EquipWindowController::PowerUpItem(EquipSelect& slot, int price) {
  EquipManager& equip = EquipManager::GetInstance();
  EquipItemInfo* piece = slot.SlotType == Kind::EquipSlot ? equip.GetEquipSlotItem(static_cast<EquipType>(slot.ItemIndex))
                                                          : equip.GetEquipDataBySlotIndex(slot.ItemIndex);
  PlayerData& player = PlayerData::GetInstance();
  if (piece == nullptr) return;
  // Piece and stones are tested again although the button was enabled by the same rules, because
  // time passes while the question is open. Exactly enough is enough: at a price of 15, 15 stones
  // pass and 14 give the message.
  if (!piece->IsCanPowerUp()) {
    ShowMessage(StringData::Get(Str::EWC_CAN_NOT_POWERUP));
    return;
  }
  if (player.stoneCount < price) {
    ShowMessage(StringData::Get(Str::ERROR_NOT_ENOUGH_STONE));
    return;
  }
  const std::string nameBefore = piece->Name();
  // Raises the manager's own piece in place. The old name is copied just before and the new plus
  // value read just after, so the result can state both.
  piece->PowerUp();
  const int plus = piece->plusAtk;
  // Has to come before MinusStone: this puts the raised piece into the store without a flush, and
  // the write that follows carries the piece and the payment together.
  equip.Save(false);
  player.MinusStone(price);  // saves the player and writes the file with the raised piece
  CloseWindow();
  const std::string result = StringData::Format(Str::EWC_BLACKSMITH_FMT_RESULT, nameBefore, plus);
  if (Screen().setMessage) {
    Screen().setMessage(StringData::Get(Str::EWC_BLACKSMITH_POWERUP) + "\n" +
                        Lib::GetStringWithColorTag(result, colorBlackSmith));
  }
  SoundManager::GetInstance().PlaySE(SoundManager::SE::BlackSmith);
  PlayerStatus::GetInstance().UpdateStatus();
  if (Screen().startDelayAndReturnScenario) Screen().startDelayAndReturnScenario(intervalReturnScenario);
}

void EquipWindowController::StoreItem(EquipSelect& slot) {
  EquipManager& equip = EquipManager::GetInstance();
  const EquipItemInfo* piece = LivePiece(slot);
  if (piece == nullptr) return;
  if (!equip.IsCanStoreItem()) {
    SoundManager::GetInstance().PlaySE(SoundManager::SE::AttackMiss);
    DialogOk::Show(0, nullptr, Str::EWC_ERROR_STORAGE_FULL, DialogOk::Callback{});
    return;
  }
  // Copied before the move, since moving the piece changes the list that piece points into.
  const std::string name = piece->Name();
  // Both calls move and save in one step, so no save follows here. If nothing moved, the slots are
  // left as they are.
  const bool moved = slot.SlotType == Kind::EquipSlot ? equip.AddStoreFromSlot(static_cast<EquipType>(slot.ItemIndex))
                                                      : equip.AddStoreFromBag(slot.ItemIndex);
  if (!moved) return;
  SoundManager::GetInstance().PlaySE(SoundManager::SE::Equipping);
  if (slot.SlotType == Kind::EquipSlot && static_cast<EquipType>(slot.ItemIndex) == EquipType::Weapon) ChangeWeapon();
  PlayerStatus::GetInstance().ChangeParamByEquip();
  UpdateItemList();
  ShowMessage(StringData::Format(Str::EWC_FMT_STORAGE_STORE, name));
}

// ---- the secondary button ---------------------------------------------------------------------------

void EquipWindowController::OnClickDropButton() {
  SoundManager::PlayButtonSE();
  if (questionOpen_) return;
  switch (type) {
    case Type::Normal: {
      const EquipItemInfo* piece = SelectedPiece();
      if (piece == nullptr) return;
      const Kind kind = listSlot[static_cast<std::size_t>(selected_)].SlotType;
      // An unidentified bag piece does not count as cursed here, so it gets the ordinary question.
      // Refusing it would tell the player about the curse.
      if (IsCursedToTheWindow(*piece, kind)) {
        EquipManager::GetInstance().ShowDialogCursedItem();
        return;
      }
      Ask(StringData::Get(Str::WS_MSG_DROP_CONFIRM), [this](EquipSelect& slot) { DropItem(slot); },
          [this] {
            // The selection may have gone while the question was open, and then there is no
            // description to bring back.
            if (selected_ >= 0) UpdateItemDescription();
          });
      return;
    }
    default:
      CloseAndReturn();
      return;
  }
}

// The shared removal for selling and dropping. A worn piece is removed by force and without going
// to the bag, or it would be sold and kept at once. The redraw at the end resets the slot's copy,
// so callers take the name or price beforehand; the slot itself stays valid.
void EquipWindowController::RemovePiece(EquipSelect& slot) {
  EquipManager& equip = EquipManager::GetInstance();
  if (slot.SlotType == Kind::EquipSlot) {
    const auto equipSlot = static_cast<EquipType>(slot.ItemIndex);
    equip.RemoveEquipSlotItem(equipSlot, false, true);
    if (equipSlot == EquipType::Weapon) ChangeWeapon();
  } else {
    equip.DropItem(slot.ItemIndex);
  }
  PlayerStatus::GetInstance().ChangeParamByEquip();
  UpdateItemList();
}

void EquipWindowController::DropItem(EquipSelect& slot) {
  const EquipItemInfo* piece = LivePiece(slot);
  if (piece == nullptr) return;
  const std::string name = piece->Name();
  RemovePiece(slot);
  ShowMessage(StringData::Format(Str::EWC_FMT_DROP_ITEM, name));
  AfterChangeInBattle();
}

// ---- closing and the battle -------------------------------------------------------------------------

void EquipWindowController::CloseWindow() {
  // Hides the node first and puts the mode back to normal last. Since the mode is lost here,
  // callers that depend on it must read it beforehand.
  GetNode().SetActive(false);
  ClearSelection(false);
  ShowMessage("");
  SetMode(Type::Normal);
}

void EquipWindowController::CloseAndReturn() {
  // Read before CloseWindow resets the mode. Afterwards the type would be normal, and leaving the
  // storage would give true instead of false.
  const bool isBackPlace = type != Type::Store && type != Type::TakeOut;
  CloseWindow();
  ReturnScenario(isBackPlace);
}

void EquipWindowController::ReturnScenario(bool isBackPlace) {
  if (Screen().returnScenario) Screen().returnScenario(isBackPlace);
}

// Resets the heat gauge for a change of weapon, and only during a battle. Outside one, or with
// either hook unset, nothing happens, so callers need not check where they are.
void EquipWindowController::ChangeWeapon() {
  if (Screen().isInBattle && Screen().isInBattle() && Screen().resetHeatGauge) Screen().resetHeatGauge();
}

// Changing equipment in battle ends the visit to the window, so callers make this their last step,
// after saving, redrawing and setting the message.
void EquipWindowController::AfterChangeInBattle() {
  if (Screen().isInBattle && Screen().isInBattle() && Screen().closeWindowInBattle) Screen().closeWindowInBattle();
}
