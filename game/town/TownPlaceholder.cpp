/*
 * Puts a small street menu on the town screen and wires up its two choices. The same table lookup
 * decides whether the dungeon choice is greyed and which dungeon a click enters, so the two agree
 * as long as the table does not change. A choice that does not leave the town draws the whole menu
 * again.
 */
#include "game/town/TownPlaceholder.h"

#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/ExplorationRules.h"
#include "game/town/TownManager.h"

const Entity_DungeonData::Param* TownPlaceholder::FirstDungeon() {
  for (const auto& row : DungeonData::GetInstance().List()) {
    // Table order decides: if otherwise eligible rows have 0, 3 and 5 floors, the second one is
    // returned.
    if (row.MaxFloor >= 1 && !ExplorationRules::IsTournamentDungeon(row.Id) &&
        row.Id != Const::Id::BattleTutorialDungeonId) {
      return &row;
    }
  }
  return nullptr;
}

void TownPlaceholder::Show(TownManager& town) {
  town.currentTownData = &TownData::GetTownData(TownData::Place::Street);
  town.UpdateBGImage();
  if (engine::Node* mode = town.GetNode().Find("TextMode"); mode != nullptr && mode->label) {
    mode->label->text = SettingData::ModeName(SettingData::PlayMode());
  }
  town.SetMessage(Str::TOWN_GATE_DESC, true);
  town.SetSelectionText(StringData::Get(Str::TOWN_STREET_SELECT_3), 0, FirstDungeon() == nullptr);
  town.SetSelectionText(StringData::Get(Str::TOWN_GATE_TITLE), 1, false);
  town.SetSelectionText("", 2, false);
  town.SetSelectionText("", 3, false);
  town.onSelect = [&town](int index) {
    if (index == 0 && town.SwitchTownToDungeon(FirstDungeon(), 0)) return;
    if (index == 1) {
      engine::SceneManager::Get().LoadScene(Const::Scene::Title);
      return;
    }
    Show(town);  // nothing to enter: the choices come back
  };
}
