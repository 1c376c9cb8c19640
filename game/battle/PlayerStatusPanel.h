#pragma once
#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace engine {
class Node;
}

// The status window: the player's condition, the derived battle numbers and card odds on one page, and
// the six parameters raised by growth points on the other. It only shows what PlayerStatus and the
// player state give, and turns presses into PlayerStatus calls. One at a time, over the current scene.
class PlayerStatusPanel : public engine::Behaviour {
 public:
  static constexpr const char* kLayout = "Prefabs/UI/StatusWindow";
  static constexpr const char* kNodeName = "StatusWindow";

  // Opens the window over the current scene (or gives the one already open); null without a scene.
  static PlayerStatusPanel* Open();
  static PlayerStatusPanel* GetInstance();  // the open window, or null

  void Start() override;
  void Update(float deltaSeconds) override;

  // What UpdateStatus shows, from the values of the last CalcStatus.
  void Refresh();
  void ShowPage(bool isGrowth);
  bool IsGrowthPage() const { return isGrowthPage_; }
  void OnClickLButton();            // the next parameter, 5 back to 0
  void OnClickRButton();            // raise the parameter under the cursor
  void OnClickStatusArea(int index);
  void MoveCursorParam(int index);
  void UpdateEnableButton();
  void CloseWindow();

  int cursorIndex = 0;
  float animationTick = 0;

 private:
  void Bind();
  engine::Node* Find(const char* path) const;
  void SetText(const char* path, const std::string& text) const;
  void SetShown(const char* path, bool shown) const;
  void RefreshParams();
  void RefreshDerived();
  void RefreshCards();
  void RefreshChips();
  void RefreshDying();
  void LayoutChips();

  bool bound_ = false;
  bool isGrowthPage_ = false;
  engine::Color windowColor_{};
  engine::Color hpTextColor_{};
  engine::Color raiseColor_{};
  std::array<engine::Node*, 6> params_{};
  engine::Node* highlight_ = nullptr;
};
