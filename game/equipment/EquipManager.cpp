/*
 * Holds the pieces the player carries, wears and stores, and writes them to the prefs as text. The
 * first GetInstance call loads the three lists, and the operations then edit them and save.
 * Equipping is planned on copies, which EquipItem takes over only when the whole plan works out,
 * so a refusal leaves nothing half moved. A preview piece may stand in a slot for a while, with
 * the slot's own piece kept aside until it is restored. Drop rolls leave their piece in
 * equipItemInfo, from where GetItem puts it into the bag.
 */
#include "game/equipment/EquipManager.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/Probability.h"
#include "game/core/SettingData.h"
#include "game/core/TextFormat.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/EquipData.h"

namespace {

using EquipType = EquipManager::EquipType;
using Status = EquipItemInfo::StatusType;

// Built at the first call, so use during start-up does not depend on the order in which globals
// are set up.
std::unique_ptr<EquipManager>& Instance() {
  static std::unique_ptr<EquipManager> instance;
  return instance;
}

// Load and Save both build their keys here; if they differed, a saved list would not be found
// again.
std::string Key(std::string_view key) { return SettingData::GetKey(key); }

// Empty pieces are kept so that later fields hold their positions: "5::1" gives "5", "" and "1",
// and an empty text gives one empty piece. The views point into the text, which has to outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

// The empty text counts as blank too.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// One saved piece: none for an empty place ("0:..."), an orphan for anything that cannot be used.
EquipManager::Slot ReadPiece(std::string_view text, std::string_view what) {
  const auto fields = Split(text, ':');
  // Fields left out at the end stay 0, so "12" alone is record 12 with no plus, identified and
  // normal. More than four fields make the piece unreadable.
  std::array<int, 4> values{};
  bool readable = fields.size() <= values.size();
  for (std::size_t i = 0; readable && i < fields.size(); ++i) {
    if (IsBlank(fields[i])) continue;  // a blank field reads as 0
    const auto value = Lib::TryStringToInt(fields[i]);
    if (!value) readable = false;
    else values[i] = *value;
  }
  if (!readable) {
    engine::Log::Error("EquipLoad: " + std::string(what) + " piece \"" + std::string(text) +
                       "\" does not read; kept as saved");
    // No id could be read, so -1 stands in for it. The orphan carries the whole text, and the next
    // save writes it back instead of losing the piece.
    return EquipItemInfo::Orphan(text, -1);
  }
  const int id = values[0];
  // This is an empty place and not an error; the slot list needs it to keep the later slots in
  // position.
  if (id == 0) return std::nullopt;
  const EquipManager::Record* record = EquipData::GetInstance().GetItemData(id);
  if (record == nullptr) {
    engine::Log::Error("EquipLoad: " + std::string(what) + " piece \"" + std::string(text) +
                       "\" names no equipment; kept as saved");
    return EquipItemInfo::Orphan(text, id);
  }
  Status status = Status::Normal;
  // The range is checked before the cast. A bad quality costs the piece only its quality, not its
  // plus or its place.
  if (values[3] >= 0 && values[3] <= static_cast<int>(Status::Broken)) {
    status = static_cast<Status>(values[3]);
  } else {
    engine::Log::Error("EquipLoad: " + std::string(what) + " piece \"" + std::string(text) +
                       "\" has no quality " + std::to_string(values[3]) + "; read as normal");
  }
  // Only 1 means unidentified; another number reads as identified.
  return EquipItemInfo(*record, values[1], values[2] == 1, status);
}

// The pieces of a bag or storage text; an empty place there holds nothing and is left out.
std::vector<EquipItemInfo> ReadPieces(std::string_view text, std::string_view what) {
  std::vector<EquipItemInfo> pieces;
  // An orphan is a filled entry here, so it is kept and still takes up a place in the bag or
  // storage.
  for (auto& slot : EquipManager::SetEquipItemInfoListByString(text, what)) {
    if (slot) pieces.push_back(std::move(*slot));
  }
  return pieces;
}

// An accessory goes to the first free slot in this order.
constexpr std::array<EquipType, 3> kAccessorySlots = {EquipType::Accessory1, EquipType::Accessory2,
                                                      EquipType::Accessory3};

}  // namespace

// Kept outside the instance, so the callbacks survive ResetInstance. One may be unset, so test it
// before calling.
EquipManager::Notices& EquipManager::Presentation() {
  static Notices notices;
  return notices;
}

// The new object is stored before Load runs, so a call to GetInstance from within the loading
// would find it and not start a second one.
EquipManager& EquipManager::GetInstance() {
  auto& slot = Instance();
  if (!slot) {
    slot.reset(new EquipManager());
    slot->Load();
  }
  return *slot;
}

bool EquipManager::HasInstance() { return Instance() != nullptr; }
// Nothing is saved here, and references taken from GetInstance are dead afterwards. The next
// GetInstance loads again from the prefs.
void EquipManager::ResetInstance() { Instance().reset(); }

// ---- persistence ------------------------------------------------------------------------------------

std::vector<EquipManager::Slot> EquipManager::SetEquipItemInfoListByString(std::string_view text,
                                                                          std::string_view what) {
  std::vector<Slot> list;
  for (const auto piece : Split(text, ',')) {
    // A blank piece takes no position: in "5,,7" the 7 becomes the second entry. An empty slot
    // therefore has to be written out as a piece with id 0.
    if (IsBlank(piece)) continue;
    list.push_back(ReadPiece(piece, what));
  }
  return list;
}

// Empty slots are written as EmptySavedForm, because on reading the position alone says which slot
// a piece belongs to.
std::string EquipManager::GetStringEquipItemInfoList(const std::vector<Slot>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    text += list[i] ? list[i]->SavedForm() : EquipItemInfo::EmptySavedForm;
  }
  return text;
}

