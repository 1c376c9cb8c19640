#pragma once

// What Viruz does for magic stones: travel to the first day, the last day or a given day, and the reset
// of the growth parameters; the forced return to the first day that ends the thirty days; and the way
// out to the ending.
class ViruzCommands {
 public:
  static void Install();

  static constexpr int StonePrice = 10;
};
