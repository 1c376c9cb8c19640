#pragma once

namespace engine {

// Applies to a node and everything below it: alpha multiplies down the tree; `interactable` false makes
// every button below unpressable; `blocksInput` makes the node's own rect swallow presses (an input
// blocker or a cover over a bar).
struct CanvasGroup {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksInput = false;
};

}  // namespace engine
