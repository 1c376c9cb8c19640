/*
 * Shared ground for the dungeon tests: a fixture with clean global state, and helpers that
 * describe and judge a finished dungeon. ShippedSettings turns the shipped tables into a function
 * from floor to settings, and CheckDungeon can hold the finished areas against that same function.
 * CheckDungeon returns its findings as text instead of asserting, so an empty list means that each
 * of its rules held. Floors count from 0 in the code and from 1 in the per-floor messages.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/DungeonData.h"
#include "game/data/DungeonEvent.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "support/TempDir.h"

// A fresh save folder, the shipped tables, an empty floor manager and story mode for every test.
class DungeonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is switched before the store is reopened; the other way round the store would
    // open on the folder used before.
    dir.UseAsDataDir();
    PrefsStore::Reopen();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    SettingData::SetPlayMode(SettingData::Mode::Story);
    DungeonAreaManager::ResetInstance();
  }
  void TearDown() override {
    DungeonAreaManager::ResetInstance();
    SettingData::SetPlayMode(SettingData::Mode::Story);
    // A generator installed by Seed is global and would make later tests depend on this one, so
    // one without a fixed seed takes its place.
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    PrefsStore::Reopen();
  }

  static void Seed(std::uint64_t seed) { engine::Random::Install(std::make_unique<engine::SeededRandom>(seed)); }
  static DungeonAreaManager& Manager() { return DungeonAreaManager::GetInstance(); }

  // Every shipped dungeon that has floors.
  static std::vector<const Entity_DungeonData::Param*> ShippedDungeons() {
    // The result borrows the table's rows through pointers and owns none of them.
    std::vector<const Entity_DungeonData::Param*> out;
    for (const auto& row : DungeonData::GetInstance().List()) {
      if (row.MaxFloor >= 1) out.push_back(&row);
    }
    return out;
  }

  TempDir dir;
};

// The area records in list order: kinds, events, links, params, floors and indices.
inline std::vector<std::string> Records(const DungeonAreaManager& manager) {
  // Two dungeons can be compared through these lists: they are equal when each area saves to the
  // same text in the same order.
  std::vector<std::string> out;
  for (const auto& area : manager.ListDungeonArea()) out.push_back(area->SaveData());
  return out;
}

// The floor settings generation read for a shipped dungeon.
inline DungeonAreaManager::FloorSettingSource ShippedSettings(int dungeonId) {
  // The tables are looked up when the function is called, and just the dungeon id is captured, so
  // the function can be kept and called for any floor. A floor with no row in either table gets
  // default settings.
  return [dungeonId](int floor) {
    DungeonAreaManager::FloorSetting setting;
    if (const auto* p = DungeonAreaTable::GetInstance().FindData(dungeonId, floor)) {
      setting = {p->MaxArea, p->MaxDeadEnd, p->PlusMinus, p->IsExistSpring, 0, -1};
    }
    if (const auto* e = DungeonEvent::GetInstance().FindData(dungeonId, floor)) {
      // Without an event row the values set above stand. CheckDungeon takes a boss id of 0 or more
      // as a floor with a boss.
      setting.Rope = e->Rope;
      setting.MonsterIdBoss = e->MonsterIdBoss;
    }
    return setting;
  };
}

// Everything a generated (or restored) dungeon must satisfy; each broken rule is one line. With the floor
// settings it was built from, also: stairs carry a boss exactly when the floor has one, and a floor that
// allows springs has a recovery spring when it has a dead end besides the stairs.
inline std::vector<std::string> CheckDungeon(const DungeonAreaManager& manager, int dungeonId, int maxFloor,
                                             const DungeonAreaManager::FloorSettingSource& settings = {}) {
  using Kind = DungeonArea::TypeArea;
  using Ev = DungeonArea::TypeEvent;
  // All findings are gathered before returning, so one failing dungeon shows every broken rule at
  // once.
  std::vector<std::string> problems;
  const auto& list = manager.ListDungeonArea();
  const auto fail = [&](const DungeonArea& area, const std::string& what) {
    problems.push_back(what + " at " + area.Text());
  };
  // Without areas the later rules would just repeat the same fault, so this is the one early way
  // out.
  if (list.empty()) {
    problems.push_back("no areas");
    return problems;
  }
  const DungeonArea* first = manager.GetArea(0);
  if (first == nullptr || first->Area != Kind::Start || first->floor != 0) problems.push_back("area 0 is not floor 0's Start");

  std::set<int> indices;
  for (const auto& area : list) {
    // The insert reports false when the index is already in the set, so the second holder of an
    // index is the one named.
    if (!indices.insert(area->Index).second) fail(*area, "duplicate index");
    if (area->floor < 0 || area->floor >= maxFloor) fail(*area, "floor out of range");
    // Links agree both ways.
    for (const DungeonArea* next : {area->ForwardArea(), area->RightArea()}) {
      // A missing way is fine; a way that exists must lead to an area whose back link returns
      // here.
      if (next != nullptr && next->BackArea() != area.get()) fail(*area, "forward link without matching back link");
    }
    if (const DungeonArea* back = area->BackArea()) {
      if (back->ForwardArea() != area.get() && back->RightArea() != area.get()) fail(*area, "back link not mirrored");
    }
    // The right way belongs to forks alone, and the next rule asks the reverse, that a fork has
    // both its ways.
    if (area->RightArea() != nullptr && area->Area != Kind::Branch) fail(*area, "right way off a fork");
    if (area->Area == Kind::Branch && (area->LeftArea() == nullptr || area->RightArea() == nullptr)) {
      fail(*area, "fork without two ways");
    }
    // Events only where their kind can hold them.
    const bool room = area->Area == Kind::DarkRoom || area->Area == Kind::BrightRoom;
    switch (area->Event) {
      // Corridors, dead ends and the like may be empty, but a dark or lit room must hold
      // something.
      case Ev::None:
        if (room) fail(*area, "room without an event");
        break;
      case Ev::Boss:
        if (!room && area->Area != Kind::Down) fail(*area, "boss outside stairs or a room");
        break;
      case Ev::Rope:
        if (area->Area != Kind::DeadEnd) fail(*area, "rope trap outside a dead end");
        break;
      case Ev::Treasure:
      case Ev::Monster:
        if (!room) fail(*area, "room event outside a room");
        break;
      // Used-up states such as RopeEnd or BossEnd land here, as does a secret route: none of them
      // may remain in a dungeon ready to be entered.
      default:
        fail(*area, "event left over after re-arming");
        break;
    }
    if (area->Area == Kind::Spring && area->param1 != 0 && area->param1 != 1) fail(*area, "unknown spring type");
    // Floors count from 0, so with a maxFloor of 5 the last floor is 4, and 4 + 1 == 5 picks it.
    if (dungeonId == DungeonAreaManager::LAST_DUNGON_ID && area->floor + 1 == maxFloor && area->Area == Kind::DarkRoom) {
      fail(*area, "unlit room on the last floor of the lit dungeon");
    }
  }

  // Everything is reachable from area 0 walking forward, left and right.
  std::set<const DungeonArea*> reached;
  // This is a stack of areas still to visit. Stairs lead forward to the next floor, so one walk
  // from area 0 has to cover all floors.
  std::vector<const DungeonArea*> open;
  if (first != nullptr) open.push_back(first);
  while (!open.empty()) {
    const DungeonArea* area = open.back();
    open.pop_back();
    // An area met a second time is dropped here, which also ends the walk if wrong links form a
    // loop.
    if (!reached.insert(area).second) continue;
    for (const DungeonArea* next : {area->ForwardArea(), area->RightArea()}) {
      if (next != nullptr) open.push_back(next);
    }
  }
  for (const auto& area : list) {
    if (!reached.contains(area.get())) fail(*area, "unreachable from the entrance");
  }

  // Stairs on every floor but the last, the boss room on the last; the first spring of a floor heals.
  for (int floor = 0; floor < maxFloor; ++floor) {
    std::vector<const DungeonArea*> downs;
    const DungeonArea* firstSpring = nullptr;
    bool bossRoom = false;
    int count = 0;
    int sideRoutes = 0;  // each side route hangs on one fork
    for (const auto& area : list) {
      if (area->floor != floor) continue;
      ++count;
      if (area->Area == Kind::Branch) ++sideRoutes;
      if (area->Area == Kind::Down) downs.push_back(area.get());
      if (area->Area == Kind::Spring && firstSpring == nullptr) firstSpring = area.get();
      // The boss counts for the last floor when its area is directly behind a door, that is, when
      // the back link leads to an Entrance. A boss on stairs is left out, as it has its own rule
      // below.
      if (area->Event == Ev::Boss && area->Area != Kind::Down && area->BackArea() != nullptr &&
          area->BackArea()->Area == Kind::Entrance) {
        bossRoom = true;
      }
    }
    const std::string where = "floor " + std::to_string(floor + 1) + ": ";
    if (count == 0) problems.push_back(where + "no areas");
    if (firstSpring != nullptr && firstSpring->param1 != static_cast<int>(DungeonArea::TypeSpring::Recovery)) {
      problems.push_back(where + "first spring is not a recovery spring");
    }
    // An empty function means that the caller has no settings to compare with, and these rules are
    // skipped.
    if (settings) {
      const auto setting = settings(floor);
      // On every floor but the last, one side route ends at the stairs. Three forks therefore
      // leave two other dead ends there, but three on the last floor, and a spring is expected
      // once that number is above 0.
      const int otherDeadEnds = floor + 1 < maxFloor ? sideRoutes - 1 : sideRoutes;
      if (setting.IsExistSpring && otherDeadEnds > 0 && firstSpring == nullptr) {
        problems.push_back(where + "springs allowed but none placed");
      }
      if (!setting.IsExistSpring && firstSpring != nullptr) problems.push_back(where + "spring where none allowed");
      for (const DungeonArea* down : downs) {
        // Comparing the two answers catches both faults: a boss the floor should not have and one
        // that is missing.
        if ((down->Event == Ev::Boss) != (setting.MonsterIdBoss >= 0)) problems.push_back(where + "stairs boss");
      }
    }
    if (floor + 1 < maxFloor) {
      // Exactly one way down is needed, and front() below relies on that count.
      if (downs.size() != 1) {
        problems.push_back(where + std::to_string(downs.size()) + " stairs areas");
      } else {
        const DungeonArea* next = downs.front()->ForwardArea();
        if (next == nullptr || next->floor != floor + 1) problems.push_back(where + "stairs do not lead to the next floor");
      }
    } else {
      if (!downs.empty()) problems.push_back(where + "stairs on the last floor");
      if (!bossRoom) problems.push_back(where + "no boss room behind a door");
    }
  }
  return problems;
}
