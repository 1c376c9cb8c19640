/*
 * Builds a dungeon's floors as a graph of areas, holds them in memory and stores them as text
 * under keys made from the dungeon id. Generate either reads a stored layout through Load or has
 * GenerateLayout draw one floor by floor, join the floors and hand the areas to AppendArea.
 * listDungeonArea owns the areas and areaByIndex finds them by index, so the two must change
 * together. Saving does nothing while dungeonData is null. The marker icon and the meter are
 * worked out by following back links.
 */
#include "game/dungeon/DungeonAreaManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/DungeonData.h"
#include "game/data/DungeonEvent.h"

namespace {

using Kind = DungeonArea::TypeArea;
using Ev = DungeonArea::TypeEvent;

std::unique_ptr<DungeonAreaManager>& Slot() {
  static std::unique_ptr<DungeonAreaManager> instance;
  return instance;
}

bool IsRoom(Kind kind) { return kind == Kind::DarkRoom || kind == Kind::BrightRoom; }

// Gives 0 to 99, so a test "Roll100() < n" holds in n of 100 cases: 0 cannot succeed and 100
// cannot fail.
int Roll100() { return engine::Random::Get().Range(0, 100); }

}  // namespace

DungeonAreaManager& DungeonAreaManager::GetInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new DungeonAreaManager());
  return *slot;
}

void DungeonAreaManager::ResetInstance() { Slot().reset(); }

// Destroys the areas, so DungeonArea pointers held elsewhere become invalid. currentIndex returns
// to 0, which gives the next layout its area 0, the one LoadAreaList insists on.
void DungeonAreaManager::Clear() {
  dungeonData = nullptr;
  dungeonId = -1;
  maxFloor = 0;
  listDungeonArea.clear();
  areaByIndex.clear();
  currentIndex = 0;
  markerIndex = -1;
  listMappingArea.clear();
  oldAreaIndex = -1;
  restoredLayout = false;
}

// Index must be final here, since it becomes the lookup key. emplace keeps the first entry for a
// repeated index, which is why LoadAreaList refuses duplicates before calling this.
DungeonArea& DungeonAreaManager::AppendArea(std::unique_ptr<DungeonArea> area) {
  DungeonArea& added = *area;
  areaByIndex.emplace(added.Index, &added);
  listDungeonArea.push_back(std::move(area));
  return added;
}

bool DungeonAreaManager::Generate(int id, bool isRestoreLoad) {
  const Entity_DungeonData::Param* record = DungeonData::GetInstance().GetData(id);
  if (record == nullptr) {
    engine::Log::Error("Generate: no dungeon with id " + std::to_string(id));
    Clear();
    return false;
  }

  // A resumed game must find the layout its saved area index points into, in challenge mode as well.
  restoredLayout = false;
  if (SettingData::IsStoryMode() || isRestoreLoad) {
    if (Load(id)) {
      restoredLayout = true;
      engine::Log::Info("Dungeon Data is Exist :" + std::to_string(id));
      // A new visit rolls finished room events again and sets used ropes back, while a resumed
      // game keeps its events as stored. The new rolls stay in memory until the next Save.
      if (!isRestoreLoad) ResetDungeonEvent();
      return true;
    }
  }

  auto& areaTable = DungeonAreaTable::GetInstance();
  auto& eventTable = DungeonEvent::GetInstance();
  if (record->MaxFloor < 1 || record->MaxFloor > kMaxFloors || areaTable.List().empty() || eventTable.List().empty()) {
    engine::Log::Error("Generate: dungeon " + std::to_string(id) + " has no floors to build (MaxFloor " +
                       std::to_string(record->MaxFloor) + ", " + std::to_string(areaTable.List().size()) +
                       " floor rows, " + std::to_string(eventTable.List().size()) + " event rows)");
    Clear();
    return false;
  }

  GenerateLayout(id, record->MaxFloor, [&](int floor) {
    FloorSetting setting;
    // Table cells are checked where they are read: outside what a floor can be, a log and the default.
    auto within = [&](const char* column, int value, int lo, int hi, int fallback) {
      // Both limits are allowed. A Rope cell of 120 lies outside 0..100, so it is logged and
      // becomes 0, and that floor gets no rope.
      if (value >= lo && value <= hi) return value;
      engine::Log::Error("Generate: dungeon " + std::to_string(id) + " floor " + std::to_string(floor + 1) + ": " +
                         column + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                         std::to_string(hi) + "; " + std::to_string(fallback) + " is used");
      return fallback;
    };
    if (const auto* p = areaTable.GetData(id, floor)) {
      setting.MaxArea = within("MaxArea", p->MaxArea, 0, kMaxAreasPerFloor, 0);
      setting.MaxDeadEnd = within("MaxDeadEnd", p->MaxDeadEnd, 0, kMaxAreasPerFloor, 0);
      setting.PlusMinus = within("PlusMinus", p->PlusMinus, 0, kMaxAreasPerFloor, 0);
      setting.IsExistSpring = p->IsExistSpring;
    }
    if (const auto* e = eventTable.GetData(id, floor)) {
      setting.Rope = within("Rope", e->Rope, 0, 100, 0);
      setting.MonsterIdBoss = e->MonsterIdBoss;
    }
    return setting;
  });
  // Set after GenerateLayout, whose Clear makes it null; without it Save would write nothing. Save
  // also replaces the stored marker, map and old area index with their cleared values, as the old
  // ones belong to the former layout.
  dungeonData = record;
  Save();
  return true;
}

