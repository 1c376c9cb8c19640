#pragma once
#include <span>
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
  // The same band lookup over any rows (callers that bring their own table).
  static const Param* FindBand(std::span<const Param> rows, int param);
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<CardLevelData, Param>;
  CardLevelData() = default;
};
