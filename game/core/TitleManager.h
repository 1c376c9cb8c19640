#pragma once
#include "engine/Behaviour.h"

namespace engine {
class Node;
}

// The title screen: the story and challenge buttons.
class TitleManager : public engine::Behaviour {
 public:
  void Start() override;

  void OnClickStoyMode();
  void OnClickChallengeMode();

 private:
  void ShowChoice(const char* text);
  engine::Node* textStatus_ = nullptr;
};