// The bag and storage have no empty places, so an empty list gives an empty text, which reads back
// as no pieces.
std::string EquipManager::GetStringEquipItemInfoList(const std::vector<EquipItemInfo>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    text += list[i].SavedForm();
  }
  return text;
}

void EquipManager::Load() {
  // The bag and storage fall back to an empty text, the slots to the new game's outfit. An orphan
  // copies its text, so no piece keeps a view into what was read here.
  listItem = ReadPieces(PrefsStore::GetString(Key(KeyDataList), ""), "bag");
  listStorage = ReadPieces(PrefsStore::GetString(Key(KeyStorageList), ""), "storage");
  const auto slots = SetEquipItemInfoListByString(PrefsStore::GetString(Key(KeyEquipList), DefaultEquipItems), "slot");
  if (slots.size() > listEquip.size()) {
    engine::Log::Error("EquipLoad: the slot list has " + std::to_string(slots.size()) +
                       " places; the first ten are used");
  }
  // Slots beyond the end of a short list are emptied, so nothing from before the load stays worn.
  for (std::size_t i = 0; i < listEquip.size(); ++i) listEquip[i] = i < slots.size() ? slots[i] : std::nullopt;
  // A drawn piece and a preview belong to the state before the load. The preview is forgotten and
  // not restored, since its slot has just been overwritten.
  equipItemInfo.reset();
  ReplaceTempInit();
}

void EquipManager::Save(bool isFlush) {
  // A preview piece is never saved: the slot's own piece is.
  auto slots = listEquip;
  // The kept piece may itself be empty, and then the slot is saved as empty. That is why the flag
  // decides here and not the piece.
  if (hasTemp_ && InSlots(oldEquipType)) slots[Index(oldEquipType)] = oldEquipItemInfo;
  PrefsStore::SetString(Key(KeyDataList), GetStringEquipItemInfoList(listItem));
  PrefsStore::SetString(Key(KeyEquipList), GetStringEquipItemInfoList(std::vector<Slot>(slots.begin(), slots.end())));
  PrefsStore::SetString(Key(KeyStorageList), GetStringEquipItemInfoList(listStorage));
  // Without a flush the texts are only set, and PrefsStore::Save is left to a later call.
  if (isFlush) {
    PrefsStore::Save();
    engine::Log::Info("EquipLoad.Save: isFlush = True");
  }
}

// ---- bag --------------------------------------------------------------------------------------------

bool EquipManager::AddItem(const EquipItemInfo& piece) {
  // A full bag is left as it was, and false tells the caller that the piece was not taken.
  if (!IsCanAddItem()) return false;
  listItem.push_back(piece);
  Save(true);
  return true;
}

void EquipManager::DropItem(int index) {
  if (!InBag(index)) {
    engine::Log::Error("DropItem: invalid index = " + std::to_string(index));
    return;
  }
  // The entries behind it move up by one, so indexes and pointers into the bag taken earlier no
  // longer hold.
  listItem.erase(listItem.begin() + index);
  Save(true);
}

void EquipManager::ReplaceItem(int index, const std::optional<EquipItemInfo>& piece) {
  if (!InBag(index)) {
    engine::Log::Error("ReplaceItem: invalid index = " + std::to_string(index));
    return;
  }
  if (piece) {
    listItem[static_cast<std::size_t>(index)] = *piece;
  } else {
    // The bag keeps no gaps, so replacing with nothing removes the entry.
    listItem.erase(listItem.begin() + index);
  }
  Save(true);
}

EquipItemInfo* EquipManager::GetEquipDataBySlotIndex(int index) {
  // An orphan reads as no piece, so callers can use equipData of a returned piece without a null
  // check. The pointer holds only until the bag changes.
  if (!InBag(index) || listItem[static_cast<std::size_t>(index)].IsOrphan()) return nullptr;
  return &listItem[static_cast<std::size_t>(index)];
}

const EquipItemInfo* EquipManager::GetEquipDataBySlotIndex(int index) const {
  // The shared lookup changes nothing, and its result goes back as const.
  return const_cast<EquipManager*>(this)->GetEquipDataBySlotIndex(index);
}

// False means either that no piece is held or that the bag is full.
bool EquipManager::GetItem() { return equipItemInfo && AddItem(*equipItemInfo); }

bool EquipManager::AddRewardItem(int id) {
  const Record* record = EquipData::GetInstance().GetItemData(id);
  if (record == nullptr) {
    engine::Log::Error("AddRewardItem: invalid equipId = " + std::to_string(id));
    return false;
  }
  // A reward gets no quality roll: it comes identified, normal and without a plus.
  return AddItem(EquipItemInfo(*record, 0, false, Status::Normal));
}

// Counts the bag alone; worn and stored pieces of the same id are not included.
int EquipManager::GetCountEquipItem(int id) const {
  return static_cast<int>(std::count_if(listItem.begin(), listItem.end(),
                                        [id](const EquipItemInfo& p) { return !p.IsOrphan() && p.equipId == id; }));
}

void EquipManager::RemoveEquipItemCount(int id, int count) {
  // Takes the first matches in bag order, whatever their plus or quality. Asking for 5 when 3 are
  // there removes the 3, and no error is given.
  for (auto it = listItem.begin(); it != listItem.end() && count > 0;) {
    if (!it->IsOrphan() && it->equipId == id) {
      // erase returns the entry that moved into this place, so the iterator must not be advanced
      // as well.
      it = listItem.erase(it);
      --count;
    } else {
      ++it;
    }
  }
  Save(false);
}

