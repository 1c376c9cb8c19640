/*
 * Holds the battle rules of a single monster: damage, healing, lowered defense, turn counting and
 * drops. CreateCopy turns a table row into a fighting instance, and the other methods then change
 * that copy's state. One random roll, made at copy time, decides the drop.
 */
#include "game/data/Entity_MonsterData.h"

#include <algorithm>

#include "engine/Random.h"
#include "game/data/TableText.h"

using P = Entity_MonsterData::Param;

const std::string& P::Name() const { return TableText::Pick(MonsterName, MonsterNameEn); }

// Counts from 1 like the column names; an index outside 1 to 10 gives a rate of 0.
int P::ActRate(int index) const {
  const int rates[] = {ActRate01, ActRate02, ActRate03, ActRate04, ActRate05,
                       ActRate06, ActRate07, ActRate08, ActRate09, ActRate10};
  return index >= 1 && index <= 10 ? rates[index - 1] : 0;
}

P P::CreateCopy() const {
  P copy = *this;
  // Rolled once and kept, so the drop tests agree however often they are asked.
  copy.DropItemRandomPercent = engine::Random::Get().Range(0, 100);
  // HpMax isn't a table column; it is taken from the row's HP here and is the ceiling for AddHp.
  copy.HpMax = MonsterHp;
  copy.TurnCount = 0;
  copy.TurnPlus = 0;
  copy.DownDefPercent = 0.0f;
  return copy;
}

// The reduction is rounded down: a defense of 50 lowered by 0.25 loses 12 and leaves 38.
int P::DefCalced() const {
  return std::max(0, MonsterDef - static_cast<int>(DownDefPercent * static_cast<float>(MonsterDef)));
}

void P::AddDownDefPercent(float percent) { DownDefPercent = std::clamp(DownDefPercent + percent, 0.0f, 1.0f); }

void P::AddDamage(int damage) { MonsterHp = std::max(0, MonsterHp - damage); }

// Returns the HP really gained: at 90 of 100, healing 30 gives 10.
int P::AddHp(int plus) {
  const int old = MonsterHp;
  MonsterHp = std::min(MonsterHp + plus, HpMax);
  return MonsterHp - old;
}

void P::InitMaxTurn(int turn) { TurnCountMax = std::min(turn, MaxTurnCap); }

// The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered bounds.
void P::AddTurn() { TurnCount = std::clamp(TurnCount + 1, 0, std::max(0, MaxTurn())); }

// Delays the monster by raising its turn limit up to the cap, then by taking the rest off the
// turns already counted. Returns the delay achieved. For illustration, with a cap of 10, a limit
// of 8 and a delay of 5, the limit gains 2 and the count drops by 3. A count of 4 becomes 1 and 5
// is returned; a count of 1 stops at 0 and 3 is returned.
int P::AddMaxTurn(int turn) {
  const int oldPlus = TurnPlus;
  TurnPlus += turn;
  if (TurnCountMax + TurnPlus <= MaxTurnCap) return turn;
  TurnPlus = std::max(0, MaxTurnCap - TurnCountMax);
  const int added = TurnPlus - oldPlus;
  if (added >= turn) return added;
  const int oldCount = TurnCount;
  TurnCount -= turn - added;
  if (TurnCount >= 0) return turn;
  TurnCount = 0;
  return std::max(oldCount + added, 0);
}

bool P::IsHaveDropItem() const { return DropItemId >= 0 && DropItemRandomPercent < DropItemRate; }

// The kinds share one roll through stacked ranges. With rates of 10 for items and 20 for
// equipment, rolls 0 to 9 give the item and 10 to 29 the equipment. Without an item id, equipment
// takes the whole range from 0 to 29.
bool P::IsHaveDropEquip() const {
  return !IsHaveDropItem() && DropEquipId >= 0 && DropItemRandomPercent < DropItemRate + DropEquipRate;
}

bool P::IsHaveDropMaterial() const {
  return !IsHaveDropItem() && !IsHaveDropEquip() && DropMaterialId >= 0 &&
         DropItemRandomPercent < DropItemRate + DropEquipRate + DropMaterialRate;
}

// Crystals need no id, so they also take over rolls left by kinds that have none.
bool P::IsHaveDropCrystal() const {
  return !IsHaveDropItem() && !IsHaveDropEquip() && !IsHaveDropMaterial() &&
         DropItemRandomPercent < DropItemRate + DropEquipRate + DropMaterialRate + DropCrystalRate;
}

bool P::IsHaveDropTreasure() const {
  return IsHaveDropItem() || IsHaveDropEquip() || IsHaveDropMaterial() || IsHaveDropCrystal();
}

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("MonsterID", &P::MonsterID),
      Col("MonsterImage", &P::MonsterImage),
      Col("MonsterName", &P::MonsterName),
      Col("MonsterSize", &P::MonsterSize),
      Col("MonsterAtt", &P::MonsterAtt),
      Col("MonsterHp", &P::MonsterHp),
      Col("MonsterAtk", &P::MonsterAtk),
      Col("MonsterDef", &P::MonsterDef),
      Col("MonsterMag", &P::MonsterMag),
      Col("MonsterAgi", &P::MonsterAgi),
      Col("ActRate01", &P::ActRate01),
      Col("ActRate02", &P::ActRate02),
      Col("ActRate03", &P::ActRate03),
      Col("ActRate04", &P::ActRate04),
      Col("ActRate05", &P::ActRate05),
      Col("ActRate06", &P::ActRate06),
      Col("ActRate07", &P::ActRate07),
      Col("ActRate08", &P::ActRate08),
      Col("ActRate09", &P::ActRate09),
      Col("ActRate10", &P::ActRate10),
      Col("MonsterGold", &P::MonsterGold),
      Col("MonsterExp", &P::MonsterExp),
      Col("DropItemId", &P::DropItemId),
      Col("DropItemRate", &P::DropItemRate),
      Col("DropEquipId", &P::DropEquipId),
      Col("DropEquipRate", &P::DropEquipRate),
      Col("DropMaterialId", &P::DropMaterialId),
      Col("DropMaterialRate", &P::DropMaterialRate),
      Col("DropCrystalRate", &P::DropCrystalRate),
      Col("MonsterNameEn", &P::MonsterNameEn),
      Col("TurnCountMax", &P::TurnCountMax),
  };
  return columns;
}
