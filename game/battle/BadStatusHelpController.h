#pragma once
#include <optional>
#include <string>

namespace engine {
class Node;
}

// The help a tap on a bad-status chip of the status window opens: the chip's own look and what the
// status does, with the player's counters. A tap on the help (or on the same chip) closes it.
class BadStatusHelpController {
 public:
  enum class Type { Confuse = 0, Bleed = 1, Poison = 2, Paralysis = 3, Stone = 4, Curse = 5 };

  // The help text of a status as the player stands now; confusion has none.
  static std::string HelpText(Type type);
  // The chip of a status in the window ("StatusBleed" ...); none for confusion, which has no chip.
  static const char* ChipName(Type type);
  // Whether the player has the status (the chip is shown).
  static bool IsOn(Type type);

  // The help panel (children "Icon", "Icon/Text", "Text") and the node the chips live under.
  void Bind(engine::Node* panel, engine::Node* chips);
  void ShowHelp(Type type);
  void HideHelp();
  std::optional<Type> Shown() const { return shown_; }
  // After a refresh: the open help follows the counters, and closes when the status has gone.
  void Refresh();

 private:
  void Fill(Type type);
  engine::Node* panel_ = nullptr;
  engine::Node* chips_ = nullptr;
  std::optional<Type> shown_;
};
