#pragma once

class ContentReport;
class ScenarioData;

// The content checker's checks of the scenario scripts: every command is a known word; every label a
// row names is defined, and defined once; conditions read cleanly; text ids, places, dungeons and
// pictures exist; the labels the game itself jumps to are there; the opening can end.
class ScenarioCheck {
 public:
  // Checks the shipped script (Data/ScenarioData).
  static void Check(ContentReport& report);
  static void CheckScript(const ScenarioData& script, ContentReport& report);
};
