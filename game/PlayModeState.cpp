#include "game/PlayModeState.h"

#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"
#include "game/dungeon/DungeonManager.h"

namespace {

// A singleton that does not exist yet is created, and creating it loads it.
template <class T>
void Reload() {
  if (T::HasInstance()) {
    T::GetInstance().Load();
  } else {
    T::GetInstance();
  }
}

}  // namespace

void PlayModeState::ReloadAll() {
  // In this order: the characters' friendships, unlocks and talks (CharacterData), the player, items,
  // equipment, quests, materials, the dungeon catalogue. Each subsystem adds its Reload here. The player's
  // maximum HP counts the equipment: when the equipment manager joins, load it before PlayerData (or have
  // the player clamp its HP after every reload), or a new character's full HP follows the old mode's gear.
  Reload<PlayerData>();
  Reload<DungeonManager>();
}

void PlayModeState::Install() { SettingData::SetReloader(&PlayModeState::ReloadAll); }