int EquipManager::GetCountUnknownItem() const {
  return static_cast<int>(std::count_if(listItem.begin(), listItem.end(),
                                        [](const EquipItemInfo& p) { return !p.IsOrphan() && p.isUnknown; }));
}

void EquipManager::IdentifyAllItem() {
  // Only the bag is walked; a piece put on through EquipItem is identified at that moment.
  for (auto& piece : listItem) piece.isUnknown = false;
  Save(true);
}

int EquipManager::GetCountCursedItem() const {
  // The same test as in ReleaseCurseAllItem, so this is the number of pieces that call would free.
  // An unidentified cursed piece is left out of both.
  auto cursed = [](const EquipItemInfo& p) { return !p.IsOrphan() && !p.isUnknown && p.IsCursed(); };
  int count = static_cast<int>(std::count_if(listItem.begin(), listItem.end(), cursed));
  for (const auto& slot : listEquip) count += slot && cursed(*slot) ? 1 : 0;
  return count;
}

void EquipManager::ReleaseCurseAllItem() {
  auto release = [](EquipItemInfo& p) {
    // Normal quality also gives the numbers back: a table attack of 20 counts 10 while cursed and
    // 20 afterwards.
    if (!p.IsOrphan() && !p.isUnknown && p.IsCursed()) p.Status = Status::Normal;
  };
  for (auto& piece : listItem) release(piece);
  for (auto& slot : listEquip) {
    if (slot) release(*slot);
  }
  Save(true);
}

// ---- storage ----------------------------------------------------------------------------------------

int EquipManager::StorageCapacity() const {
  // A negative page count is treated as no pages.
  return std::max(0, PlayerData::GetInstance().storagePageNum) * StoragePageSize;
}

bool EquipManager::IsCanStoreItem() const { return static_cast<int>(listStorage.size()) < StorageCapacity(); }

bool EquipManager::AddStore(const EquipItemInfo& piece) {
  if (!IsCanStoreItem()) {
    engine::Log::Error("AddStore: Storage is full!");
    return false;
  }
  // The piece is copied, so a caller that is moving one has to take away its own.
  listStorage.push_back(piece);
  Save(true);
  return true;
}

bool EquipManager::RemoveFromStorage(int index) {
  if (index < 0 || index >= static_cast<int>(listStorage.size())) {
    engine::Log::Error("RemoveFromStorage: invalid index = " + std::to_string(index));
    return false;
  }
  // Room in the bag is checked before the storage is touched, so a refusal leaves the piece
  // stored.
  if (!IsCanAddItem()) return false;
  // Copied before the erase, which would otherwise destroy the only one.
  listItem.push_back(listStorage[static_cast<std::size_t>(index)]);
  listStorage.erase(listStorage.begin() + index);
  Save(true);
  return true;
}

bool EquipManager::AddStoreFromBag(int index) {
  // The lookup passes over orphans, so an orphan cannot be moved from the bag this way.
  const EquipItemInfo* piece = GetEquipDataBySlotIndex(index);
  if (piece == nullptr) {
    engine::Log::Error("AddStoreFromBag: no piece at " + std::to_string(index));
    return false;
  }
  if (!IsCanStoreItem()) {
    engine::Log::Error("AddStore: Storage is full!");
    return false;
  }
  // piece points into the bag, so it has to be copied before its entry is erased.
  listStorage.push_back(*piece);
  listItem.erase(listItem.begin() + index);
  Save(true);
  return true;
}

bool EquipManager::AddStoreFromSlot(EquipType slot) {
  const EquipItemInfo* piece = GetEquipSlotItem(slot);
  if (piece == nullptr) {
    engine::Log::Error("AddStoreFromSlot: no piece in slot " + std::to_string(Index(slot)));
    return false;
  }
  if (!IsCanStoreItem()) {
    engine::Log::Error("AddStore: Storage is full!");
    return false;
  }
  // piece points into the slot, so the copy comes before the reset.
  listStorage.push_back(*piece);
  listEquip[static_cast<std::size_t>(Index(slot))].reset();
  Save(true);
  return true;
}

// ---- slots ------------------------------------------------------------------------------------------

bool EquipManager::IsAccesory(EquipType slot) {
  return slot == EquipType::Accessory1 || slot == EquipType::Accessory2 || slot == EquipType::Accessory3;
}

EquipItemInfo* EquipManager::GetEquipSlotItem(EquipType slot) {
  if (!InSlots(slot)) return nullptr;
  auto& content = listEquip[static_cast<std::size_t>(Index(slot))];
  // An orphan stays in listEquip to be saved again but reads as an empty slot here, so it adds
  // nothing to the totals.
  return content && !content->IsOrphan() ? &*content : nullptr;
}

const EquipItemInfo* EquipManager::GetEquipSlotItem(EquipType slot) const {
  return const_cast<EquipManager*>(this)->GetEquipSlotItem(slot);
}

const EquipManager::Record* EquipManager::GetEquipDataSlotItem(EquipType slot) const {
  const EquipItemInfo* piece = GetEquipSlotItem(slot);
  return piece != nullptr ? piece->equipData : nullptr;
}

void EquipManager::SetEquipSlotItem(EquipType slot, const std::optional<EquipItemInfo>& piece) {
  // Sets the slot without saving and without regard to what was in it; a slot outside the range is
  // ignored.
  if (InSlots(slot)) listEquip[static_cast<std::size_t>(Index(slot))] = piece;
}

