#pragma once
#include <vector>

// Where the monsters of a battle stand on the monster panel: side by side without gaps, centred as a
// group, each drawn at three times its picture's size (held to the panel's height). Each monster stands in
// a cell at least as wide as its turn marks and HP bar; when the cells would run past the screen's edges
// (two or three large monsters), every picture is drawn smaller by one factor, so that each monster, its
// marks and its bar stay whole on the screen and the sizes keep their order.
class MonsterLayout {
 public:
  static constexpr float PanelWidth = 720.0f;
  static constexpr float Margin = 8.0f;          // kept free at either edge of the screen
  static constexpr float MinCellWidth = 220.0f;  // seven turn marks, the HP bar under them
  static constexpr float MaxHeight = 444.0f;     // the monsters stand on this line of the panel
  static constexpr float PictureScale = 3.0f;

  struct Place {
    float centre = 0;     // x of the cell's centre, from the panel's centre
    float cellWidth = 0;  // the monster's room: its turn marks, bar and numbers stay within it
    float width = 0;      // the picture as drawn
    float height = 0;
  };

  // The places of pictures of these pixel sizes (width, height), in list order.
  struct PixelSize {
    float width = 0;
    float height = 0;
  };
  static std::vector<Place> Arrange(const std::vector<PixelSize>& pictures);
};