void DungeonAreaManager::GenerateLayout(int id, int floors, const FloorSettingSource& settings) {
  Clear();
  dungeonId = id;
  maxFloor = floors;

  DungeonArea* down = nullptr;
  for (int floor = 0; floor < maxFloor; ++floor) {
    AreaList list;
    GenerateFloor(floor, settings(floor), list);
    if (list.empty()) continue;
    // Both lookups must come before the loop that moves the areas out, since that leaves null
    // pointers in list. A floor without areas is skipped, so the stairs before it lead to the next
    // floor that has some.
    if (down != nullptr) ConnectFloor(down, GetArea(list, Kind::Start));
    down = GetArea(list, Kind::Down);
    for (auto& area : list) AppendArea(std::move(area));
  }
  ResetDungeonEvent();
}

void DungeonAreaManager::GenerateFloor(int floor, const FloorSetting& p, AreaList& list) {
  auto& random = engine::Random::Get();
  const int pm = p.PlusMinus;
  const bool lastFloor = IsMaxFloor(floor);

  // With MaxArea 20 and PlusMinus 2 the count is 18 to 22. At 20, a divisor of 2 gives a main
  // route of 8 to 12 areas and leaves the other 12 to 8 for side routes.
  const int areaCount = GetRandomPlusValue(p.MaxArea, pm, 3, -1);
  const int deadEndCount = GetRandomPlusValue(p.MaxDeadEnd, pm, 1, areaCount / 2);
  const int divisor = 2 + random.Range(0, 2);
  // At least three areas, so the main route has a Start and a corridor for the side routes (only settings
  // below the checked ranges come out shorter).
  int mainLength = GetRandomPlusValue(areaCount / divisor, 2, 3, areaCount);
  // A single dead end puts the entire count into the main route, so rest is 0 and no side route is
  // built; unless this is the last floor, the main route's end then becomes the stairs.
  if (deadEndCount == 1) mainLength = areaCount;

  MakeRoute(list, mainLength, floor);
  // Taken before AddGoalArea, after which list.back() would be the goal room.
  DungeonArea* mainEnd = list.empty() ? nullptr : list.back().get();
  if (lastFloor) AddGoalArea(list, floor);

  // Side routes.
  std::vector<AreaList> routes;
  int rest = areaCount - mainLength;
  if (deadEndCount >= 1 && rest != 0) {
    const int average = rest / deadEndCount;
    for (int i = 1;; ++i) {
      int length = GetRandomPlusValue(average, 1, 1, -1);
      // The last route takes what is left and a longer draw is cut to rest, so the lengths add up
      // exactly. With 10 areas and three dead ends the average is 3: lengths of 4 and 3 leave 3
      // for the last.
      if (length > rest || i == deadEndCount) length = rest;
      AreaList route;
      MakeRoute(route, length, floor);
      routes.push_back(std::move(route));
      if (i >= deadEndCount) break;
      rest -= length;
      if (rest == 0) break;
    }
  }

  // Hang each side route off a random corridor of the floor so far (`list`). A route that finds no
  // corridor is left out of the floor together with its dead end, so that stairs, springs and rooms only
  // go to dead ends the player can reach. The corridors are kept in list order as the floor grows, so a
  // pick is the same as scanning the whole floor for them.
  std::vector<DungeonArea*> straights;
  for (const auto& area : list) {
    if (area->Area == Kind::Straight) straights.push_back(area.get());
  }
  std::vector<DungeonArea*> deadEnds;
  for (auto& route : routes) {
    if (straights.empty()) continue;
    const int pick = random.Range(0, static_cast<int>(straights.size()));
    DungeonArea* root = straights[static_cast<std::size_t>(pick)];
    // The corridor is about to become a Branch with both ways taken, so it must leave the choice;
    // a second route there would overwrite a link and cut areas off.
    straights.erase(straights.begin() + pick);
    // Must run before the loop below: it turns the route's Start into a Straight, which the loop
    // then offers to later routes. A route of one area is just a dead end and adds no corridor.
    ConnectRouteBranch(root, route.front().get());
    deadEnds.push_back(route.back().get());
    for (auto& area : route) {
      if (area->Area == Kind::Straight) straights.push_back(area.get());
      list.push_back(std::move(area));
    }
  }

  // Dead-end kinds.
  std::vector<Kind> pool;
  if (p.IsExistSpring) pool.push_back(Kind::Spring);
  pool.push_back(Kind::Entrance);
  pool.push_back(Kind::DeadEnd);
  bool first = true;
  bool springPlaced = false;
  for (DungeonArea* end : deadEnds) {
    if (first && !lastFloor) {
      end->Area = Kind::Down;
      if (p.MonsterIdBoss >= 0) end->Event = Ev::Boss;
      first = false;
      continue;
    }
    // The draw is spent even where the next line overrides it. If springs are allowed, the first
    // dead end not used for stairs is the Recovery spring, and later ones become harmful springs
    // with one chance in three.
    Kind kind = pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
    if (!springPlaced && p.IsExistSpring) kind = Kind::Spring;
    end->Area = kind;
    if (kind == Kind::Spring) {
      if (!springPlaced) {
        end->SetSpringType(DungeonArea::TypeSpring::Recovery);
        springPlaced = true;
      } else {
        end->SetRandomNegativeSpringType();
      }
    } else if (kind == Kind::DeadEnd) {
      if (Roll100() < p.Rope) end->Event = Ev::Rope;
    } else if (kind == Kind::Entrance) {
      auto room = NewArea(floor, Kind::DarkRoom);
      room->SetBackArea(end);
      end->SetForwardArea(room.get());
      list.push_back(std::move(room));
    }
  }

  // Settings outside the checked ranges can leave a floor without stairs; the end of the main route
  // then leads down, so the dungeon can still be finished.
  if (!lastFloor && mainEnd != nullptr && GetArea(list, Kind::Down) == nullptr) {
    engine::Log::Error("GenerateFloor: dungeon " + std::to_string(dungeonId) + " floor " + std::to_string(floor + 1) +
                       " got no side route for the stairs (MaxArea " + std::to_string(p.MaxArea) + ", MaxDeadEnd " +
                       std::to_string(p.MaxDeadEnd) + ", PlusMinus " + std::to_string(p.PlusMinus) +
                       "); the main route ends in them");
    mainEnd->Area = Kind::Down;
    if (p.MonsterIdBoss >= 0) mainEnd->Event = Ev::Boss;
  }
}

