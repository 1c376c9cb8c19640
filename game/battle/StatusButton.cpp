/*
 * Makes its node pressable at start, adding a button where the layout gave none, and replaces its
 * click handler.
 */
#include "game/battle/StatusButton.h"

#include "engine/Node.h"
#include "game/battle/PlayerStatusPanel.h"
#include "game/presentation/SoundManager.h"

void StatusButton::Start() {
  engine::Node& node = GetNode();
  if (!node.button) node.AddButton();
  node.button->onClick = [] {
    SoundManager::PlayButtonSE();
    PlayerStatusPanel::Open();
  };
}
