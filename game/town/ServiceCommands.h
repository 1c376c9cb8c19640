#pragma once

// The town's hospitality: the inn's rest and night, and the tavern's drink with its rumour.
class ServiceCommands {
 public:
  static void Install();

  static constexpr int InnRestMinutes = 8 * 60;
  static constexpr int BarDrinkHpPercent = 20;
  // Whether the free-drink question is still to be asked; shared by both play modes (no prefix).
  static constexpr const char* KeyBarDrinkDialogShow = "ScenarioManager.IsBarDrinkDialogShow";
};
