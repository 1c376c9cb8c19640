#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

// The how-to-play pages: a viewer made from "Prefabs/System/Tutorial" that shows one page at a time
// (the children of its "Pages" object, in order), with next and previous buttons (ButtonNext,
// ButtonPrevious) that wrap around at both ends and a close button (ButtonClose). Opened from the title
// and the settings window.
class TutorialManager : public engine::Behaviour {
 public:
  static constexpr const char* kPrefab = "Prefabs/System/Tutorial";

  // Creates the viewer under `canvas`, or without one under the scene's "Canvas". Null when neither is
  // there or the prefab cannot be built (both logged).
  static TutorialManager* Show(engine::Node* canvas);

  void Start() override;

  void OnClickNext();
  void OnClickBack();
  // In the scene "Tutorial" this loads the title; anywhere else it removes the viewer.
  void OnClickClose();

  int CurrentPage() const { return page_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }

 private:
  void ShowPage(int page);

  std::vector<engine::Node*> pages_;
  int page_ = 0;
};
