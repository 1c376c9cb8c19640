/*
 * Lets a tester start a chosen random event or chest at the player's place. Both commands turn
 * their argument into an event type and pass it to Start, which refuses while the dungeon cannot
 * take an event and otherwise calls RandomEvent directly, without the weighted draw.
 */
#include "game/dungeon/EventDebug.h"

#include <optional>
#include <ostream>
#include <string>

#include "game/core/DebugCommands.h"
#include "game/core/Lib.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/RandomEvent.h"

namespace {

using Result = engine::HeadlessRunner::Result;
using Type = DungeonLinks::EventType;

// Compares the name with EventName of each value from 0 to GaneshayaSelect, ignoring ASCII case,
// so "merchant" finds Merchant. A kind added after GaneshayaSelect is not found until this bound
// moves.
std::optional<Type> FindKind(const std::string& name) {
  const std::string wanted = Lib::ToUpperAscii(name);
  for (int i = 0; i <= static_cast<int>(Type::GaneshayaSelect); ++i) {
    const auto type = static_cast<Type>(i);
    if (Lib::ToUpperAscii(DungeonLinks::EventName(type)) == wanted) return type;
  }
  return std::nullopt;
}

Result Start(engine::HeadlessRunner& runner, Type type, const char* command) {
  DungeonController* dungeon = DungeonController::GetInstance();
  RandomEvent* event = RandomEvent::GetInstance();
  // A link to the battle that may be unset; an empty one counts as no battle, and calling it
  // unchecked would throw.
  const auto& isInBattle = DungeonLinks::Get().battle.isInBattle;
  if (dungeon == nullptr || event == nullptr || !dungeon->IsInDungeon() || dungeon->CurrentDungeonArea() == nullptr) {
    return DebugCommands::Error(std::string(command) + ": not in a dungeon");
  }
  if (isInBattle && isInBattle()) return DebugCommands::Error(std::string(command) + ": a battle is running");
  // Starting over a running event, or while the area is still being shown, would mix two flows on
  // one screen, so both are refused before anything changes.
  if (event->IsEventRunning()) return DebugCommands::Error(std::string(command) + ": an event is running");
  if (dungeon->IsBusy()) return DebugCommands::Error(std::string(command) + ": the area is still being shown");
  event->InitEvent(type, *dungeon);
  // As the area display does once an event is up: the event's choices take input.
  if (event->IsEventRunning()) dungeon->EnableInput();
  runner.Out() << command << ": " << DungeonLinks::EventName(type) << "\n";
  return DebugCommands::Ok();
}

Result StartEvent(engine::HeadlessRunner& runner, const std::string& args) {
  const auto type = FindKind(args);
  // None and Max are values of the enum but not events, so their names get the usage text like an
  // unknown word.
  if (!type || *type == Type::None || *type == Type::Max) {
    return DebugCommands::Error("usage: debug event KIND (Monster, Merchant, Heal, PowerUp, Shining, DevilStatue, "
                                "GodStatue, Chase, Ganeshaya, Treasure, TreasureEx, Rope, TreasureRare, ...)");
  }
  return Start(runner, *type, "debug event");
}

// The words are the tester's own, not kind names: crystal starts TreasureEx and room starts
// TreasureRare.
Result StartChest(engine::HeadlessRunner& runner, const std::string& args) {
  const std::string kind = Lib::ToUpperAscii(args);
  if (kind == "NORMAL") return Start(runner, Type::Treasure, "debug chest");
  if (kind == "CRYSTAL") return Start(runner, Type::TreasureEx, "debug chest");
  if (kind == "ROOM") return Start(runner, Type::TreasureRare, "debug chest");
  return DebugCommands::Error("usage: debug chest normal|crystal|room");
}

}  // namespace

void EventDebug::Register() {
  DebugCommands::Register("event", "event KIND  (start that random event where the player stands, e.g. Merchant)",
                          StartEvent);
  DebugCommands::Register("chest", "chest normal|crystal|room  (a chest where the player stands)", StartChest);
}