std::unique_ptr<DungeonArea> DungeonAreaManager::NewArea(int floor, Kind area) {
  return std::make_unique<DungeonArea>(currentIndex++, floor, area, nullptr);
}

// The test for the last area comes first, so length 4 gives Start, Straight, Straight, DeadEnd and
// length 1 gives a lone DeadEnd. Length 0 adds nothing.
void DungeonAreaManager::MakeRoute(AreaList& list, int length, int floor) {
  DungeonArea* previous = nullptr;
  for (int i = 0; i < length; ++i) {
    const Kind kind = i == length - 1 ? Kind::DeadEnd : (i == 0 ? Kind::Start : Kind::Straight);
    auto area = NewArea(floor, kind);
    if (previous != nullptr) {
      area->SetBackArea(previous);
      previous->SetForwardArea(area.get());
    }
    previous = area.get();
    list.push_back(std::move(area));
  }
}

// The goal room comes on top of the drawn area count. Its Boss event keeps ResetDungeonEvent from
// rolling a treasure or monster for it.
void DungeonAreaManager::AddGoalArea(AreaList& list, int floor) {
  if (list.empty()) return;
  DungeonArea* entrance = list.back().get();
  entrance->Area = Kind::Entrance;
  auto room = NewArea(floor, dungeonId == LAST_DUNGON_ID ? Kind::BrightRoom : Kind::DarkRoom);
  room->SetBackArea(entrance);
  entrance->SetForwardArea(room.get());
  room->Event = Ev::Boss;
  list.push_back(std::move(room));
}

