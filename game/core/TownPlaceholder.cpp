/*
 * Fills the town scene's labels once at start and wires its title button. Each part is looked up
 * by name and skipped when the node or its component is absent, so a partial layout still runs.
 */
#include "game/core/TownPlaceholder.h"

#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"

void TownPlaceholder::Start() {
  engine::Node& root = GetNode();
  if (engine::Node* mode = root.Find("TextMode"); mode != nullptr && mode->label) {
    mode->label->text = SettingData::ModeName(SettingData::PlayMode());
  }
  if (engine::Node* place = root.Find("TextPlace"); place != nullptr && place->label) {
    place->label->text = PlayerData::GetInstance().currentTownPlace;
  }
  if (engine::Node* back = root.Find("ButtonTitle"); back != nullptr && back->button) {
    // The lambda captures nothing, so it holds no pointer to this behaviour.
    back->button->onClick = [] { engine::SceneManager::Get().LoadScene(Const::Scene::Title); };
  }
}