std::optional<EquipItemInfo> EquipManager::RemoveEquipSlotItem(EquipType slot, bool isAdd, bool isForceRemove) {
  RestoreTempEquipItem();  // the slot's own piece leaves, never a preview
  // Force skips this test only: an empty slot, or a full bag when the piece should go there, still
  // stops the removal.
  if (!isForceRemove && !isRemoveEquip(slot)) return std::nullopt;
  const EquipItemInfo* piece = GetEquipSlotItem(slot);
  if (piece == nullptr) return std::nullopt;
  // Taking a piece into a full bag would lose it: it stays where it is.
  if (isAdd && !IsCanAddItem()) return std::nullopt;
  // Copied out first, since piece points into the slot that is reset next.
  std::optional<EquipItemInfo> removed = *piece;
  listEquip[static_cast<std::size_t>(Index(slot))].reset();
  if (isAdd) listItem.push_back(*removed);
  Save(true);
  return removed;
}

// Max covers two cases, an id without a usable slot and an accessory with no accessory slot free.
// Both are logged as an invalid id, so callers that care have to look at the record themselves.
EquipType EquipManager::GetEquipTypeByEquipItem(int id) const {
  const Record* record = EquipData::GetInstance().GetItemData(id);
  if (record != nullptr) {
    using T = Record::Type;
    switch (static_cast<T>(record->EquipType)) {
      case T::Accessory:
        for (const EquipType slot : kAccessorySlots) {
          if (isEmptyEquipSlot(slot)) return slot;
        }
        break;
      case T::Shield: return EquipType::Shield;
      case T::Helm: return EquipType::Helm;
      case T::Armor: return EquipType::Armor;
      case T::Gloves: return EquipType::Gloves;
      case T::Shoes: return EquipType::Shoes;
      case T::Mantle: return EquipType::Mantle;
      default:
        // The shield hand is tried first, so a record that passes both tests goes there.
        if (record->IsShieldSlotItem()) return EquipType::Shield;
        if (record->IsWeaponSlotItem()) return EquipType::Weapon;
        break;
    }
  }
  engine::Log::Error("GetEquipTypeByEquipItem: invalid equipId = " + std::to_string(id));
  return EquipType::Max;
}

int EquipManager::PlayerStr() const { return PlayerData::GetInstance().PlayerStr(); }

bool EquipManager::IsHaveTwoHandWeapon() const {
  const Record* weapon = GetEquipDataSlotItem(EquipType::Weapon);
  return weapon != nullptr && weapon->isTwoHandWeapon();
}

// Both hands count together: a weapon of 20 beside a shield of 15 needs STR 35, and exactly 35 is
// enough.
bool EquipManager::IsCanEquipWeaponWithWeaponSlot(const EquipItemInfo& piece) const {
  return piece.equipData != nullptr && piece.equipData->IsWeaponSlotItem() &&
         piece.Weight() + GetShieldSlotWeight() <= static_cast<float>(PlayerStr());
}

// The mirrored check for the off hand: the piece's weight is added to that of the weapon already
// held.
bool EquipManager::IsCanEquipWeaponWithShieldSlot(const EquipItemInfo& piece) const {
  return piece.equipData != nullptr && piece.equipData->isSubWeapon() &&
         piece.Weight() + GetWeaponSlotWeight() <= static_cast<float>(PlayerStr());
}

// The off hand's weight is left out, because that hand is to be emptied for the piece.
bool EquipManager::IsCanEquipWithTwoHand(const EquipItemInfo& piece) const {
  return piece.equipData != nullptr && piece.equipData->IsWeaponSlotItem() &&
         piece.Weight() <= static_cast<float>(PlayerStr());
}

