/*
 * Ties a behaviour's sequences to the scene of its node: they start in that scene's sequencer with
 * the behaviour as owner, and StopSequences cancels them by that owner.
 */
#include "engine/Behaviour.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

Behaviour::~Behaviour() = default;

Scene* Behaviour::GetScene() const { return node_ != nullptr ? node_->GetScene() : nullptr; }

Sequencer::Handle Behaviour::StartSequence(Task task, Sequencer::Kind kind) {
  Scene* scene = GetScene();
  // Without a scene nothing can run the task, so it is dropped and the caller gets an empty
  // handle.
  if (scene == nullptr) {
    Log::Error("StartSequence: the behaviour is not in a scene");
    return {};
  }
  return scene->Sequences().Start(std::move(task), this, kind);
}

void Behaviour::StopSequences() {
  if (Scene* scene = GetScene()) scene->Sequences().CancelOwner(this);
}

}  // namespace engine
