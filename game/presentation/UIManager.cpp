/*
 * Switches the bottom button bar and a screen-wide input blocker on and off, and runs delayed
 * actions for the scene. The bar is held back in two independent ways: a cover node laid over it,
 * and the interactable flag on each button. The public switches reach Bind before they touch a
 * node, so they also work before Start has run. A child that was not found stays null and is
 * skipped by the helpers.
 */
#include "game/presentation/UIManager.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"

namespace {
void SetPressable(engine::Node* button, bool pressable) {
  if (button != nullptr && button->button) button->button->interactable = pressable;
}
void Show(engine::Node* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}
// The parameters are taken by value because the coroutine keeps them across the wait; a reference
// to the caller's function could dangle by then. An empty action is skipped.
engine::Task After(float seconds, std::function<void()> action) {
  co_await engine::Wait{seconds};
  if (action) action();
}
}  // namespace

UIManager* UIManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<UIManager>("UIManager") : nullptr;
}

void UIManager::Bind() {
  // The lookup runs once: a child missing at that moment is not searched for again. Fields already
  // filled keep their node.
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  auto find = [&root](engine::Node*& field, const char* name) {
    if (field == nullptr) field = root.Find(name);
  };
  find(buttonItem, "ButtonItem");
  find(buttonEquip, "ButtonEquip");
  find(buttonDungeon, "ButtonDungeon");
  find(buttonStatus, "ButtonStatus");
  find(buttonOption, "ButtonOption");
  find(lockBottomButtonObject, "LockBottomButton");
  find(panelInputDisable, "PanelInputDisable");
}

void UIManager::Start() { Bind(); }

void UIManager::DisableBottomButton() { EnableBottomButton(false); }

void UIManager::EnableBottomButton(bool isEnable) {
  Bind();
  // Moves only the cover; buttons made unpressable by SetEnableBottomButton stay so after the
  // cover is gone.
  Show(lockBottomButtonObject, !isEnable);
}

void UIManager::SetEnableBottomButton(bool isItem, bool isEquip, bool isDungeon, bool isStatus, bool isOption) {
  Bind();
  SetPressable(buttonItem, isItem);
  SetPressable(buttonEquip, isEquip);
  SetPressable(buttonDungeon, isDungeon);
  SetPressable(buttonStatus, isStatus);
  SetPressable(buttonOption, isOption);
  // One pressable button is enough to lift the cover, which would otherwise block it. With five
  // false flags the cover stays as it was.
  if (isItem || isEquip || isDungeon || isStatus || isOption) Show(lockBottomButtonObject, false);
}

void UIManager::SetEnableBottomAllButton(bool isEnableAll) {
  SetEnableBottomButton(isEnableAll, isEnableAll, isEnableAll, isEnableAll, isEnableAll);
}

void UIManager::SetEnableBottomItemOnly() { SetEnableBottomButton(true, false, false, false, false); }
void UIManager::SetEnableBottomEquipOnly() { SetEnableBottomButton(false, true, false, false, false); }
void UIManager::ResetEnableBottomBottun() { SetEnableBottomAllButton(true); }

void UIManager::DisableInput() { EnableInput(false); }

void UIManager::EnableInput(bool isEnable) {
  Bind();
  Show(panelInputDisable, !isEnable);
}

void UIManager::DelayFunc(float interval, std::function<void()> action) {
  StartSequence(After(interval, std::move(action)));
}