EquipManager::EquipPlan EquipManager::PlanEquipItem(int index, EquipType equipSlotType) const {
  // Works in three steps: find the slot the piece belongs to, settle on the slot actually used,
  // then place the piece by the rules of that slot. The two early returns below hand back
  // unchanged copies with the outcome a new EquipPlan starts with.
  EquipPlan plan;
  plan.slots = listEquip;
  plan.bag = listItem;
  const EquipItemInfo* found = GetEquipDataBySlotIndex(index);
  if (found == nullptr) return plan;
  const EquipItemInfo p = *found;
  // With all three accessory slots filled this is Max, and the plan ends here even if the caller
  // named one of them.
  const EquipType target = GetEquipTypeByEquipItem(p.equipId);
  if (target == EquipType::Max) return plan;

  auto& slots = plan.slots;
  auto& bag = plan.bag;
  auto at = [&slots](EquipType slot) -> Slot& { return slots[static_cast<std::size_t>(Index(slot))]; };
  // A usable piece in the slot (an orphan reads as empty and simply changes places with the new piece).
  auto piece = [&at](EquipType slot) -> const EquipItemInfo* {
    const Slot& content = at(slot);
    return content && !content->IsOrphan() ? &*content : nullptr;
  };
  // An orphan never counts as cursed, since piece() hides it.
  auto cursed = [&piece](EquipType slot) { return piece(slot) != nullptr && piece(slot)->IsCursed(); };
  // The bag entry of the new piece takes what its slot held, or goes when the slot held nothing.
  auto swapIntoBag = [&bag, index](const Slot& old) {
    if (old) bag[static_cast<std::size_t>(index)] = *old;
    else bag.erase(bag.begin() + index);
  };
  const int maxItems = maxItemCount;
  // A piece pushed out of its hand goes to the bag; without a place there the whole equip is refused.
  auto pushOut = [&](EquipType slot) {
    // This has to run after swapIntoBag, so that an entry freed by the new piece counts as room.
    // With a limit of 10 and 10 pieces held, an empty target slot leaves 9 and the pushed piece
    // fits; a filled one leaves 10 and the equip is refused.
    if (static_cast<int>(bag.size()) >= maxItems) return false;
    bag.push_back(*at(slot));
    at(slot).reset();
    return true;
  };
  auto refused = [](EquipPlan::Outcome outcome) {
    // A fresh plan goes back, so the half-changed copies never reach the caller.
    EquipPlan out;
    out.outcome = outcome;
    return out;
  };

  EquipType slot = target;
  // The caller's wish counts only where the kind of piece allows it. A weapon can be asked into
  // the shield hand and an accessory into a certain accessory slot; any other wish is ignored and
  // the piece goes to its own slot.
  if (target == EquipType::Weapon && equipSlotType == EquipType::Shield) slot = EquipType::Shield;
  if (IsAccesory(target) && IsAccesory(equipSlotType)) slot = equipSlotType;
  // Tested on the final slot and before anything moves, since a cursed piece there cannot be
  // swapped out.
  if (cursed(slot)) return refused(EquipPlan::Outcome::Cursed);
  // A copy, because the slot is overwritten before swapIntoBag puts the old piece into the bag.
  const Slot old = at(slot);

  constexpr EquipType W = EquipType::Weapon;
  constexpr EquipType S = EquipType::Shield;
  const float str = static_cast<float>(PlayerStr());
  const Record& rec = *p.equipData;

  if (target == S) {
    // A one-handed weapon of 30 and a shield of 15 weigh 45: STR 45 keeps both, STR 40 sends the
    // weapon to the bag.
    const EquipItemInfo* weapon = piece(W);
    // The weapon the shield would push out: a two-handed one always, a one-handed one when both hands
    // together are too heavy. A cursed weapon never leaves the hand.
    const bool pushesWeapon = weapon != nullptr && (weapon->equipData->isTwoHandWeapon() ||
                                                    weapon->Weight() + p.Weight() > str);
    if (pushesWeapon && weapon->IsCursed()) return refused(EquipPlan::Outcome::Cursed);
    at(S) = p;
    swapIntoBag(old);
    if (pushesWeapon && !pushOut(W)) return refused(EquipPlan::Outcome::Refused);
  } else if (slot != W && slot != S) {
    // Armour and accessories are swapped without a look at STR; IsOverEquipItemWeight answers for
    // their weight separately.
    at(slot) = p;
    swapIntoBag(old);
  } else if (slot == S) {  // a weapon put into the shield hand
    at(S) = p;
    swapIntoBag(old);
  } else if (rec.isTwoHandWeapon()) {
    // Both hands must hold it, as they must a one-handed weapon too heavy for one.
    if (!IsCanEquipWithTwoHand(p)) return refused(EquipPlan::Outcome::Refused);
    if (cursed(S)) return refused(EquipPlan::Outcome::Cursed);
    // An orphan in the off hand reads as empty and stays where it is.
    const bool pushesShield = piece(S) != nullptr;
    at(W) = p;
    swapIntoBag(old);
    if (pushesShield && !pushOut(S)) return refused(EquipPlan::Outcome::Refused);
  } else if (IsCanEquipWeaponWithWeaponSlot(p)) {
    // Light enough to be held beside the off hand's piece, which stays.
    at(W) = p;
    swapIntoBag(old);
  } else if (IsCanEquipWithTwoHand(p)) {
    if (piece(S) == nullptr) {
      at(W) = p;
      swapIntoBag(old);
    } else {
      // The weapon can be held only with the other hand empty. With STR 40, a weapon of 35 and a
      // shield of 10 would weigh 45, so the shield has to go, which a curse on it prevents.
      if (cursed(S)) return refused(EquipPlan::Outcome::Cursed);
      at(W) = p;
      // With no old weapon, the off hand's piece takes the bag entry the new weapon leaves, so
      // even a full bag will do. Otherwise the old weapon takes that entry and the off hand's
      // piece needs a place of its own.
      if (!old) {
        bag[static_cast<std::size_t>(index)] = *at(S);
        at(S).reset();
      } else {
        bag[static_cast<std::size_t>(index)] = *old;
        if (!pushOut(S)) return refused(EquipPlan::Outcome::Refused);
      }
    }
  } else {
    return refused(EquipPlan::Outcome::Refused);  // too heavy even for both hands
  }
  // Wearing a piece identifies it. The slot surely holds it here, because each branch that gets
  // this far has filled it.
  at(slot)->isUnknown = false;
  plan.placed = slot;
  plan.outcome = EquipPlan::Outcome::Done;
  return plan;
}

bool EquipManager::EquipItem(int index, EquipType equipSlotType) {
  RestoreTempEquipItem();  // a preview left in place is no real piece: plan on the slots' own
  EquipPlan plan = PlanEquipItem(index, equipSlotType);
  if (plan.outcome == EquipPlan::Outcome::Cursed) {
    ShowDialogCursedItem();
    return false;
  }
  if (plan.outcome != EquipPlan::Outcome::Done) return false;
  // Bag and slots are taken over together; one without the other would double the moved pieces or
  // lose them.
  listEquip = std::move(plan.slots);
  listItem = std::move(plan.bag);
  Save(true);
  const EquipItemInfo* placed = GetEquipSlotItem(plan.placed);
  // Tells the player after the fact: a curse on the new piece does not stop it from being put on,
  // only from being taken off again by a swap.
  if (placed != nullptr && placed->IsCursed() && Presentation().showCursedDialog) {
    Presentation().showCursedDialog(Str::EWC_MSG_EQUIP_CURSED_ITEM);
  }
  return true;
}

