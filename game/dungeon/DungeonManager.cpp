/*
 * Keeps the unlocked and cleared dungeon ids in memory and mirrors them to the preference store as
 * integer-list strings. The first GetInstance call creates the object and loads both lists; after
 * that, the methods that change a list write both back at once. The list window's view is built on
 * demand by looking the unlocked ids up in the dungeon table.
 */
#include "game/dungeon/DungeonManager.h"

#include <algorithm>
#include <memory>

#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonAreaManager.h"

namespace {

std::unique_ptr<DungeonManager>& Slot() {
  static std::unique_ptr<DungeonManager> instance;
  return instance;
}

void LoadList(std::vector<int>& list, std::string_view key) {
  std::vector<int> read;
  Lib::SetIntListByString(read, PrefsStore::GetString(DungeonManager::GetKey(key), ""));
  list.clear();
  for (int id : read) {
    // Saved ids 3, 5, 3 load as 3, 5.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  }
}

bool IsTournamentDungeon(int id) {
  return id == Const::Id::TournamentDungeonIdNovice || id == Const::Id::TournamentDungeonIdMaster ||
         id == Const::Id::TournamentDungeonIdLegend;
}

}  // namespace

DungeonManager& DungeonManager::GetInstance() {
  auto& slot = Slot();
  if (!slot) {
    slot.reset(new DungeonManager());
    slot->Load();
  }
  return *slot;
}

bool DungeonManager::HasInstance() { return Slot() != nullptr; }

// Drops the object without saving: references from GetInstance dangle, and its next call reads the
// store again.
void DungeonManager::ResetInstance() { Slot().reset(); }

std::string DungeonManager::GetKey(std::string_view key) { return SettingData::GetKey(key); }

void DungeonManager::Load() {
  LoadList(listUnlocked, KEY_LIST_UNLOCKED);
  LoadList(listCleared, KEY_LIST_CLEARED);
}

void DungeonManager::Save() {
  PrefsStore::SetString(GetKey(KEY_LIST_UNLOCKED), Lib::GetStringByIntList(listUnlocked));
  PrefsStore::SetString(GetKey(KEY_LIST_CLEARED), Lib::GetStringByIntList(listCleared));
}

void DungeonManager::AddDungeon(int dungeonId) {
  if (std::find(listUnlocked.begin(), listUnlocked.end(), dungeonId) != listUnlocked.end()) return;
  listUnlocked.push_back(dungeonId);
  Save();
}

bool DungeonManager::IsCleared(int dungeonId) const {
  return std::find(listCleared.begin(), listCleared.end(), dungeonId) != listCleared.end();
}

void DungeonManager::AddClearedDungeon(int dungeonId) {
  if (IsCleared(dungeonId)) return;
  listCleared.push_back(dungeonId);
  Save();
}

void DungeonManager::ResetAllDungeonData() {
  // Walks the whole table, so floors of dungeons that were never unlocked are reset too.
  for (const auto& dungeon : DungeonData::GetInstance().List()) DungeonAreaManager::ResetDungeon(dungeon.Id);
  listCleared.clear();
  Save();
}

// Leaves the floors alone, unlike ResetAllDungeonData.
void DungeonManager::ResetAllDungeonUnlockState() {
  listUnlocked.clear();
  listCleared.clear();
  Save();
}

std::vector<const DungeonManager::DungeonParam*> DungeonManager::GetDungeonList() const {
  std::vector<const DungeonParam*> list;
  auto& table = DungeonData::GetInstance();
  for (int id : listUnlocked) {
    if (IsTournamentDungeon(id)) continue;
    // An id the table lacks is left out of the view but stays in listUnlocked.
    if (const DungeonParam* dungeon = table.GetData(id)) list.push_back(dungeon);
  }
  // Must be stable: levels 2, 5, 2 in unlock order become 5, then the earlier 2, then the later.
  std::stable_sort(list.begin(), list.end(),
                   [](const DungeonParam* a, const DungeonParam* b) { return a->Level > b->Level; });
  return list;
}
