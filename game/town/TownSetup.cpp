#include "game/town/TownSetup.h"

#include <memory>

#include "engine/BehaviourRegistry.h"
#include "game/core/DebugCommands.h"
#include "game/core/Lib.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonController.h"
#include "game/town/TownManager.h"

namespace {

// debug dungeon ID [FLOOR]: into dungeon ID at that floor's start (counted from 0), as the dungeon list
// would enter it.
engine::HeadlessRunner::Result DebugDungeon(engine::HeadlessRunner&, const std::string& args) {
  const auto space = args.find(' ');
  const auto id = Lib::TryStringToInt(args.substr(0, space));
  const auto floor = space == std::string::npos ? std::optional<int>(0) : Lib::TryStringToInt(args.substr(space + 1));
  if (!id || !floor) return DebugCommands::Error("debug dungeon: needs a dungeon id and an optional floor: " + args);
  const auto* dungeon = DungeonData::GetInstance().GetData(*id);
  if (dungeon == nullptr) return DebugCommands::Error("debug dungeon: no dungeon " + std::to_string(*id));
  if (*floor < 0 || *floor >= dungeon->MaxFloor) {
    return DebugCommands::Error("debug dungeon: dungeon " + std::to_string(*id) + " has floors 0 to " +
                                std::to_string(dungeon->MaxFloor - 1));
  }
  TownManager* town = TownManager::GetInstance();
  if (town == nullptr) return DebugCommands::Error("debug dungeon: the town screen is not up");
  const DungeonController* inside = town->GetDungeonController();
  if ((inside != nullptr && inside->IsInDungeon()) || town->IsMoving()) {
    return DebugCommands::Error("debug dungeon: only in town, when the screen has settled");
  }
  if (!town->SwitchTownToDungeon(dungeon, 0, *floor)) {
    return DebugCommands::Error("debug dungeon: dungeon " + std::to_string(*id) + " cannot be built");
  }
  return DebugCommands::Ok();
}

}  // namespace

void TownSetup::Install() {
  engine::BehaviourRegistry::Get().Register("TownManager", [](engine::Node&, const nlohmann::json& params) {
    return std::make_unique<TownManager>(params);
  });
  DebugCommands::Register("dungeon", "dungeon ID [FLOOR]  (enter dungeon ID at the start of FLOOR, from 0)",
                          &DebugDungeon);
}
