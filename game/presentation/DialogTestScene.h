#pragma once
#include "engine/Behaviour.h"

// Test scene "DialogTest" (registered for the headless runner only): its buttons open the OK and yes/no
// dialogs (alone and stacked) and types a message, and its result label shows each answer, so play scripts can check them.
class DialogTestScene : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = "DialogTest";
  void Start() override;

 private:
  void ShowResult(const char* dialog, int dialogId, const char* result);
};
