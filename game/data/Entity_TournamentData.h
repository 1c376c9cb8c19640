#pragma once
#include <vector>

#include "game/data/TableReader.h"

// Table TournamentData: one tournament, keyed by the dungeon it runs under.
struct Entity_TournamentData {
  struct Param {
    int id = 0;
    int dungeonId = 0;
    int equipIdPlatinum = -1, equipIdGold = -1, equipIdSilver = -1, equipIdBronze = -1;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