bool EquipManager::IsOverEquipItemWeight(int index, EquipType equipSlotType) const {
  const EquipPlan plan = PlanEquipItem(index, equipSlotType);
  // False here means only that there is no overweight to speak of, not that the piece can be
  // equipped.
  if (plan.outcome != EquipPlan::Outcome::Done) return false;
  float total = 0.0f;
  int vitBonus = 0, strBonus = 0;
  for (const auto& slot : plan.slots) {
    if (!slot || slot->IsOrphan()) continue;
    total += slot->Weight();
    // The amount is counted only under the two effects below; other effects use the same field for
    // something else.
    const auto bonus = static_cast<int>(slot->equipData->SpecialFuncParam);
    if (slot->equipData->SpecialEffect() == Record::SpecialFumcType::PlusVit) vitBonus += bonus;
    if (slot->equipData->SpecialEffect() == Record::SpecialFumcType::PlusStr) strBonus += bonus;
  }
  // The allowance the player will have: pieces that come or go take their VIT and STR bonuses along,
  // so the answer is the overweight state the equip leads to.
  const PlayerData& player = PlayerData::GetInstance();
  // Each sum is clamped before the two are added. VIT 20 with a bonus of 5 and STR 30 allow 55, so
  // a weight of 55 is still within bounds.
  const int vit = std::clamp(player.playerVit + vitBonus, 0, PlayerData::MaxParam);
  const int str = std::clamp(player.playerStr + strBonus, 0, PlayerData::MaxParam);
  return total > static_cast<float>(vit + str);
}

void EquipManager::ShowDialogCursedItem() const {
  if (Presentation().showCursedDialog) Presentation().showCursedDialog(Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED);
}

void EquipManager::ReplaceTempEquipItem(const EquipItemInfo& piece) {
  // Only armour and accessories are previewed; for other pieces an earlier preview stays as it is.
  if (piece.equipData == nullptr || !piece.equipData->IsArmorOrAccessory()) return;
  // An earlier preview has to leave first, or it would be remembered below as the slot's own
  // piece.
  RestoreTempEquipItem();
  EquipType slot = GetEquipTypeByEquipItem(piece.equipId);
  // With all accessory slots filled the third one is borrowed, the same slot that EquipComparison
  // compares with.
  if (slot == EquipType::Max && piece.equipData->IsAccessory()) slot = EquipType::Accessory3;
  if (!InSlots(slot)) return;
  // This may be empty, and then restoring empties the slot again.
  oldEquipItemInfo = listEquip[static_cast<std::size_t>(Index(slot))];
  oldEquipType = slot;
  listEquip[static_cast<std::size_t>(Index(slot))] = piece;
  hasTemp_ = true;
}

void EquipManager::RestoreTempEquipItem() {
  // Does nothing without a preview, so it can be called before each real change of a slot.
  if (hasTemp_ && InSlots(oldEquipType)) listEquip[static_cast<std::size_t>(Index(oldEquipType))] = oldEquipItemInfo;
  ReplaceTempInit();
}

void EquipManager::ReplaceTempInit() {
  // Only forgets the preview. The slots are not touched, so whoever still needs the old piece back
  // has to restore it first.
  oldEquipItemInfo.reset();
  oldEquipType = EquipType::Max;
  hasTemp_ = false;
}

// ---- totals -----------------------------------------------------------------------------------------

template <class Fn>
int EquipManager::SumOver(bool isAccessoryOnly, Fn value) const {
  int total = 0;
  for (int i = 0; i < SlotCount; ++i) {
    const auto slot = static_cast<EquipType>(i);
    if (isAccessoryOnly && !IsAccesory(slot)) continue;
    // The value function gets only pieces with a record, so it may read equipData directly.
    if (const EquipItemInfo* piece = GetEquipSlotItem(slot)) total += value(*piece);
  }
  return total;
}

// Adds up all the slots, both hands included, unlike GetEquippedItemPhysicalAtk, which takes the
// piece of one hand.
int EquipManager::GetTotalPhysicalAtk(bool isAccessoryOnly) const {
  return SumOver(isAccessoryOnly, [](const EquipItemInfo& p) { return p.Atk(); });
}
int EquipManager::GetTotalMagicalAtk(bool isAccessoryOnly) const {
  return SumOver(isAccessoryOnly, [](const EquipItemInfo& p) { return p.Mag(); });
}
int EquipManager::GetTotalPhysicalDef(bool isAccessoryOnly) const {
  return SumOver(isAccessoryOnly, [](const EquipItemInfo& p) { return p.DefPhy(); });
}
int EquipManager::GetTotalMagicalDef(bool isAccessoryOnly) const {
  return SumOver(isAccessoryOnly, [](const EquipItemInfo& p) { return p.DefMag(); });
}

int EquipManager::GetTotalSpecialParam(Record::SpecialFumcType type) const {
  return SumOver(false, [type](const EquipItemInfo& p) {
    // Fractions are cut for each piece before the sum: two bonuses of 2.5 give 4, not 5.
    return p.equipData->SpecialEffect() == type ? static_cast<int>(p.equipData->SpecialFuncParam) : 0;
  });
}

float EquipManager::GetSlotItemWeight(EquipType slot) const {
  const EquipItemInfo* piece = GetEquipSlotItem(slot);
  return piece != nullptr ? piece->Weight() : 0.0f;
}

float EquipManager::GetTotalOtherSlotWeight(EquipType ignoreType) const {
  float total = 0.0f;
  for (int i = 0; i < SlotCount; ++i) {
    if (static_cast<EquipType>(i) != ignoreType) total += GetSlotItemWeight(static_cast<EquipType>(i));
  }
  return total;
}

// Max is not a slot of its own, so ignoring it leaves none out.
float EquipManager::GetTotalEquipWeight() const { return GetTotalOtherSlotWeight(EquipType::Max); }

int EquipManager::GetEquippedItemPhysicalAtk() const {
  // The off hand is asked only when no weapon is held; the two are never added together here.
  if (const EquipItemInfo* weapon = GetEquipSlotItem(EquipType::Weapon)) return weapon->Atk();
  const EquipItemInfo* sub = GetEquipSlotItem(EquipType::Shield);
  return sub != nullptr && sub->equipData->IsPhysicalWeapon() ? sub->Atk() : 0;
}

