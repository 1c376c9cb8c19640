#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Sequencer.h"

namespace engine {

// One loaded scene: a root node spanning the canvas, the scene's game time and its sequences. A frame
// step starts new behaviours, updates the active ones, resumes due sequences and then removes the nodes
// destroyed during the frame.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Node& Root() { return *root_; }
  const Node& Root() const { return *root_; }

  Node* Find(std::string_view name) const { return root_->Find(name); }
  Node* FindPath(std::string_view path) const { return root_->FindPath(path); }
  // The behaviour of type T on the node of that name, or null.
  template <typename T>
  T* FindBehaviour(std::string_view name) const {
    Node* node = Find(name);
    return node != nullptr ? node->GetBehaviour<T>() : nullptr;
  }

  Sequencer& Sequences() { return sequencer_; }
  const Sequencer& Sequences() const { return sequencer_; }
  double Time() const { return time_; }
  std::uint64_t FrameCount() const { return frame_; }

  void Step(double deltaSeconds);
  // Starts every behaviour not started yet (each frame does this first); with no time passing.
  void StartBehaviours();

 private:
  friend class Node;
  void ScheduleDestroy(Node* node) { pendingDestroy_.push_back(node); }
  void UpdateBehaviours(float deltaSeconds);
  void FlushDestroyed();

  std::string name_;
  Sequencer sequencer_;  // declared before the nodes: it outlives every behaviour of the scene
  std::unique_ptr<Node> root_;
  std::vector<Node*> pendingDestroy_;
  double time_ = 0.0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
