#pragma once
#include <array>
#include <optional>

#include "game/dungeon/DungeonArea.h"

// How the four command buttons show up to four command sets, and which command a pressed button means.
// Buttons 1 and 2 share the top row, 3 and 4 the bottom row. One or two commands give two wide buttons
// (1 and 3); three or four give half-width buttons, except that with three the third stays wide:
// a fork shows Left | Right over a wide Back.
class AreaButtonLayout {
 public:
  using CmdSets = std::array<DungeonArea::CmdSet, 4>;
  enum class Sprite { Wide, Half, Keep };

  struct Button {
    bool shown = true;
    Sprite sprite = Sprite::Keep;
    float captionX = 0.0f;  // the caption's horizontal position on its button
    int slot = -1;          // the command set it shows; -1 for none
  };
  static constexpr float CaptionShiftX = 17.0f;

  // The number of given command sets: up to the last slot that holds a command (an event may leave its
  // first slot empty and still offer the second on button 3).
  static int CountCommands(const CmdSets& cmdSet);
  // The plan of the four buttons for n given sets; none for n = 0 (the captions stay as they were).
  static std::optional<std::array<Button, 4>> Plan(int n);
  // The slot a button index (0 to 3) stands for: index 2 on an empty slot 2 is slot 1 (the Back of a
  // two-command area, shown on button 3). None for an index outside 0..3 or a slot without a command.
  static std::optional<int> SlotForIndex(const CmdSets& cmdSet, int index);
};
