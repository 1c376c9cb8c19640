#include "game/PlayModeState.h"

#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"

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
  // equipment, quests, materials, the dungeon catalogue. Each subsystem adds its Reload here.
  Reload<PlayerData>();
}

void PlayModeState::Install() { SettingData::SetReloader(&PlayModeState::ReloadAll); }