int EquipManager::GetEquippedItemMagicalAtk() const {
  if (const EquipItemInfo* weapon = GetEquipSlotItem(EquipType::Weapon)) return weapon->Mag();
  const EquipItemInfo* sub = GetEquipSlotItem(EquipType::Shield);
  return sub != nullptr && sub->equipData->IsPhysicalWeapon() ? sub->Mag() : 0;
}

int EquipManager::GetEquippedItemPhysicalBlock() const {
  const EquipItemInfo* shield = GetEquipSlotItem(EquipType::Shield);
  // A weapon held in the shield hand blocks nothing.
  return shield != nullptr && shield->equipData->IsShield() ? shield->EvaPhy() : 0;
}

int EquipManager::GetEquippedItemPhysicalDefence(EquipType slot) const {
  const EquipItemInfo* piece = GetEquipSlotItem(slot);
  // A weapon or shield gives 0 here even if its record has a defence value, though the totals
  // above count it.
  return piece != nullptr && piece->equipData->IsArmorOrAccessory() ? piece->DefPhy() : 0;
}

int EquipManager::GetEquippedItemMagicalDefence(EquipType slot) const {
  const EquipItemInfo* piece = GetEquipSlotItem(slot);
  return piece != nullptr && piece->equipData->IsArmorOrAccessory() ? piece->DefMag() : 0;
}

float EquipManager::AttackEvasionRate(int playerAgi, float totalWeight, int equipAgi) {
  // Each point of agility over the weight is one percent, up to 99. Agility 30 with 5 from
  // equipment and a weight of 12.5 gives 22.5, returned as 0.225.
  return std::clamp(static_cast<float>(playerAgi + equipAgi) - totalWeight, 0.0f, 99.0f) / 100.0f;
}

float EquipManager::GetAttackEvasionRate(float totalWeight, int equipAgi) const {
  return AttackEvasionRate(PlayerData::GetInstance().PlayerAgi(), totalWeight, equipAgi);
}

float EquipManager::GetAttackEvasionRate() const { return GetAttackEvasionRate(GetTotalEquipWeight(), 0); }

int EquipManager::GetWeaponHitRate() const {
  const Record* weapon = GetEquipDataSlotItem(EquipType::Weapon);
  return weapon != nullptr ? weapon->HitRate : NoWeaponHitRate;
}

EquipManager::Record::Type EquipManager::GetSkillWeaponType() const {
  const Record* weapon = GetEquipDataSlotItem(EquipType::Weapon);
  // Bare hands count as Knuckle, so skills bound to a weapon type still get an answer.
  return weapon != nullptr ? static_cast<Record::Type>(weapon->EquipType) : Record::Type::Knuckle;
}

// ---- resistances and attributes ---------------------------------------------------------------------

float EquipManager::ResistChance(bool (Record::*resists)() const) const {
  float chance = 0.0f;
  for (int i = 0; i < SlotCount; ++i) {
    const EquipItemInfo* piece = GetEquipSlotItem(static_cast<EquipType>(i));
    // The chances are added up, not rolled one by one: pieces of 20 and 15 percent resist with 35.
    if (piece != nullptr && (piece->equipData->*resists)()) chance += piece->equipData->SpecialFuncParam;
  }
  return chance;
}

bool EquipManager::RollResist(bool (Record::*resists)() const) const {
  // Looks for a resisting piece first, so no roll is made when nothing worn resists.
  bool any = false;
  for (int i = 0; i < SlotCount && !any; ++i) {
    const EquipItemInfo* piece = GetEquipSlotItem(static_cast<EquipType>(i));
    any = piece != nullptr && (piece->equipData->*resists)();
  }
  return any && Probability::DetectFromPercent(ResistChance(resists));
}

// Like the four below, this rolls anew at each call, so two calls for the same attack can
// disagree. Ask once and keep the answer.
bool EquipManager::IsResistPoison() const { return RollResist(&Record::IsResistPoison); }
bool EquipManager::IsResistPalysis() const { return RollResist(&Record::IsResistParalysis); }
bool EquipManager::IsResistBleed() const { return RollResist(&Record::IsResistBleed); }
bool EquipManager::IsResistStone() const { return RollResist(&Record::IsResistStone); }
bool EquipManager::IsResistCurse() const { return RollResist(&Record::IsResistCurse); }

float EquipManager::GetAttributePower(Entity_MonsterData::Param::AttrType monsterAttr, float weaponPlusRate,
                                      float otherPlusRate) const {
  using A = Entity_MonsterData::Param::AttrType;
  const A weak = Entity_MonsterData::Param::GetWeakAttrType(monsterAttr);
  float power = 1.0f;
  const Record* weapon = GetEquipDataSlotItem(EquipType::Weapon);
  // The weapon has to strike the weakness before the other pieces count at all. With rates of 1.5
  // and 0.25, a matching weapon and two matching pieces give 2.0, while the same two pieces with
  // another weapon give 1.0.
  if (weak != A::None && weapon != nullptr && weapon->GetValidateMonsterType() == weak) {
    power = weaponPlusRate;
    for (int i = 1; i < SlotCount; ++i) {
      const Record* other = GetEquipDataSlotItem(static_cast<EquipType>(i));
      if (other != nullptr && other->GetValidateMonsterType() == weak) power += otherPlusRate;
    }
  }
  engine::Log::Info("GetAttributePower:" + TextFormat::ToText(power));
  return power;
}

