#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Str.h"
#include "game/data/Entity_EquipData.h"
#include "game/data/Entity_MonsterData.h"
#include "game/equipment/EquipItemInfo.h"

// Every piece of equipment the player has: the ten equip slots, the bag and the storage. Decides where a
// piece goes and what it pushes out, enforces the strength rule for the hands, sums the equipped pieces
// into the totals the battle formulas use, draws the random pieces of chests, drops and merchants, and
// keeps the three lists in the save store under the play-mode prefix.
//
// Pointers handed out to pieces point into the lists and are valid until the next change of a list.
class EquipManager {
 public:
  using Record = Entity_EquipData::Param;
  using Slot = std::optional<EquipItemInfo>;  // an empty place is none; an orphan counts as a place
  enum class EquipType { Weapon = 0, Shield, Accessory1, Accessory2, Accessory3, Helm, Armor, Mantle, Gloves, Shoes, Max };
  static constexpr int SlotCount = 10;
  static constexpr int StoragePageSize = 20;
  static constexpr const char* DefaultEquipItems = "0,0,0,0,0,0,11010,14020,12010,13030";
  static constexpr const char* KeyDataList = "EquipLoad.DataList";
  static constexpr const char* KeyEquipList = "EquipLoad.EquipList";
  static constexpr const char* KeyStorageList = "EquipLoad.StorageList";
  static constexpr int NoWeaponHitRate = 50;

  // What the manager shows the player. Set by the game's set-up (the cursed sound and an OK dialog);
  // unset, nothing is shown (tests record the message instead).
  struct Notices {
    std::function<void(Str message)> showCursedDialog;
  };
  static Notices& Presentation();

  static EquipManager& GetInstance();  // created and loaded on first use
  static bool HasInstance();
  static void ResetInstance();

  // ---- persistence --------------------------------------------------------------------------------
  void Load();
  void Save(bool isFlush);
  // The list text: saved forms joined with ','.
  static std::string GetStringEquipItemInfoList(const std::vector<Slot>& list);
  static std::string GetStringEquipItemInfoList(const std::vector<EquipItemInfo>& list);
  // Reads a list text: empty pieces are skipped, "0:..." is an empty place (kept), a known id becomes a
  // piece of its record and anything else an orphan that keeps its text. `what` names the list in logs.
  static std::vector<Slot> SetEquipItemInfoListByString(std::string_view text, std::string_view what = "list");

  // ---- bag ----------------------------------------------------------------------------------------
  const std::vector<EquipItemInfo>& ListItem() const { return listItem; }
  int MaxItemCount() const { return maxItemCount; }
  const std::string& ImagePath() const { return imagePath; }
  bool IsCanAddItem() const { return static_cast<int>(listItem.size()) < maxItemCount; }
  int GetCountEmptySlot() const { return std::max(0, maxItemCount - static_cast<int>(listItem.size())); }
  bool AddItem(const EquipItemInfo& piece);
  void DropItem(int index);
  void ReplaceItem(int index, const std::optional<EquipItemInfo>& piece);
  // The bag piece at index; null for an orphan or outside the bag.
  EquipItemInfo* GetEquipDataBySlotIndex(int index);
  const EquipItemInfo* GetEquipDataBySlotIndex(int index) const;
  bool GetItem();                 // the last drawn piece into the bag
  bool AddRewardItem(int id);     // a fresh identified normal piece; false for an unknown id or a full bag
  int GetCountEquipItem(int id) const;
  void RemoveEquipItemCount(int id, int count);
  int GetCountUnknownItem() const;
  void IdentifyAllItem();
  int GetCountCursedItem() const;
  void ReleaseCurseAllItem();

