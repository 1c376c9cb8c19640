#pragma once
#include "engine/Behaviour.h"

// Put on a button node: a press opens the status window (PlayerStatusPanel). The placeholder town and
// the bottom bar use it, so any screen can offer the window from its layout alone.
class StatusButton : public engine::Behaviour {
 public:
  void Start() override;
};
