/*
 * Turns a count of command sets into the look of four buttons, and a button index back into the
 * command set behind it.
 */
#include "game/dungeon/AreaButtonLayout.h"

namespace {
bool HasCommand(const DungeonArea::CmdSet& set) { return set.command != DungeonArea::Command::NONE; }
}  // namespace

int AreaButtonLayout::CountCommands(const CmdSets& cmdSet) {
  int n = 0;
  // Keeps the last used position, not a tally: a command in slot 1 alone gives 2.
  for (int i = 0; i < static_cast<int>(cmdSet.size()); ++i) {
    if (HasCommand(cmdSet[static_cast<std::size_t>(i)])) n = i + 1;
  }
  return n;
}

std::optional<std::array<AreaButtonLayout::Button, 4>> AreaButtonLayout::Plan(int n) {
  if (n <= 0) return std::nullopt;
  std::array<Button, 4> plan{};
  plan[0].sprite = n > 2 ? Sprite::Half : Sprite::Wide;
  plan[0].captionX = n > 2 ? CaptionShiftX : 0.0f;
  plan[1].shown = n > 2;
  plan[2].sprite = n == 4 ? Sprite::Half : Sprite::Wide;
  plan[2].captionX = n == 4 ? CaptionShiftX : 0.0f;
  plan[3].shown = n == 4;
  // With two wide buttons the second is button index 2, so it carries slot 1; SlotForIndex
  // reverses this.
  if (n <= 2) {
    plan[0].slot = 0;
    plan[2].slot = 1;
  } else {
    for (int i = 0; i < 4; ++i) plan[static_cast<std::size_t>(i)].slot = i;
  }
  return plan;
}

std::optional<int> AreaButtonLayout::SlotForIndex(const CmdSets& cmdSet, int index) {
  if (index < 0 || index > 3) return std::nullopt;
  int slot = index;
  if (index == 2 && !HasCommand(cmdSet[2])) slot = 1;
  if (!HasCommand(cmdSet[static_cast<std::size_t>(slot)])) return std::nullopt;
  return slot;
}
