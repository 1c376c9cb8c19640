#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_TournamentData.h"
#include "game/data/TableLookup.h"

// Lookup of the tournaments.
class TournamentData : public TableLookup<TournamentData, Entity_TournamentData::Param> {
 public:
  static constexpr const char* data_file = "Data/TournamentData";
  // The tournament run under this dungeon id, or null.
  Param* GetData(int dungeonId);
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<TournamentData, Param>;
  TournamentData() = default;
};