float EquipManager::GetCurrentAttributePower(float weaponPlusRate, float otherPlusRate) const {
  // The weapon's attribute in the monsters' numbering: the two enumerations order the elements differently.
  const Record* weapon = GetEquipDataSlotItem(EquipType::Weapon);
  // Without a weapon the power is the neutral 1.0, whatever the other pieces have.
  if (weapon == nullptr) return 1.0f;
  return GetAttributePower(weapon->GetValidateMonsterType(), weaponPlusRate, otherPlusRate);
}

// ---- random lists -----------------------------------------------------------------------------------

std::vector<const EquipManager::Record*> EquipManager::CreateTreasureItemListByRareLv(std::string_view listRareLv) {
  std::vector<int> levels;
  Lib::SetIntListByString(levels, listRareLv);
  // An empty list of levels is taken as rarity 1.
  if (levels.empty()) levels.push_back(1);
  std::vector<const Record*> list;
  for (const Record& record : EquipData::GetInstance().listEquip()) {
    // A level named twice puts its records in twice. With "1,1,2" each record of rarity 1 is drawn
    // twice as often as each one of rarity 2.
    const auto times = std::count(levels.begin(), levels.end(), record.Rare);
    for (std::ptrdiff_t i = 0; i < times; ++i) list.push_back(&record);
  }
  return list;
}

std::vector<const EquipManager::Record*> EquipManager::CreateTreasureItemList(int dungeonId, int floor) {
  const auto* row = DungeonAreaTable::GetInstance().GetData(dungeonId, floor);
  // A floor without a row gives an empty list; the fallback to rarity 1 applies only to a row that
  // names no level.
  return row != nullptr ? CreateTreasureItemListByRareLv(row->TreasureLvList) : std::vector<const Record*>{};
}

const EquipItemInfo* EquipManager::Draw(const std::vector<const Record*>& list, bool isUnknown, bool isPositiveOnly,
                                        const char* what) {
  // Cleared before the checks, so after a failed draw GetItem cannot hand out the piece of the
  // draw before.
  equipItemInfo.reset();
  if (list.empty()) {
    engine::Log::Error(std::string(what) + ": no equipment of the listed rarities");
    return nullptr;
  }
  // Range leaves out its upper bound: a list of 5 gives an index from 0 to 4.
  const Record* record = list[static_cast<std::size_t>(engine::Random::Get().Range(0, static_cast<int>(list.size())))];
  equipItemInfo = EquipItemInfo(*record, 0, false, Status::Normal);
  equipItemInfo->SetInitUnknownStatus(isUnknown, isPositiveOnly);
  // Points at the held piece, so it is good only until the next draw or load.
  return &*equipItemInfo;
}

const EquipItemInfo* EquipManager::ShowEquip(int dungeonId, int floor) {
  const auto* row = DungeonAreaTable::GetInstance().GetData(dungeonId, floor);
  // An empty list is passed on purpose: Draw then clears the held piece and logs the error.
  if (row == nullptr) return Draw({}, true, false, "ShowEquip");
  // This roll only chooses between the two lists; the draw from the chosen one is separate.
  const bool isRare = Probability::DetectFromPercent(row->PercentRareEquip);
  engine::Log::Info(TextFormat::Apply("isRare {0}% = {1}", {TextFormat::ToText(row->PercentRareEquip),
                                                           isRare ? "True" : "False"}));
  return Draw(CreateTreasureItemListByRareLv(isRare ? row->RareEquipLvList : row->TreasureLvList), true, false,
              "ShowEquip");
}

const EquipItemInfo* EquipManager::ShowCrystalTreasureBoxItem(int dungeonId, int floor) {
  const auto* row = DungeonAreaTable::GetInstance().GetData(dungeonId, floor);
  // These pieces come identified and are never cursed or broken, and their chance of a masterpiece
  // is the magic stone's.
  return Draw(row != nullptr ? CreateTreasureItemListByRareLv(row->TreasureExLvList) : std::vector<const Record*>{},
              false, true, "ShowCrystalTreasureBoxItem");
}

const EquipItemInfo* EquipManager::ShowItemForBattleEnd(int id) {
  equipItemInfo.reset();
  const Record* record = EquipData::GetInstance().GetItemData(id);
  if (record == nullptr) {
    engine::Log::Error("ShowItemForBattleEnd: invalid equipId = " + std::to_string(id));
    return nullptr;
  }
  equipItemInfo = EquipItemInfo(*record, 0, false, Status::Normal);
  // The record is fixed by the id, but the quality is rolled as for a piece found on the floor,
  // bad ones included.
  equipItemInfo->SetInitUnknownStatus(true, false);
  return &*equipItemInfo;
}

int EquipManager::GetCrystalTreasureBoxRareLv(int dungeonId, int floor) {
  const auto* row = DungeonAreaTable::GetInstance().GetData(dungeonId, floor);
  std::vector<int> levels;
  if (row != nullptr) Lib::SetIntListByString(levels, row->TreasureLvList);
  // The highest level named: "1,3,2" gives 3. Without a row or a level the answer is 1.
  return levels.empty() ? 1 : *std::max_element(levels.begin(), levels.end());
}

std::string EquipManager::GetEquipIdListForMerchant(int dungeonId, int floor) {
  auto list = CreateTreasureItemList(dungeonId, floor);
  std::string ids;
  // Stops early when the list runs out, so a floor with few records gives fewer ids, and one with
  // none gives an empty text.
  for (int n = 0; n < Const::Param::MaxDungeonShopEquip && !list.empty(); ++n) {
    // Records named by several levels of the list weigh more in each draw, as in the treasure
    // rolls.
    const Record* record = list[static_cast<std::size_t>(engine::Random::Get().Range(0, static_cast<int>(list.size())))];
    ids += (ids.empty() ? "" : ",") + std::to_string(record->Id);
    // Distinct records: every copy of a record listed twice goes with the first draw.
    std::erase(list, record);
  }
  return ids;
}
