#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Str.h"
#include "game/data/Entity_EquipData.h"

// One piece of equipment the player owns: a reference to its table record plus what makes pieces of
// the same kind differ (plus level, quality, unidentified). Every effective number of a piece comes
// from here. Pieces are values: the bag, the slots and the storage each hold their own.
//
// A saved piece whose record is gone (a table change) is an orphan: it keeps its saved text, written
// back unchanged, and has no record (`equipData` null), so it shows as empty and counts for nothing.
class EquipItemInfo {
 public:
  using Record = Entity_EquipData::Param;
  enum class StatusType { Normal = 0, Masterpiece = 1, Cursed = 2, Broken = 3 };

  static const std::array<Str, 4> StatusNameList;
  // Applied to attack, magic and both defences.
  static float QualityFactor(StatusType status);

  // A piece of a record; none (with the error log) for a missing record.
  static std::optional<EquipItemInfo> Create(const Record* record, int plusAtk, bool isUnknown, StatusType status);
  EquipItemInfo(const Record& record, int plusAtk, bool isUnknown, StatusType status);
  // A saved piece that cannot be used: its text stays as it was read.
  static EquipItemInfo Orphan(std::string_view savedText, int equipId);

  int equipId = 0;
  int plusAtk = 0;
  bool isUnknown = false;
  const Record* equipData = nullptr;
  StatusType Status = StatusType::Normal;

  bool IsOrphan() const { return equipData == nullptr; }
  const Record* EquipData() const { return equipData; }
  int PlusAtk() const { return plusAtk; }
  bool IsUnknown() const { return isUnknown; }
  void SetIsUnknown(bool value) { isUnknown = value; }

  int Atk() const;
  int Mag() const;
  int DefPhy() const;
  int DefMag() const;
  int EvaPhy() const;
  int Agi() const;
  float Weight() const { return equipData != nullptr ? equipData->Weight : 0.0f; }

  std::string PlusNumber() const;
  std::string Name() const;
  std::string StatusName() const;
  bool IsCursed() const { return Status == StatusType::Cursed; }
  bool IsRareStar() const { return equipData != nullptr && equipData->Rare > 9; }

  // The quality roll of a piece found in the dungeon; a star record always ends normal and identified.
  void SetInitUnknownStatus(bool isUnknown, bool isPositiveOnly);
  void PowerUp();  // +1 to +3, never past MaxPlus
  int MaxPlus() const;
  bool IsCanPowerUp() const { return plusAtk < MaxPlus(); }

  // "{id}:{plus}:{unknown 1/0}:{status}"; an orphan's own text.
  std::string SavedForm() const;
  static constexpr const char* EmptySavedForm = "0:0:0:0";

 private:
  EquipItemInfo() = default;
  int Factored(float value) const;
  std::string orphanText_;
};
