#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "game/battle/BadStatusHelpController.h"

namespace engine {
class Node;
}

// The status window: the player's condition, the derived battle numbers and card odds on one page, and
// the six parameters raised by growth points on the other. It only shows what PlayerStatus and the
// player state give, and turns presses into PlayerStatus calls. The screen that holds it shows and hides
// it (the town's bottom bar); it refreshes whenever the status does, and again each time it is shown.
class PlayerStatusPanel : public engine::Behaviour {
 public:
  static constexpr const char* kLayout = "Prefabs/UI/StatusWindow";
  static constexpr const char* kNodeName = "StatusWindow";

  // The window of the current scene, shown or not; null when the scene has none.
  static PlayerStatusPanel* GetInstance();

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
  // A tap on a bad-status chip: its help opens, or closes when it is already open.
  void OnClickStatusChip(BadStatusHelpController::Type type);
  const BadStatusHelpController& Help() const { return help_; }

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
  std::uint64_t lastFrame_ = 0;  // the last frame it was updated on screen
  engine::Color windowColor_{};
  engine::Color hpTextColor_{};
  std::array<engine::Node*, 6> params_{};
  engine::Node* highlight_ = nullptr;
  BadStatusHelpController help_;
};
