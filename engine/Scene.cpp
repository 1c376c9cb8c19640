/*
 * Runs one scene's frame: it starts and updates behaviours, resumes sequences and removes
 * destroyed nodes, in that order. Behaviours are first gathered into a list, so callbacks can add
 * nodes or behaviours without disturbing the loop. Removal waits until the end of the frame.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/Behaviour.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<Node>(name_)) {
  root_->scene_ = this;
  root_->rect = RectTransform::Stretch();
}

Scene::~Scene() {
  // Sequences go first so that none outlasts the nodes it may use. The second CancelAll catches
  // those started while nodes were being notified.
  sequencer_.CancelAll();
  root_->NotifyDestroy();
  sequencer_.CancelAll();
  root_.reset();
}

namespace {
void CollectBehaviours(Node& node, std::vector<Behaviour*>& out, bool activeOnly) {
  // Returning here skips the whole subtree, not just this node.
  if (node.IsDestroyed() || (activeOnly && !node.IsActiveSelf())) return;
  for (const auto& b : node.Behaviours()) out.push_back(b.get());
  for (const auto& child : node.Children()) CollectBehaviours(*child, out, activeOnly);
}
}  // namespace

void Scene::StartBehaviours() {
  // Starting may add behaviours; they start in the same pass.
  for (int pass = 0; pass < 16; ++pass) {
    std::vector<Behaviour*> list;
    CollectBehaviours(*root_, list, true);
    bool any = false;
    for (Behaviour* b : list) {
      // Checked again because an earlier Start in this list may have destroyed or deactivated the
      // node.
      if (b->started_ || b->node_->IsDestroyed() || !b->node_->IsActiveInHierarchy()) continue;
      // Set before the call, so a nested StartBehaviours does not start it twice.
      b->started_ = true;
      any = true;
      b->Start();
    }
    if (!any) return;
  }
}

void Scene::UpdateBehaviours(float deltaSeconds) {
  std::vector<Behaviour*> list;
  CollectBehaviours(*root_, list, true);
  for (Behaviour* b : list) {
    if (!b->started_) continue;  // added during this frame: starts next frame
    if (b->node_->IsDestroyed() || !b->node_->IsActiveInHierarchy()) continue;
    b->Update(deltaSeconds);
  }
}

void Scene::Step(double deltaSeconds) {
  time_ += deltaSeconds;
  ++frame_;
  // Gives the sequencer the new time before any callback runs, so sequences begun in Start or
  // Update count from this frame.
  sequencer_.BeginFrame(time_, frame_);
  StartBehaviours();
  UpdateBehaviours(static_cast<float>(deltaSeconds));
  sequencer_.Step(time_, frame_);
  FlushDestroyed();
}

void Scene::FlushDestroyed() {
  // Notifying nodes may destroy more of them, which the next round handles. Beyond 64 rounds they
  // stay queued for the next frame.
  for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
    std::vector<Node*> pending;
    pending.swap(pendingDestroy_);
    // Only the top-most of the pending nodes: removing it removes those below.
    std::vector<Node*> top;
    for (Node* node : pending) {
      bool coveredByAncestor = false;
      for (Node* up = node->Parent(); up != nullptr; up = up->Parent()) {
        if (up->IsDestroyed()) {
          coveredByAncestor = true;
          break;
        }
      }
      if (!coveredByAncestor && std::find(top.begin(), top.end(), node) == top.end()) top.push_back(node);
    }
    // Every node is notified before the first is detached, so handlers still find the others in
    // the tree.
    for (Node* node : top) node->NotifyDestroy();
    for (Node* node : top) {
      if (Node* parent = node->Parent()) parent->DetachChild(node);
    }
  }
}

}  // namespace engine
