#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_CardLevelData.h"
#include "game/data/TableLookup.h"

// Lookup of the card level bands.
class CardLevelData : public TableLookup<CardLevelData, Entity_CardLevelData::Param> {
 public:
  static constexpr const char* data_file = "Data/CardLevelData";
  // The row whose band holds param; outside every band the last row (null only for an empty table).
  Param* GetData(int param);
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<CardLevelData, Param>;
  CardLevelData() = default;
};
