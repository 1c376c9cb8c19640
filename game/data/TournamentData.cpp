/*
 * Scans the tournaments in sheet order and returns the first match.
 */
#include "game/data/TournamentData.h"

TournamentData::Param* TournamentData::GetData(int dungeonId) {
  return FindFirst([dungeonId](const Param& r) { return r.dungeonId == dungeonId; });
}
