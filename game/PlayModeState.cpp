#include "game/PlayModeState.h"

#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"
#include "game/dungeon/DungeonManager.h"
#include "game/equipment/EquipManager.h"
#include "game/items/ItemManager.h"
#include "game/items/MaterialManager.h"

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
  // In this order: the characters' friendships, unlocks and talks (CharacterData), the equipment, the
  // player, items, quests, materials, the dungeon catalogue. Each subsystem adds its Reload here. The
  // equipment comes before the player: the player's maximum HP counts the equipment, so a new
  // character's full HP must follow this mode's gear, not the other mode's.
  Reload<EquipManager>();
  Reload<PlayerData>();
  Reload<ItemManager>();
  Reload<MaterialManager>();
  Reload<DungeonManager>();
}

void PlayModeState::Install() { SettingData::SetReloader(&PlayModeState::ReloadAll); }
