#include "game/dungeon/WalkDebug.h"

#include <map>
#include <optional>
#include <ostream>
#include <queue>
#include <string>

#include "game/core/DebugCommands.h"
#include "game/dungeon/AreaButtonLayout.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/RandomEvent.h"

namespace {

using Result = engine::HeadlessRunner::Result;
using Cmd = DungeonArea::Command;
using Kind = DungeonArea::TypeArea;

// The area a command of this area leads to on the same floor (none for the stairs and the way out).
DungeonArea* Leads(const DungeonArea& area, Cmd command) {
  switch (command) {
    case Cmd::GO:
    case Cmd::ENTER:
    case Cmd::LEFT:
      return area.ForwardArea();
    case Cmd::RIGHT:
      return area.RightArea();
    case Cmd::BACK:
      return area.BackArea() != nullptr && area.BackArea()->Floor() == area.Floor() ? area.BackArea() : nullptr;
    default:
      return nullptr;
  }
}

// The button (0 to 3) that stands for a command among these sets, if one does.
template <class Wanted>
std::optional<int> ButtonFor(const std::array<DungeonArea::CmdSet, 4>& sets, Wanted wanted) {
  // Only a shown button can be pressed: the layout's plan says which shows which set.
  const auto plan = AreaButtonLayout::Plan(AreaButtonLayout::CountCommands(sets));
  if (!plan) return std::nullopt;
  for (int index = 0; index < 4; ++index) {
    const auto& button = (*plan)[static_cast<std::size_t>(index)];
    if (button.shown && button.slot >= 0 && wanted(sets[static_cast<std::size_t>(button.slot)].command)) return index;
  }
  return std::nullopt;
}

bool IsLeaveIt(Cmd command) {
  switch (command) {
    case Cmd::EVENT_IGNORE:
    case Cmd::EVENT_IGNORE_TREASURE_RARE:
    case Cmd::EVENT_HIDE:
    case Cmd::EVENT_HEAL_NOPAY:
    case Cmd::EVENT_POWERUP_CANCEL:
    case Cmd::EVENT_POWERUP_CANCEL_LUXURY:
    case Cmd::EVENT_ROPE_IGNORE:
    case Cmd::PULL_IGNORE:
      return true;
    default:
      return false;
  }
}

// The floor's goal: its stairs, or on the last floor the boss's room.
bool IsGoal(const DungeonArea& area) { return area.Area == Kind::Down || area.Event == DungeonArea::TypeEvent::Boss; }

// The first step of the shortest way from `from` to the floor's goal: the command to press. At the goal:
// down the stairs, or a light in the boss's dark room (the boss waits for it).
std::optional<Cmd> StepToStairs(DungeonArea& from) {
  const auto* data = from.GetAreaData();
  if (data == nullptr) return std::nullopt;
  if (IsGoal(from)) {
    for (const Cmd wanted : {Cmd::DOWN, Cmd::LIGHT}) {
      if (ButtonFor(data->cmdSet, [wanted](Cmd c) { return c == wanted; })) return wanted;
    }
    return std::nullopt;
  }
  // Breadth first over the floor's links; each area remembers the first command of the way to it.
  std::map<const DungeonArea*, Cmd> first;
  std::queue<DungeonArea*> open;
  first[&from] = Cmd::NONE;
  open.push(&from);
  while (!open.empty()) {
    DungeonArea* area = open.front();
    open.pop();
    if (IsGoal(*area)) return first[area];
    const auto* areaData = area->GetAreaData();
    if (areaData == nullptr) continue;
    for (const auto& set : areaData->cmdSet) {
      DungeonArea* next = Leads(*area, set.command);
      if (next == nullptr || first.count(next) > 0) continue;
      first[next] = area == &from ? set.command : first[area];
      open.push(next);
    }
  }
  return std::nullopt;
}

Result Walk(engine::HeadlessRunner& runner, const std::string&) {
  DungeonController* dungeon = DungeonController::GetInstance();
  DungeonArea* area = dungeon != nullptr ? dungeon->CurrentDungeonArea() : nullptr;
  if (dungeon == nullptr || !dungeon->IsInDungeon() || area == nullptr) return DebugCommands::Error("walk: not in a dungeon");
  const auto& isInBattle = DungeonLinks::Get().battle.isInBattle;
  if (isInBattle && isInBattle()) return DebugCommands::Error("walk: a battle is running");
  if (dungeon->IsBusy()) return DebugCommands::Error("walk: the area is still being shown");
  std::optional<int> button;
  std::string what;
  const RandomEvent* event = RandomEvent::GetInstance();
  if (event != nullptr && event->RunningEvent() != nullptr) {
    button = ButtonFor(event->RunningEvent()->cmdSet, IsLeaveIt);
    what = "past the event";
    if (!button) return DebugCommands::Error("walk: the event offers no way past it");
  } else {
    const auto step = StepToStairs(*area);
    const auto* data = area->GetAreaData();
    if (!step || data == nullptr) return DebugCommands::Error("walk: no way to the stairs from here");
    button = ButtonFor(data->cmdSet, [&](Cmd c) { return c == *step; });
    what = std::string(DungeonArea::CommandName(*step));
    if (!button) return DebugCommands::Error("walk: no button for " + what);
  }
  runner.Out() << "walk: " << what << "\n";
  // Pressed as a player presses it, through the screen's hit test.
  return runner.Execute("tap Button" + std::to_string(*button + 1));
}

}  // namespace

void WalkDebug::Register() {
  DebugCommands::Register("walk", "walk  (one step the shortest way to the floor's stairs, down them, or past an event)",
                          Walk);
}