  // ---- storage ------------------------------------------------------------------------------------
  const std::vector<EquipItemInfo>& ListStorage() const { return listStorage; }
  int StorageCapacity() const;
  bool IsCanStoreItem() const;
  bool AddStore(const EquipItemInfo& piece);
  // Moves the stored piece at index into the bag with one save; false (nothing moves) on a full bag.
  bool RemoveFromStorage(int index);
  // Moves the bag piece at index, or the piece worn in a slot, into storage with one save, so a game
  // closed at that moment has it in one place only. False (nothing moves) on a full storage or no piece.
  bool AddStoreFromBag(int index);
  bool AddStoreFromSlot(EquipType slot);

  // ---- slots --------------------------------------------------------------------------------------
  const std::array<Slot, SlotCount>& ListEquip() const { return listEquip; }
  // The slot's piece; null for an empty slot, an orphan or Max.
  EquipItemInfo* GetEquipSlotItem(EquipType slot);
  const EquipItemInfo* GetEquipSlotItem(EquipType slot) const;
  const Record* GetEquipDataSlotItem(EquipType slot) const;
  void SetEquipSlotItem(EquipType slot, const std::optional<EquipItemInfo>& piece);
  bool isEmptyEquipSlot(EquipType slot) const { return GetEquipSlotItem(slot) == nullptr; }
  bool isRemoveEquip(EquipType slot) const { return !isEmptyEquipSlot(slot) && IsCanAddItem(); }
  std::optional<EquipItemInfo> RemoveEquipSlotItem(EquipType slot, bool isAdd, bool isForceRemove);
  EquipType GetEquipTypeByEquipItem(int id) const;
  bool IsHaveTwoHandWeapon() const;
  bool IsCanEquipWeaponWithWeaponSlot(const EquipItemInfo& piece) const;
  bool IsCanEquipWeaponWithShieldSlot(const EquipItemInfo& piece) const;
  bool IsCanEquipWithTwoHand(const EquipItemInfo& piece) const;
  // Equips the bag piece at index (equipSlotType Max: the piece's own slot). False when nothing changed:
  // no piece, no slot, a cursed piece in the way (the cursed dialog shows), too heavy for the hands, or
  // no bag place for a piece it would push out.
  bool EquipItem(int index, EquipType equipSlotType);
  // Whether the total weight after that EquipItem would exceed the allowable weight it leaves (VIT + STR
  // with the bonuses of the pieces then worn).
  bool IsOverEquipItemWeight(int index, EquipType equipSlotType) const;
  void ShowDialogCursedItem() const;
  // The evasion preview: an armour or accessory put into its slot for a moment, and put back. Never saved;
  // equipping or taking off puts it back first, so they act on the real pieces.
  void ReplaceTempEquipItem(const EquipItemInfo& piece);
  void RestoreTempEquipItem();
  void ReplaceTempInit();
  static bool IsAccesory(EquipType slot);

  // ---- totals -------------------------------------------------------------------------------------
  int GetTotalPhysicalAtk(bool isAccessoryOnly) const;
  int GetTotalMagicalAtk(bool isAccessoryOnly) const;
  int GetTotalPhysicalDef(bool isAccessoryOnly) const;
  int GetTotalMagicalDef(bool isAccessoryOnly) const;
  int GetTotalSpecialParam(Record::SpecialFumcType type) const;
  int GetTotalVit() const { return GetTotalSpecialParam(Record::SpecialFumcType::PlusVit); }
  int GetTotalStr() const { return GetTotalSpecialParam(Record::SpecialFumcType::PlusStr); }
  int GetTotalInt() const { return GetTotalSpecialParam(Record::SpecialFumcType::PlusInt); }
  int GetTotalAgi() const { return GetTotalSpecialParam(Record::SpecialFumcType::PlusAgi); }
  int GetTotalDex() const { return GetTotalSpecialParam(Record::SpecialFumcType::PlusDex); }
  int GetTotalMen() const { return GetTotalSpecialParam(Record::SpecialFumcType::PlusMen); }
  float GetTotalEquipWeight() const;
  float GetSlotItemWeight(EquipType slot) const;
  float GetWeaponSlotWeight() const { return GetSlotItemWeight(EquipType::Weapon); }
  float GetShieldSlotWeight() const { return GetSlotItemWeight(EquipType::Shield); }
  float GetTotalWeaponShieldEquip() const { return GetWeaponSlotWeight() + GetShieldSlotWeight(); }
  float GetTotalOtherSlotWeight(EquipType ignoreType) const;
  int GetEquippedItemPhysicalAtk() const;
  int GetEquippedItemMagicalAtk() const;
  int GetEquippedItemPhysicalBlock() const;
  int GetEquippedItemPhysicalDefence(EquipType slot) const;
  int GetEquippedItemMagicalDefence(EquipType slot) const;
  float GetAttackEvasionRate() const;
  float GetAttackEvasionRate(float totalWeight, int equipAgi) const;
  // clamp(agility + equipAgi - totalWeight, 0, 99) / 100, for callers that bring their own numbers.
  static float AttackEvasionRate(int playerAgi, float totalWeight, int equipAgi);
  int GetWeaponHitRate() const;
  Record::Type GetSkillWeaponType() const;

