#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Entity_DungeonData.h"

// Which dungeons the player may enter and which of them are cleared (a boss battle won inside), both in
// the order they happened and without repeats, saved under the play mode's keys.
class DungeonManager {
 public:
  using DungeonParam = Entity_DungeonData::Param;

  static constexpr const char* KEY_LIST_UNLOCKED = "DungeonManager.listUnlocked";
  static constexpr const char* KEY_LIST_CLEARED = "DungeonManager.listCleared";

  static DungeonManager& GetInstance();  // created and loaded on first use
  static bool HasInstance();
  static void ResetInstance();  // tests; a new process

  const std::vector<int>& ListUnlocked() const { return listUnlocked; }
  const std::vector<int>& ListCleared() const { return listCleared; }

  // Reads both lists from the store; a repeated id keeps its first place.
  void Load();
  // Writes both lists to the store (the next flushing save writes the file).
  void Save();
  static std::string GetKey(std::string_view key);

  void AddDungeon(int dungeonId);
  bool IsCleared(int dungeonId) const;
  void AddClearedDungeon(int dungeonId);
  // Forgets the floors of every dungeon and the cleared marks; the unlocks stay. Saved, so a restart
  // from the first day does not bring the old marks back.
  void ResetAllDungeonData();
  void ResetAllDungeonUnlockState();

  // The unlocked dungeons the list window shows: those the table holds, without the tournament ones,
  // highest level first (equal levels keep their unlock order).
  std::vector<const DungeonParam*> GetDungeonList() const;

  std::vector<int> listUnlocked;
  std::vector<int> listCleared;

 private:
  DungeonManager() = default;
};
