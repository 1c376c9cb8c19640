/*
 * Makes the dungeon screen available to the engine: it registers the behaviours that layouts name,
 * links the random events and chests to the dungeon and the battle, and adds the debug commands.
 */
#include "game/dungeon/DungeonSetup.h"

#include <memory>
#include <ostream>

#include "engine/BehaviourRegistry.h"
#include "game/core/DebugCommands.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonScenePanel.h"
#include "game/dungeon/EventDebug.h"
#include "game/dungeon/RandomEvent.h"
#include "game/dungeon/TreasureEvent.h"
#include "game/dungeon/WalkDebug.h"

void DungeonSetup::Install() {
  // Registered with its own factory because the controller's constructor takes the layout's
  // params; the behaviours below use the plain form.
  engine::BehaviourRegistry::Get().Register("DungeonController", [](engine::Node&, const nlohmann::json& params) {
    return std::make_unique<DungeonController>(params);
  });
  engine::BehaviourRegistry::Get().Register<RandomEvent>("RandomEvent");
  engine::BehaviourRegistry::Get().Register<TreasureEvent>("TreasureEvent");
  engine::BehaviourRegistry::Get().Register<DungeonScenePanel>("DungeonScenePanel");
  RandomEvent::LinkDungeon();
  TreasureEvent::LinkBattle();
  EventDebug::Register();
  WalkDebug::Register();

  // debug where: the player's place in the dungeon, for bug reports.
  DebugCommands::Register("where", "where  (dungeon id, floor, area index, area kind and event)",
                          [](engine::HeadlessRunner& runner, const std::string&) {
                            const DungeonController* dungeon = DungeonController::GetInstance();
                            const DungeonArea* area = dungeon != nullptr ? dungeon->CurrentDungeonArea() : nullptr;
                            // Checks the controller, the area and the dungeon's data, since the
                            // report below reads through each of them.
                            if (dungeon == nullptr || !dungeon->IsInDungeon() || area == nullptr ||
                                dungeon->DungeonData() == nullptr) {
                              runner.Out() << "where: not in a dungeon\n";
                              // Being outside a dungeon is a valid answer, so the command succeeds
                              // and a tester's script does not stop on it.
                              return DebugCommands::Ok();
                            }
                            // Prints one line, such as "where: dungeon 3 floor 2 area 14",
                            // followed by the names of the area's kind and event.
                            runner.Out() << "where: dungeon " << dungeon->DungeonData()->Id << " floor "
                                         << area->Floor() << " area " << area->Index << " "
                                         << DungeonArea::AreaName(area->Area) << " "
                                         << DungeonArea::EventName(area->Event) << "\n";
                            return DebugCommands::Ok();
                          });
}
