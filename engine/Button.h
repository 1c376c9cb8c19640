#pragma once
#include <functional>

namespace engine {

// Makes its node pressable. A button that is not interactable still takes the press (nothing behind it
// gets it) but does nothing; its caption is drawn greyed.
struct Button {
  bool interactable = true;
  std::function<void()> onClick;
};

}  // namespace engine
