#pragma once
#include "engine/Geometry.h"
#include "engine/Sequencer.h"
#include "engine/Task.h"

namespace engine {

class Node;
class Scene;

// A pointer event in canvas coordinates.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  Node* dragged = nullptr;  // for drops: the node whose drag ended here
};

// A controller attached to a node. Start runs before its first Update (once its node is active in a scene);
// Update runs every frame while the node is active; OnDestroy runs when the node is removed. Sequences it
// starts belong to it and are cancelled when it goes.
class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  virtual void Start() {}
  virtual void Update(float /*deltaSeconds*/) {}
  virtual void OnDestroy() {}

  // Pointer handling. A behaviour that answers true takes part in the hit test of its node.
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesDrop() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnDrop(const PointerEvent&) {}

  Node& GetNode() const { return *node_; }
  Scene* GetScene() const;

  Sequencer::Handle StartSequence(Task task, Sequencer::Kind kind = Sequencer::Kind::OneShot);
  void StopSequences();

  bool IsStarted() const { return started_; }

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool started_ = false;
};

}  // namespace engine
