#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_DungeonEvent.h"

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
  // The boss scenes a floor names (BossScenarioLabelStart/End) are labels of the script: a scene that
  // started at an unknown label would run the script's first rows over the dungeon screen. `lines` holds
  // each event row's file line.
  static void CheckBossScenes(const ScenarioData& script, const std::vector<Entity_DungeonEvent::Param>& events,
                              const std::string& eventFile, const std::vector<int>& lines, ContentReport& report);
};
