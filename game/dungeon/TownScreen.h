#pragma once
#include <functional>
#include <string>

// The town screen as the dungeon sees it. The dungeon shares the town's screen (its background, input
// blocker and full-screen fade) and hands the screen back when the player leaves; the town's controller
// (TownManager) implements this, so the dungeon needs no part of the town.
class TownScreen {
 public:
  using Action = std::function<void()>;
  virtual ~TownScreen() = default;

  // The town's full-screen input blocker, as held by the dungeon (the town's own moves hold it apart).
  virtual void SetInputDisable(bool isDisable) = 0;
  // Leaves the dungeon screen for the town at the player's town place; callback runs when the town is up.
  virtual void SwitchTown(Action callback) = 0;
  // Fades the full-screen panel to black (cover) or away over `seconds`, then runs the action.
  virtual void FadeScreen(bool cover, float seconds, Action action) = 0;
  // The text to show in place of `message` when the player is weighed down by their equipment.
  virtual std::string ReplaceTiredMessage(const std::string& message) = 0;
  // Opens the bag window of items (isEquip false) or of equipment so the player can make room for a find
  // that does not fit; while it is open only its own bottom button works. onClose runs once when it closes.
  // False, running nothing, when the town has no such window.
  virtual bool OpenWindowForFullBag(bool /*isEquip*/, Action /*onClose*/) { return false; }
};
