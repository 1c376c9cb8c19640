#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"

namespace engine {

class Behaviour;
class Scene;

// A screen object: a name, a place in the tree, a rect, optional UI parts and behaviours. Children are
// drawn after (in front of) their parent, in order. Removal is deferred to the end of the frame.
class Node {
 public:
  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return name_; }
  // Unique for the run: tells this node from a later one that happens to get the same address.
  std::uint64_t Serial() const { return serial_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Node* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  Node& AddChild(std::unique_ptr<Node> child);
  Node& CreateChild(std::string name);
  // Detaches a child at once (no OnDestroy; its behaviours' sequences are cancelled); prefer Destroy().
  std::unique_ptr<Node> DetachChild(Node* child);
  void SetAsLastSibling();
  int SiblingIndex() const;

  bool IsActiveSelf() const { return active_; }
  bool IsActiveInHierarchy() const;
  void SetActive(bool active) { active_ = active; }

  RectTransform rect;
  Rect WorldRect() const;  // in canvas coordinates
  // A canvas point in this node's local frame (origin at its pivot, y down), for drops on panels.
  Vec2 ScreenToLocal(Vec2 canvasPoint) const;

  std::optional<Image> image;
  // What a picture shows, in words, for the text view of the screen (text mode, scripts); the window draws
  // nothing of it.
  std::string altText;
  std::optional<Label> label;
  std::optional<Button> button;
  std::optional<CanvasGroup> group;
  Image& AddImage() { return image.emplace(); }
  Label& AddLabel() { return label.emplace(); }
  Button& AddButton() { return button.emplace(); }
  CanvasGroup& AddGroup() { return group.emplace(); }

 // Gives the rect the pixel size of the image's picture; false (rect unchanged) without a readable picture.
  bool SetNativeSize();

  float EffectiveAlpha() const;       // product of the canvas-group alphas up the tree
  bool EffectiveInteractable() const; // no canvas group up the tree turns interaction off
  bool IsPressable() const;           // an active, interactable button

  // Search: a direct child by name; any descendant by name (depth first, draw order); a path "A/B/C"
  // of child names below this node. Nodes waiting for removal are skipped.
  Node* FindChild(std::string_view name) const;
  Node* Find(std::string_view name) const;
  Node* FindPath(std::string_view path) const;
  std::string Path() const;
  // This node and every active one below it that is not being removed, in draw order (parents before
  // children, children in order); `skip` and what lies below it are left out. With `Removed::Kept`,
  // nodes waiting for removal at the end of the frame are listed too (the hit test: they still cover).
  enum class Removed { Skipped, Kept };
  void CollectDrawOrder(std::vector<Node*>& out, const Node* skip = nullptr, Removed removed = Removed::Skipped);  // names from the scene root down, "Canvas/Dialog/ButtonOk"

  template <typename T, typename... Args>
  T* AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = behaviour.get();
    Attach(std::move(behaviour));
    return raw;
  }
  Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour) { return Attach(std::move(behaviour)); }
  template <typename T>
  T* GetBehaviour() const {
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  // Removes this node and everything below it at the end of the frame: behaviours get OnDestroy and
  // their sequences are cancelled. A node outside any scene is removed from its parent at once.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  Scene* GetScene() const;

 private:
  friend class Scene;
  Behaviour* Attach(std::unique_ptr<Behaviour> behaviour);
  void NotifyDestroy();  // OnDestroy on behaviours below, children first
  void CancelSequences(Sequencer& sequencer);  // of every behaviour here and below

  std::string name_;
  std::uint64_t serial_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on a scene's root only
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool active_ = true;
  bool destroyed_ = false;
};

}  // namespace engine
