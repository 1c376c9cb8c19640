/*
 * Builds dialog nodes from layouts and turns button presses into one answer. A derived dialog
 * binds its buttons to result numbers; a press goes through Answer to the derived Deliver, and
 * then the node is destroyed.
 */
#include "game/presentation/DialogBase.h"

#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/presentation/SceneFadeManager.h"
#include "game/presentation/SoundManager.h"

engine::Node* DialogBase::Instantiate(std::string_view layout, engine::Node* parent) {
  if (parent == nullptr) {
    if (engine::Scene* scene = engine::SceneManager::Get().Current()) parent = scene->Find("Canvas");
  }
  if (parent == nullptr) {
    engine::Log::Error("Dialog: no parent and no Canvas for " + std::string(layout));
    return nullptr;
  }
  engine::Node* node = engine::LayoutLoader::Instantiate(layout, *parent);
  if (node == nullptr) engine::Log::Error("Dialog: cannot build " + std::string(layout));
  SceneFadeManager::KeepInFront();
  return node;
}

void DialogBase::SetLabel(const char* child, const std::string& text) {
  engine::Node* node = GetNode().Find(child);
  if (node != nullptr && node->label) node->label->text = text;
}

void DialogBase::BindButton(const char* child, int result) {
  engine::Node* node = GetNode().Find(child);
  if (node == nullptr || !node->button) {
    engine::Log::Error(std::string("Dialog: no button ") + child + " in " + GetNode().Name());
    return;
  }
  // The result is captured by value, so each button keeps its own number.
  node->button->onClick = [this, result] { Answer(result); };
}

void DialogBase::Answer(int result) {
  if (answered_ || GetNode().IsDestroyed()) return;
  // Set before Deliver, so a callback that leads back into Answer returns at once.
  answered_ = true;
  SoundManager::PlayButtonSE();
  // Delivery comes before Destroy, so the callback runs before the dialog's removal is requested.
  Deliver(result);
  GetNode().Destroy();
}
