/*
 * Keeps the node tree, in which a parent owns its children and a child points back to its parent.
 * Visibility, alpha, interaction and position are worked out by walking up the parents on request,
 * so a change higher up needs no update below. Destroy marks a node and hands it to the scene,
 * which is found through the root; without a scene it notifies the behaviours and detaches the
 * node at once.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/PictureInfo.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Counts from 1, so no node has serial 0.
std::uint64_t NextSerial() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Node::Node(std::string name) : name_(std::move(name)), serial_(NextSerial()) {}

Node::~Node() {
  // Children first, then our behaviours, so nothing below outlives what it may point to.
  children_.clear();
  behaviours_.clear();
}

// Takes ownership of `child`, which must not be null. The returned reference stays good when
// children_ grows, since the vector moves only the pointers and not the nodes.
Node& Node::AddChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

Node& Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

std::unique_ptr<Node> Node::DetachChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  // Only direct children are searched; for a deeper or foreign node the tree stays as it is.
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  // Out of the scene, its behaviours' sequences would resume on behaviours nobody steps or owns.
  if (Scene* scene = GetScene()) owned->CancelSequences(scene->Sequences());
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  // Moves this node to the end, in front of its siblings, and keeps the order of the others: with
  // B as this node, A B C D becomes A C D B.
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

int Node::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

bool Node::IsActiveInHierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (!n->active_ || n->destroyed_) return false;
  }
  return true;
}

Rect Node::WorldRect() const {
  // Resolves from the root down by recursion, each rect inside its parent's. The root's own `rect`
  // is ignored.
  const Rect parentRect = parent_ != nullptr ? parent_->WorldRect() : Rect{0, 0, kCanvasWidth, kCanvasHeight};
  if (parent_ == nullptr) return parentRect;  // a root spans the canvas
  return rect.Resolve(parentRect);
}

// The origin is the pivot's place on the canvas. With r.x = 100, r.w = 200 and pivot.x = 0.5 it
// lies at x = 200, so a canvas x of 250 gives a local x of 50.
Vec2 Node::ScreenToLocal(Vec2 canvasPoint) const {
  const Rect r = WorldRect();
  return {canvasPoint.x - (r.x + rect.pivot.x * r.w), canvasPoint.y - (r.y + rect.pivot.y * r.h)};
}

// PixelSize already divides by the file's density, so a 200 pixel wide "@2x" picture sets a width
// of 100.
bool Node::SetNativeSize() {
  if (!image || image->sprite.empty()) return false;
  const auto size = PictureInfo::PixelSize(image->sprite);
  if (!size) return false;
  rect.size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  return true;
}

// Groups multiply: 0.5 on this node and 0.5 on an ancestor give 0.25. Nodes without a group change
// nothing.
float Node::EffectiveAlpha() const {
  float alpha = 1.0f;
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (n->group) alpha *= n->group->alpha;
  }
  return alpha;
}

bool Node::EffectiveInteractable() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (n->group && !n->group->interactable) return false;
  }
  return true;
}

bool Node::IsPressable() const {
  return button && button->interactable && IsActiveInHierarchy() && EffectiveInteractable();
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (!child->destroyed_ && child->name_ == name) return child.get();
  }
  return nullptr;
}

// Each child is searched to its full depth before the next one, so a match deep below the first
// child wins over a second child that bears the name itself.
Node* Node::Find(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->destroyed_) continue;
    if (child->name_ == name) return child.get();
    if (Node* found = child->Find(name)) return found;
  }
  return nullptr;
}

// For "A/B" the first round takes "A" and moves start to 2, the second takes "B" and moves start
// to 4, past the size of 3, which ends the loop. An empty path or a trailing slash looks for a
// child with an empty name.
Node* Node::FindPath(std::string_view path) const {
  const Node* current = this;
  std::size_t start = 0;
  while (current != nullptr && start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    current = current->FindChild(path.substr(start, end - start));
    start = end + 1;
  }
  return const_cast<Node*>(current);
}

// Returning early drops the whole subtree. Only flags from this node down are tested, so a call
// that starts below an inactive ancestor still lists nodes.
void Node::CollectDrawOrder(std::vector<Node*>& out, const Node* skip, Removed removed) {
  if (!active_ || (destroyed_ && removed == Removed::Skipped) || this == skip) return;
  out.push_back(this);
  for (const auto& child : children_) child->CollectDrawOrder(out, skip, removed);
}

// The root's name is left out: a root yields the empty string and its children start the path.
std::string Node::Path() const {
  if (parent_ == nullptr) return "";
  const std::string above = parent_->Path();
  return above.empty() ? name_ : above + "/" + name_;
}

Behaviour* Node::Attach(std::unique_ptr<Behaviour> behaviour) {
  behaviour->node_ = this;
  behaviours_.push_back(std::move(behaviour));
  return behaviours_.back().get();
}

void Node::Destroy() {
  if (scene_ != nullptr) {
    Log::Error("Scene: the scene root cannot be destroyed");  // it goes with its scene
    return;
  }
  if (destroyed_) return;
  // Set before anything else happens, so a repeated call, say from an OnDestroy, ends at the check
  // above.
  destroyed_ = true;
  for (const Node* up = parent_; up != nullptr; up = up->parent_) {
    if (up->destroyed_) return;  // goes with the ancestor already on its way out
  }
  if (Scene* scene = GetScene()) {
    scene->ScheduleDestroy(this);
    return;
  }
  // Behaviours are told while the node still hangs in its tree. DetachChild then returns the
  // owning pointer, which is dropped here. A node without a parent is only marked and notified;
  // its owner still has to free it.
  NotifyDestroy();
  if (parent_ != nullptr) parent_->DetachChild(this);  // frees this node; nothing may follow
}

void Node::CancelSequences(Sequencer& sequencer) {
  for (const auto& child : children_) child->CancelSequences(sequencer);
  for (const auto& b : behaviours_) sequencer.CancelOwner(b.get());
}

// Cancelling before OnDestroy ends what the behaviour already had running; the second cancel is
// needed because OnDestroy may start sequences on a behaviour about to be freed.
void Node::NotifyDestroy() {
  for (const auto& child : children_) child->NotifyDestroy();
  Scene* scene = GetScene();
  for (const auto& b : behaviours_) {
    if (scene != nullptr) scene->Sequences().CancelOwner(b.get());
    b->OnDestroy();
    if (scene != nullptr) scene->Sequences().CancelOwner(b.get());  // anything OnDestroy started
  }
}

// Only a root carries scene_, so the walk goes to the top; null means the tree belongs to no
// scene.
Scene* Node::GetScene() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n->scene_;
}

}  // namespace engine