void DungeonAreaManager::ConnectFloor(DungeonArea* current, DungeonArea* next) {
  if (current == nullptr || next == nullptr) return;
  current->SetForwardArea(next);
  next->SetBackArea(current);
}

void DungeonAreaManager::ConnectRouteBranch(DungeonArea* root, DungeonArea* branch) {
  root->Area = Kind::Branch;
  if (Roll100() < 50) {
    // Forward and left are the same link, so the old way on must move to the right before the new
    // route takes the left. In the other order the areas behind root would be cut off.
    root->SetRightArea(root->ForwardArea());
    root->SetLeftArea(branch);
  } else {
    root->SetRightArea(branch);
  }
  branch->SetBackArea(root);
  if (branch->Area == Kind::Start) branch->Area = Kind::Straight;
}

// Adds an offset from -random to +random, so 10 with 2 gives 8 to 12, then clamps. min is tested
// first and wins over a smaller max; a max of -1 means no upper limit.
int DungeonAreaManager::GetRandomPlusValue(int value, int random, int min, int max) {
  const int result = value + engine::Random::Get().Range(-random, random + 1);
  if (result < min) return min;
  if (max != -1 && result > max) return max;
  return result;
}

DungeonArea* DungeonAreaManager::GetArea(const AreaList& list, Kind area) {
  for (const auto& candidate : list) {
    if (candidate->Area == area) return candidate.get();
  }
  return nullptr;
}

DungeonArea* DungeonAreaManager::GetArea(int index) const {
  const auto found = areaByIndex.find(index);
  return found != areaByIndex.end() ? found->second : nullptr;
}

void DungeonAreaManager::ResetDungeonEvent() {
  for (auto& area : listDungeonArea) {
    if (IsRoom(area->Area)) {
      area->Area = Kind::DarkRoom;
      // Handed on to the next test, which rolls it in the same pass. Rooms with Boss, BossEnd or
      // an unfinished Treasure or Monster keep their event.
      if (area->Event == Ev::None) area->Event = Ev::RoomEventEnd;
    }
    if (area->Event == Ev::RoomEventEnd) {
      area->Event = Roll100() < Const::Param::RoomEventTreasurePercent ? Ev::Treasure : Ev::Monster;
    } else if (area->Event == Ev::RopeEnd) {
      area->Event = Ev::Rope;
    }
    // Has to come after the darkening above, which would otherwise undo it.
    if (dungeonId == LAST_DUNGON_ID && IsMaxFloor(area->floor) && area->Area == Kind::DarkRoom) {
      area->Area = Kind::BrightRoom;
    }
  }
}

// Id 3 puts ".03" after the key name before SettingData::GetKey takes it; another format would
// make existing saves unreachable.
std::string DungeonAreaManager::GetKey(std::string_view key, int id) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", id);
  return SettingData::GetKey(std::string(key) + "." + number);
}

std::string DungeonAreaManager::GetSaveText() const {
  std::string text;
  for (const auto& area : listDungeonArea) {
    if (!text.empty()) text += SEPARATOR;
    text += area->SaveData();
  }
  return text;
}

