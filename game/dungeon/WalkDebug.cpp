#include "game/dungeon/WalkDebug.h"

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <queue>
#include <string>

#include "game/core/DebugCommands.h"
#include "game/core/PlayerData.h"
#include "game/dungeon/AreaButtonLayout.h"
#include "game/dungeon/DungeonAreaManager.h"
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

bool Offers(const DungeonArea& area, Cmd command) {
  const auto* data = area.GetAreaData();
  return data != nullptr && ButtonFor(data->cmdSet, [command](Cmd c) { return c == command; }).has_value();
}

// The first command of the shortest way over the floor's links from `from` to an area `wanted` holds
// for (not `from` itself). With `avoidBoss` the boss's room is never crossed or entered.
std::optional<Cmd> FirstStep(DungeonArea& from, const std::function<bool(const DungeonArea&)>& wanted, bool avoidBoss) {
  std::map<const DungeonArea*, Cmd> first;
  std::queue<DungeonArea*> open;
  first[&from] = Cmd::NONE;
  open.push(&from);
  while (!open.empty()) {
    DungeonArea* area = open.front();
    open.pop();
    if (area != &from && wanted(*area)) return first[area];
    const auto* data = area->GetAreaData();
    if (data == nullptr) continue;
    for (const auto& set : data->cmdSet) {
      DungeonArea* next = Leads(*area, set.command);
      if (next == nullptr || first.count(next) > 0) continue;
      if (avoidBoss && next->Event == DungeonArea::TypeEvent::Boss) continue;
      first[next] = area == &from ? set.command : first[area];
      open.push(next);
    }
  }
  return std::nullopt;
}

// The command a player who knows the floor presses next: under half HP a rest (where the area offers
// one, else the way to the nearest that does); with `explore` the way to the nearest area not yet seen;
// then the way to the goal, and at the goal down the stairs or a light in the boss's dark room.
std::optional<Cmd> NextStep(DungeonArea& here, bool explore) {
  PlayerData& player = PlayerData::GetInstance();
  if (player.playerHp * 2 < player.PlayerMaxHp()) {
    if (Offers(here, Cmd::REST)) return Cmd::REST;
    if (const auto step = FirstStep(here, [](const DungeonArea& a) { return Offers(a, Cmd::REST); }, true)) return step;
  }
  if (explore) {
    const DungeonAreaManager& floors = DungeonAreaManager::GetInstance();
    const auto unseen = [&floors](const DungeonArea& a) { return !floors.IsMappingArea(a.Index); };
    if (const auto step = FirstStep(here, unseen, true)) return step;
  }
  if (IsGoal(here)) {
    for (const Cmd wanted : {Cmd::DOWN, Cmd::LIGHT}) {
      if (Offers(here, wanted)) return wanted;
    }
    return std::nullopt;
  }
  return FirstStep(here, IsGoal, false);
}

Result Walk(engine::HeadlessRunner& runner, const std::string& args) {
  if (!args.empty() && args != "explore") return DebugCommands::Error("usage: debug walk [explore]");
  const bool explore = args == "explore";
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
    const auto step = NextStep(*area, explore);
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
  DebugCommands::Register("walk", "walk [explore]  (one step the shortest way to the floor's stairs, or with explore to "
                                  "the nearest unseen area first; down the stairs; past an event)",
                          Walk);
}
