#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {

class Node;
class Scene;

// Turns pointer presses, moves and releases (canvas coordinates) into clicks, drags and drops on the
// current scene. The hit test goes front to back (last drawn first); the front-most node that takes
// presses gets them, so a blocker in front swallows them. Every backend feeds this one dispatcher.
class InputDispatcher {
 public:
  static InputDispatcher& Get();

  void PointerDown(Scene& scene, Vec2 position);
  void PointerMove(Scene& scene, Vec2 position);
  void PointerUp(Scene& scene, Vec2 position);
  void Reset();  // forget a press in progress (on a scene change)

  // The front-most node at `position` that takes presses, or null. `ignore` (and what is below it) is
  // skipped: the node being dragged does not hide its drop target.
  static Node* HitTest(const Scene& scene, Vec2 position, const Node* ignore = nullptr);
  // The node that handles a press on `hit`: the nearest node from `hit` up with a button or a behaviour
  // that handles clicks or drags; null when the press is swallowed.
  static Node* PressHandler(Node* hit);
  static bool TakesPresses(const Node& node);
  bool IsDragging() const { return dragging_; }
  // Whether `node` handles the press being held now (down, not yet released, not turned into a drag): the
  // window draws such a button pressed.
  bool IsHeld(const Node& node) const;

  static constexpr float kDragThreshold = 8.0f;

 private:
  Node* pressed_ = nullptr;     // handler of the current press
  Node* dragNode_ = nullptr;    // node with the drag behaviour, when the press may become a drag
  std::uint64_t pressedSerial_ = 0;  // the nodes' serials: the same address later may be another node
  std::uint64_t dragSerial_ = 0;
  bool dragging_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  const Scene* scene_ = nullptr;
};

}  // namespace engine