void DungeonAreaManager::Save() {
  if (dungeonData == nullptr) return;
  PrefsStore::SetString(GetKey(KEY_LIST_AREA, dungeonId), GetSaveText());
  PrefsStore::SetInt(GetKey(KEY_MARKER_INDEX, dungeonId), markerIndex);
  SaveMappingArea();
  SaveOldAreaIndex();
}

// Works in two passes, since a link may name an area further on in the text. Each failure empties
// both the list and the lookup, so no half-read layout remains. Empty text or a trailing separator
// fails as an empty record.
bool DungeonAreaManager::LoadAreaList(std::string_view text, int floors) {
  listDungeonArea.clear();
  areaByIndex.clear();
  const auto fail = [this](const std::string& reason) {
    engine::Log::Error("Load - " + reason);
    listDungeonArea.clear();
    areaByIndex.clear();
    return false;
  };

  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find(SEPARATOR, start);
    const std::string_view piece =
        text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    auto area = std::make_unique<DungeonArea>();
    if (!area->Load(piece)) {  // logged by the area
      listDungeonArea.clear();
      areaByIndex.clear();
      return false;
    }
    if (area->floor >= floors) return fail("area on a floor the dungeon does not have:" + std::string(piece));
    if (areaByIndex.contains(area->Index)) return fail("duplicate area index:" + std::string(piece));
    AppendArea(std::move(area));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  for (auto& area : listDungeonArea) {
    if (!area->RestoreLinkArea(*this)) return fail("link to a missing area:" + area->SaveData());
  }
  if (GetArea(0) == nullptr) return fail("the stored layout has no area 0");
  return true;
}

bool DungeonAreaManager::Load(int id) {
  Clear();
  const Entity_DungeonData::Param* record = DungeonData::GetInstance().GetData(id);
  if (record == nullptr) return false;
  dungeonData = record;
  dungeonId = id;
  maxFloor = record->MaxFloor;

  const std::string text = PrefsStore::GetString(GetKey(KEY_LIST_AREA, id), "");
  if (text.empty()) return false;
  if (!LoadAreaList(text, maxFloor)) {
    engine::Log::Error("Load: the stored floors of dungeon " + std::to_string(id) +
                       " cannot be used; they are built afresh");
    return false;
  }
  // Routes dropped by GenerateFloor leave gaps in the numbering, so the number of areas will not
  // do: with indices 0, 1 and 4 the next free one is 5, not 3.
  int highest = -1;
  for (const auto& area : listDungeonArea) highest = std::max(highest, area->Index);
  // The next free index; a stored index may be the largest int.
  currentIndex = highest < std::numeric_limits<int>::max() ? highest + 1 : highest;
  LoadMarkerIndex();
  LoadMappingArea();
  LoadOldAreaIndex();
  return true;
}

// Changes the stored values alone. The empty area list makes Load answer false, so Generate builds
// anew; a Save of the same dungeon still in memory would bring its layout back.
void DungeonAreaManager::ResetDungeon(int id) {
  PrefsStore::SetString(GetKey(KEY_LIST_AREA, id), "");
  PrefsStore::SetString(GetKey(KEY_MAPPING_AREA, id), "");
  PrefsStore::SetInt(GetKey(KEY_MARKER_INDEX, id), -1);
  PrefsStore::SetInt(GetKey(KEY_OLD_AREA_INDEX, id), -1);
}

void DungeonAreaManager::SaveMarkerIndex(int index) {
  markerIndex = index;
  if (dungeonData != nullptr) PrefsStore::SetInt(GetKey(KEY_MARKER_INDEX, dungeonId), markerIndex);
}

void DungeonAreaManager::LoadMarkerIndex() {
  markerIndex = dungeonData != nullptr ? PrefsStore::GetInt(GetKey(KEY_MARKER_INDEX, dungeonId), -1) : -1;
}

