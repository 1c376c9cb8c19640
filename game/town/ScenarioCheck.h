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
  // The boss scenes a floor names (BossScenarioLabelStart/End) are labels of the script, and every row
  // such a scene can reach is a word the dungeon's scenes know, every way ending in end_talk: otherwise
  // the scene would end early over the dungeon screen. `lines` holds each event row's file line.
  static void CheckBossScenes(const ScenarioData& script, const std::vector<Entity_DungeonEvent::Param>& events,
                              const std::string& eventFile, const std::vector<int>& lines, ContentReport& report);

 private:
  // The rows a boss scene can reach use only the dungeon scene's words and end with end_talk.
  static void CheckScene(const ScenarioData& script, const std::string& label, int start, ContentReport& report);
};
