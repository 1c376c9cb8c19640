#include "engine/InputDispatcher.h"

#include <cmath>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {
namespace {

bool HasBehaviour(const Node& node, bool (Behaviour::*query)() const) {
  for (const auto& b : node.Behaviours()) {
    if (((*b).*query)()) return true;
  }
  return false;
}

bool StillValid(const Scene* scene, const Node* node, std::uint64_t serial) {
  if (scene == nullptr || node == nullptr) return false;
  // The node may have been removed since the press: look it up in the tree (by address, then serial).
  std::vector<Node*> all;
  const_cast<Node&>(scene->Root()).CollectDrawOrder(all, nullptr);
  for (Node* n : all) {
    if (n == node) return n->Serial() == serial;
  }
  return false;
}

template <typename F>
void ForEachBehaviour(Node* node, F f) {
  if (node == nullptr) return;
  // Copy: a handler may add behaviours.
  std::vector<Behaviour*> list;
  for (const auto& b : node->Behaviours()) list.push_back(b.get());
  for (Behaviour* b : list) f(*b);
}

}  // namespace

InputDispatcher& InputDispatcher::Get() {
  static InputDispatcher dispatcher;
  return dispatcher;
}

bool InputDispatcher::TakesPresses(const Node& node) {
  if (node.button) return true;
  if (node.image && node.image->raycastTarget) return true;
  if (node.group && node.group->blocksInput) return true;
  return HasBehaviour(node, &Behaviour::HandlesClick) || HasBehaviour(node, &Behaviour::HandlesDrag) ||
         HasBehaviour(node, &Behaviour::HandlesDrop);
}

Node* InputDispatcher::HitTest(const Scene& scene, Vec2 position, const Node* ignore) {
  std::vector<Node*> order;
  // A node removed during this frame (a dialog just answered) still covers until the frame ends: the
  // press stops on it (PressHandler gives it no handler) instead of falling through to what lies behind.
  const_cast<Node&>(scene.Root()).CollectDrawOrder(order, ignore, Node::Removed::Kept);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Node* node = *it;
    if (node->Parent() == nullptr) continue;  // the scene root is not a target
    if (!TakesPresses(*node)) continue;
    if (node->EffectiveAlpha() <= 0.0f && !(node->group && node->group->blocksInput)) continue;
    if (node->WorldRect().Contains(position)) return node;
  }
  return nullptr;
}

Node* InputDispatcher::PressHandler(Node* hit) {
  for (Node* n = hit; n != nullptr; n = n->Parent()) {
    if (n->IsDestroyed()) return nullptr;  // going at the end of the frame: it swallows, nothing answers
    if (n->button || HasBehaviour(*n, &Behaviour::HandlesClick) || HasBehaviour(*n, &Behaviour::HandlesDrag)) {
      return n;
    }
    if (n->group && n->group->blocksInput) return nullptr;  // a blocker swallows
  }
  return nullptr;
}

bool InputDispatcher::IsHeld(const Node& node) const {
  return !dragging_ && pressed_ == &node && node.Serial() == pressedSerial_;
}

void InputDispatcher::Reset() {
  pressed_ = nullptr;
  dragNode_ = nullptr;
  pressedSerial_ = dragSerial_ = 0;
  dragging_ = false;
  scene_ = nullptr;
}

void InputDispatcher::PointerDown(Scene& scene, Vec2 position) {
  Reset();
  scene_ = &scene;
  pressPosition_ = lastPosition_ = position;
  Node* hit = HitTest(scene, position);
  pressed_ = PressHandler(hit);
  if (pressed_ != nullptr) pressedSerial_ = pressed_->Serial();
  if (pressed_ != nullptr && HasBehaviour(*pressed_, &Behaviour::HandlesDrag)) {
    dragNode_ = pressed_;
    dragSerial_ = pressedSerial_;
  }
  PointerEvent e{position, position, {}, nullptr};
  ForEachBehaviour(pressed_, [&](Behaviour& b) { b.OnPointerDown(e); });
}

void InputDispatcher::PointerMove(Scene& scene, Vec2 position) {
  if (scene_ != &scene || dragNode_ == nullptr) return;
  if (!StillValid(scene_, dragNode_, dragSerial_)) {
    Reset();
    return;
  }
  PointerEvent e{position, pressPosition_, {position.x - lastPosition_.x, position.y - lastPosition_.y}, dragNode_};
  if (!dragging_) {
    const float dx = position.x - pressPosition_.x;
    const float dy = position.y - pressPosition_.y;
    if (std::sqrt(dx * dx + dy * dy) < kDragThreshold) return;
    dragging_ = true;
    ForEachBehaviour(dragNode_, [&](Behaviour& b) {
      if (b.HandlesDrag()) b.OnBeginDrag(e);
    });
  }
  lastPosition_ = position;
  if (!StillValid(scene_, dragNode_, dragSerial_)) return;
  ForEachBehaviour(dragNode_, [&](Behaviour& b) {
    if (b.HandlesDrag()) b.OnDrag(e);
  });
}

void InputDispatcher::PointerUp(Scene& scene, Vec2 position) {
  if (scene_ != &scene) {
    Reset();
    return;
  }
  PointerEvent e{position, pressPosition_, {position.x - lastPosition_.x, position.y - lastPosition_.y}, nullptr};
  if (dragging_) {
    Node* dragged = StillValid(scene_, dragNode_, dragSerial_) ? dragNode_ : nullptr;
    e.dragged = dragged;  // a card removed mid-drag is not handed to the drop target
    Node* target = HitTest(scene, position, dragged);
    for (Node* n = target; n != nullptr; n = n->Parent()) {
      if (n->IsDestroyed()) break;  // a closing window covers until the frame ends and takes no drop
      if (HasBehaviour(*n, &Behaviour::HandlesDrop)) {
        ForEachBehaviour(n, [&](Behaviour& b) {
          if (b.HandlesDrop()) b.OnDrop(e);
        });
        break;
      }
      if (n->group && n->group->blocksInput) break;
    }
    if (dragged != nullptr && StillValid(scene_, dragged, dragSerial_)) {
      ForEachBehaviour(dragged, [&](Behaviour& b) {
        if (b.HandlesDrag()) b.OnEndDrag(e);
      });
    }
    Reset();
    return;
  }
  Node* pressed = StillValid(scene_, pressed_, pressedSerial_) ? pressed_ : nullptr;
  Reset();
  if (pressed == nullptr) return;
  ForEachBehaviour(pressed, [&](Behaviour& b) { b.OnPointerUp(e); });
  // A click needs the release over the same handler it was pressed on.
  if (PressHandler(HitTest(scene, position)) != pressed) return;
  if (pressed->button) {
    if (pressed->IsPressable() && pressed->button->onClick) {
      auto onClick = pressed->button->onClick;  // the handler may remove the button
      onClick();
    }
    return;
  }
  ForEachBehaviour(pressed, [&](Behaviour& b) {
    if (b.HandlesClick()) b.OnPointerClick(e);
  });
}

}  // namespace engine