  // ---- resistances and attributes -----------------------------------------------------------------
  bool IsResistPoison() const;
  bool IsResistPalysis() const;
  bool IsResistBleed() const;
  bool IsResistStone() const;
  bool IsResistCurse() const;
  float GetAttributePower(Entity_MonsterData::Param::AttrType monsterAttr, float weaponPlusRate,
                          float otherPlusRate) const;
  float GetCurrentAttributePower(float weaponPlusRate, float otherPlusRate) const;

  // ---- random lists -------------------------------------------------------------------------------
  // Each record whose Rare is listed, in table order, once per listing ("" counts as "1").
  static std::vector<const Record*> CreateTreasureItemListByRareLv(std::string_view listRareLv);
  static std::vector<const Record*> CreateTreasureItemList(int dungeonId, int floor);
  // A chest's piece (none, logged, when no record has the rarities); kept as the last drawn piece.
  const EquipItemInfo* ShowEquip(int dungeonId, int floor);
  const EquipItemInfo* ShowCrystalTreasureBoxItem(int dungeonId, int floor);
  const EquipItemInfo* ShowItemForBattleEnd(int id);
  static int GetCrystalTreasureBoxRareLv(int dungeonId, int floor);
  static std::string GetEquipIdListForMerchant(int dungeonId, int floor);
  const std::optional<EquipItemInfo>& LastDrawn() const { return equipItemInfo; }

 private:
  EquipManager() = default;
  static int Index(EquipType slot) { return static_cast<int>(slot); }
  static bool InSlots(EquipType slot) { return slot >= EquipType::Weapon && slot < EquipType::Max; }
  bool InBag(int index) const { return index >= 0 && index < static_cast<int>(listItem.size()); }
  int PlayerStr() const;
  template <class Fn>
  int SumOver(bool isAccessoryOnly, Fn value) const;
  float ResistChance(bool (Record::*resists)() const) const;
  bool RollResist(bool (Record::*resists)() const) const;
  const EquipItemInfo* Draw(const std::vector<const Record*>& list, bool isUnknown, bool isPositiveOnly,
                            const char* what);

  // The slots and bag that equipping the bag piece at index would leave, without changing anything.
  struct EquipPlan {
    enum class Outcome { Refused, Cursed, Done };
    Outcome outcome = Outcome::Refused;
    std::array<Slot, SlotCount> slots;
    std::vector<EquipItemInfo> bag;
    EquipType placed = EquipType::Max;
  };
  EquipPlan PlanEquipItem(int index, EquipType equipSlotType) const;

  std::array<Slot, SlotCount> listEquip;
  std::vector<EquipItemInfo> listItem;
  std::vector<EquipItemInfo> listStorage;
  int maxItemCount = 10;
  std::string imagePath = "Images/Equip/";
  std::optional<EquipItemInfo> equipItemInfo;  // the piece last drawn for a chest or a drop
  std::optional<EquipItemInfo> oldEquipItemInfo;
  EquipType oldEquipType = EquipType::Max;
  bool hasTemp_ = false;
};
