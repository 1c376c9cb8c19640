#pragma once
#include <functional>

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

// The scene's bottom button bar and its input blockers, found by the object name "UIManager". Its
// children: ButtonItem, ButtonEquip, ButtonDungeon, ButtonStatus, ButtonOption, LockBottomButton (a cover
// over the bar) and PanelInputDisable (a cover over the whole screen).
class UIManager : public engine::Behaviour {
 public:
  static UIManager* GetInstance();

  void Start() override;

  void DisableBottomButton();
  void EnableBottomButton(bool isEnable);
  void SetEnableBottomButton(bool isItem, bool isEquip, bool isDungeon, bool isStatus, bool isOption);
  void SetEnableBottomAllButton(bool isEnableAll);
  void SetEnableBottomItemOnly();
  void SetEnableBottomEquipOnly();
  void ResetEnableBottomBottun();

  void DisableInput();
  void EnableInput(bool isEnable);

  // Runs `action` after `interval` seconds, unless this scene's UIManager is gone by then.
  void DelayFunc(float interval, std::function<void()> action);

  engine::Node* buttonItem = nullptr;
  engine::Node* buttonEquip = nullptr;
  engine::Node* buttonDungeon = nullptr;
  engine::Node* buttonStatus = nullptr;
  engine::Node* buttonOption = nullptr;
  engine::Node* lockBottomButtonObject = nullptr;
  engine::Node* panelInputDisable = nullptr;

 private:
  void Bind();
  bool bound_ = false;
};