// Walks back from the marker, looking for the current area. With the marker on 7 and back links 7
// to 5 to 2, corridor 5 answers Forward, area 2 as a Branch with 5 on its left answers Left, and
// an area off that chain answers Back.
DungeonAreaManager::MarkerType DungeonAreaManager::GetMarkerIcon(int currentAreaIndex) const {
  if (markerIndex == -1) return MarkerType::None;
  if (markerIndex == currentAreaIndex) return MarkerType::This;
  const DungeonArea* current = GetArea(currentAreaIndex);
  const DungeonArea* step = GetArea(markerIndex);
  if (current == nullptr || step == nullptr) return MarkerType::None;
  // Back links lead towards the dungeon's first area; the walk is bounded so damaged links cannot loop.
  for (std::size_t walked = 0; step != nullptr && walked <= listDungeonArea.size(); ++walked) {
    if (step->BackArea() == current) {
      if (current->Area == Kind::Branch) {
        return step == current->LeftArea() ? MarkerType::Left : MarkerType::Right;
      }
      return MarkerType::Forward;
    }
    step = step->BackArea();
  }
  return MarkerType::Back;
}

// currentFloor counts from 0, like area->floor. On the last floor the event decides, so a room
// already at BossEnd is not found and the marker stays as it was.
bool DungeonAreaManager::SetMarkerFrontOfGoalArea(int currentFloor) {
  const bool lastFloor = IsMaxFloor(currentFloor);
  for (const auto& area : listDungeonArea) {
    if (area->floor != currentFloor) continue;
    if (lastFloor ? area->Event == Ev::Boss : area->Area == Kind::Down) {
      SaveMarkerIndex(area->Index);
      return true;
    }
  }
  engine::Log::Error("SetMarkerFrontOfGoalArea: failed!");
  return false;
}

void DungeonAreaManager::AddMappinkArea(int areaId) {
  if (IsMappingArea(areaId)) return;
  listMappingArea.push_back(areaId);
  SaveMappingArea();
}

bool DungeonAreaManager::IsMappingArea(int areaId) const {
  return std::find(listMappingArea.begin(), listMappingArea.end(), areaId) != listMappingArea.end();
}

void DungeonAreaManager::SaveMappingArea() {
  if (dungeonData == nullptr) return;
  PrefsStore::SetString(GetKey(KEY_MAPPING_AREA, dungeonId), Lib::GetStringByIntList(listMappingArea));
}

void DungeonAreaManager::LoadMappingArea() {
  listMappingArea.clear();
  if (dungeonData == nullptr) return;
  Lib::SetIntListByString(listMappingArea, PrefsStore::GetString(GetKey(KEY_MAPPING_AREA, dungeonId), ""));
}

void DungeonAreaManager::SetOldAreaIndex(int index) {
  oldAreaIndex = index;
  SaveOldAreaIndex();
}

void DungeonAreaManager::SaveOldAreaIndex() {
  if (dungeonData != nullptr) PrefsStore::SetInt(GetKey(KEY_OLD_AREA_INDEX, dungeonId), oldAreaIndex);
}

void DungeonAreaManager::LoadOldAreaIndex() {
  oldAreaIndex = dungeonData != nullptr ? PrefsStore::GetInt(GetKey(KEY_OLD_AREA_INDEX, dungeonId), -1) : -1;
}

// Counts 10 for each area on the way back to the floor's Start: from the third area of a route,
// Straight and Start give 20. Down belongs to the floor before and ends the count without adding,
// so a floor's Start gives 0. The list size bounds the walk if links form a circle.
int DungeonAreaManager::GetMeter(int currentAreaIndex) const {
  const DungeonArea* area = GetArea(currentAreaIndex);
  if (area == nullptr) return 0;
  int meter = 0;
  const DungeonArea* step = area->BackArea();
  for (std::size_t walked = 0; step != nullptr && walked < listDungeonArea.size(); ++walked) {
    if (step->Area == Kind::Down) break;
    meter += 10;
    if (step->Area == Kind::Start) break;
    step = step->BackArea();
  }
  return meter;
}

// Compares with LAST_STORY_DUNGEON_ID, a separate constant from the LAST_DUNGON_ID that decides on
// the bright goal room.
bool DungeonAreaManager::IsLastDungeon() const {
  return SettingData::IsStoryMode() && dungeonData != nullptr && dungeonData->Id == LAST_STORY_DUNGEON_ID;
}
