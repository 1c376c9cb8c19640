#pragma once
#include "engine/Behaviour.h"

// The town scene until the town is built: shows the play mode and the town label where the game
// resumes, and a button back to the title.
class TownPlaceholder : public engine::Behaviour {
 public:
  void Start() override;
};
