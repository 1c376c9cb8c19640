/*
 * Keeps the links, events and saved record of a dungeon node, along with the table of pictures,
 * texts and commands for the area kinds. Links go through the setters, which change a pointer and
 * its mirrored index together, while SaveData writes from the pointers. Reading back takes two
 * steps: Load fills the numbers and leaves the pointers null, then RestoreLinkArea turns the
 * stored indices into pointers once the manager holds the other areas. The spring type and the
 * secret route's index share param1, so an area can hold just one of them.
 */
#include "game/dungeon/DungeonArea.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/dungeon/DungeonAreaManager.h"

namespace {

using Cmd = DungeonArea::Command;
using Kind = DungeonArea::TypeArea;

// Rows are looked up by kind, not by position: Straight stands second here although its value is 2
// and Down's is 1. Command slots that a row leaves out keep Command::NONE.
const std::array<DungeonArea::AreaData, 10> kAreaData = {{
    {Kind::Start, "A", Str::DM_DESC_A, {{{Cmd::GO, Str::DM_SELECT_GO}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::Straight, "A", Str::DM_DESC_A, {{{Cmd::GO, Str::DM_SELECT_GO}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::Down, "B", Str::DM_DESC_B, {{{Cmd::DOWN, Str::DM_SELECT_GO}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::Spring, "C", Str::DM_DESC_C, {{{Cmd::DRINK, Str::DM_SELECT_DRINK}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Water},
    {Kind::DeadEnd, "X", Str::DM_DESC_X, {{{Cmd::REST, Str::DM_SELECT_REST}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::Branch,
     "Y",
     Str::DM_DESC_Y,
     {{{Cmd::LEFT, Str::DM_SELECT_LEFT}, {Cmd::RIGHT, Str::DM_SELECT_RIGHT}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::Entrance,
     "Za",
     Str::DM_DESC_Z_ENTRANCE,
     {{{Cmd::ENTER, Str::DM_SELECT_ENTER}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::DarkRoom,
     "Zc",
     Str::DM_DESC_Z_DARK,
     {{{Cmd::LIGHT, Str::DM_SELECT_LIGHT}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::BrightRoom,
     "Zb",
     Str::DM_DESC_Z_LIGHT,
     {{{Cmd::REST, Str::DM_SELECT_REST}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
    {Kind::WarpRoom,
     "Zb",
     Str::DM_DESC_Z_WARP,
     {{{Cmd::EVENT_TOUCH, Str::DM_SELECT_TOUCH}, {Cmd::BACK, Str::DM_SELECT_BACK}}},
     SoundManager::SE::Max},
}};

// Harmful spring types a later spring of a floor draws from.
const std::vector<DungeonArea::TypeSpring> kNegativeSprings = {DungeonArea::TypeSpring::Poison};

// Accepts a minus sign but no spaces, plus sign or leftover text: "-1" gives -1, while "12a" stops
// before the end and fails. A number too large for int fails through ec. After a failure out may
// already be changed, as with "12a".
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, out);
  return result.ec == std::errc() && result.ptr == last;
}

}  // namespace

DungeonArea::DungeonArea(int index, int floorNumber, TypeArea area, DungeonArea* back)
    : Area(area), Index(index), floor(floorNumber) {
  if (back != nullptr) SetBackArea(back);
}

void DungeonArea::SetForwardArea(DungeonArea* area) {
  forwardOrLeftArea = area;
  SetLinkIndex(LinkForwardOrLeft, area);
}

// Forward and left share one pointer and slot 0, so setting one replaces the other.
void DungeonArea::SetLeftArea(DungeonArea* area) { SetForwardArea(area); }

void DungeonArea::SetRightArea(DungeonArea* area) {
  rightArea = area;
  SetLinkIndex(LinkRight, area);
}

void DungeonArea::SetBackArea(DungeonArea* area) {
  backArea = area;
  SetLinkIndex(GetBackSelectionId(), area);
}

int DungeonArea::GetLinkIndex(int id) const {
  if (id < 0 || id >= static_cast<int>(listLinkIndex.size())) return UndefineIndex;
  return listLinkIndex[static_cast<std::size_t>(id)];
}

// An id outside 0..3, such as the -1 that GetBackSelectionId gives for an invalid kind, is logged
// and changes no slot, though the caller's pointer is already set.
void DungeonArea::SetLinkIndex(int id, const DungeonArea* area) {
  if (id < 0 || id >= static_cast<int>(listLinkIndex.size())) {
    engine::Log::Info("SetLinkIndex:" + std::to_string(id));
    return;
  }
  listLinkIndex[static_cast<std::size_t>(id)] = area != nullptr ? area->Index : UndefineIndex;
}

int DungeonArea::GetBackSelectionId() const {
  const int kind = static_cast<int>(Area);
  return kind >= 0 && kind < static_cast<int>(TypeArea::Max) ? LinkBack : -1;
}

// A first area with index 0 whose forward area is 1 gives "0,0,1,-1,-1,0,0,0,0,0,0". Links come
// from the pointers, so saving between Load and RestoreLinkArea would write them as -1.
std::string DungeonArea::SaveData() const {
  const auto indexOf = [](const DungeonArea* area) { return area != nullptr ? area->Index : UndefineIndex; };
  const std::array<int, SaveFieldCount> values = {static_cast<int>(Area), static_cast<int>(Event),
                                                  indexOf(forwardOrLeftArea), indexOf(rightArea),
                                                  indexOf(backArea), 0, param1, param2, param3, floor, Index};
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  return text;
}

// Parsing goes into a local array, so a bad record is refused before any member changes. Empty
// text and a trailing comma fail on an empty piece, and a twelfth number fails on the count test.
bool DungeonArea::Load(std::string_view saveData) {
  std::array<int, SaveFieldCount> values{};
  std::size_t count = 0;
  bool ok = true;
  std::size_t start = 0;
  while (ok) {
    const std::size_t comma = saveData.find(',', start);
    const std::string_view piece =
        saveData.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (count >= values.size() || !ParseInt(piece, values[count])) {
      ok = false;
      break;
    }
    ++count;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Links and params are not range-checked here; a link that names no area is found by
  // RestoreLinkArea. Index must not be negative, which keeps -1 free to mean no link.
  ok = ok && count == values.size() && values[0] >= 0 && values[0] < static_cast<int>(TypeArea::Max) &&
       values[1] >= 0 && values[1] < TypeEventCount && values[9] >= 0 && values[10] >= 0;
  if (!ok) {
    engine::Log::Error("Load - invalid saveData:" + std::string(saveData));
    return false;
  }
  Area = static_cast<TypeArea>(values[0]);
  Event = static_cast<TypeEvent>(values[1]);
  // Record positions 2 to 5 fill slots 0 to 3, so the back index lands in slot 2 and the constant
  // 0 in slot 3 until SetBackArea overwrites it.
  for (std::size_t slot = 0; slot < listLinkIndex.size(); ++slot) listLinkIndex[slot] = values[2 + slot];
  param1 = values[6];
  param2 = values[7];
  param3 = values[8];
  floor = values[9];
  Index = values[10];
  backArea = forwardOrLeftArea = rightArea = nullptr;
  return true;
}

bool DungeonArea::RestoreLinkArea(DungeonAreaManager& manager) {
  // Slot 2 holds the back index as read (record position 4); the setters move it to the back slot.
  const int forward = listLinkIndex[LinkForwardOrLeft];
  const int right = listLinkIndex[LinkRight];
  const int back = listLinkIndex[2];
  DungeonArea* forwardArea = manager.GetArea(forward);
  DungeonArea* rightWay = manager.GetArea(right);
  DungeonArea* backWay = manager.GetArea(back);
  SetForwardArea(forwardArea);
  SetRightArea(rightWay);
  SetBackArea(backWay);
  // Uses the indices copied at the top, because a setter given null has already written
  // UndefineIndex to its slot and a missing area would look like no link.
  return (forward == UndefineIndex || forwardArea != nullptr) && (right == UndefineIndex || rightWay != nullptr) &&
         (back == UndefineIndex || backWay != nullptr);
}

std::string DungeonArea::Text() const {
  const auto indexOf = [](const DungeonArea* area) { return area != nullptr ? area->Index : UndefineIndex; };
  const std::string area(AreaName(Area));
  const std::string event(EventName(Event));
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%3d %d: %-10s - Ev:%12s - %3d,%3d,%3d,%3d - %2d,%2d,%2d", Index, floor,
                area.c_str(), event.c_str(), indexOf(forwardOrLeftArea), indexOf(rightArea), indexOf(backArea), 0,
                param1, param2, param3);
  return buffer;
}

// Max, or a value cast from outside the enum, has no row and gives null, which callers must test
// as GetBGName does.
const DungeonArea::AreaData* DungeonArea::GetAreaData() const {
  for (const auto& data : kAreaData) {
    if (data.area == Area) return &data;
  }
  engine::Log::Error("GetAreaData: area data is not defined.");
  return nullptr;
}

std::string DungeonArea::GetBGName() const {
  const AreaData* data = GetAreaData();
  return data != nullptr ? data->name : "";
}

// The list size is the upper bound, so the pick relies on Range leaving that end out. With one
// entry the result is Poison, yet a random draw is still spent.
void DungeonArea::SetRandomNegativeSpringType() {
  const int pick = engine::Random::Get().Range(0, static_cast<int>(kNegativeSprings.size()));
  SetSpringType(kNegativeSprings[static_cast<std::size_t>(pick)]);
}

void DungeonArea::SetSecretRouteIndex(int index) {
  Event = TypeEvent::SecretRoute;
  param1 = index;
}

std::string_view DungeonArea::AreaName(TypeArea area) {
  static constexpr std::array<std::string_view, 11> names = {
      "Start", "Down", "Straight", "Branch", "Spring", "DeadEnd", "Entrance", "DarkRoom", "BrightRoom", "WarpRoom",
      "Max"};
  const int value = static_cast<int>(area);
  return value >= 0 && value < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(value)] : "?";
}

// The array is sized by TypeEventCount, which Load also uses as its limit; a new event needs a
// higher count and a name here, in enum order.
std::string_view DungeonArea::EventName(TypeEvent event) {
  static constexpr std::array<std::string_view, TypeEventCount> names = {
      "None", "SecretRoute", "Boss", "Rope", "BossEnd", "RopeEnd", "Treasure", "Monster", "RoomEventEnd"};
  const int value = static_cast<int>(event);
  return value >= 0 && value < TypeEventCount ? names[static_cast<std::size_t>(value)] : "?";
}

// The "?" at position 35 fills the gap between EVENT_TREASURE_CANCEL (34) and EVENT_ROPE_PULL
// (36); without it the later names would shift by one.
std::string_view DungeonArea::CommandName(Command command) {
  static constexpr std::array<std::string_view, 46> names = {
      "NONE", "GO", "CHECK", "BACK", "DOWN", "DRINK", "REST", "LEFT", "RIGHT", "ENTER", "LIGHT", "PULL",
      "PULL_IGNORE", "EVENT_MONSTER", "EVENT_ROCKFALL", "EVENT_DAMAGE", "EVENT_MERCHANT_BUY_ITEM",
      "EVENT_MERCHANT_BUY_EQUIP", "EVENT_HEAL", "EVENT_HEAL_PAY", "EVENT_HEAL_NOPAY", "EVENT_POWERUP",
      "EVENT_POWERUP_BUY_LUXURY", "EVENT_POWERUP_BUY_CHEEP", "EVENT_POWERUP_CANCEL_LUXURY", "EVENT_POWERUP_CANCEL",
      "EVENT_SWITCH", "EVENT_CHECK_FLOOR", "EVENT_DEVIL", "EVENT_GOD", "EVENT_TREASURE", "EVENT_IGNORE",
      "EVENT_TREASURE_EX", "EVENT_TREASURE_UNLOCK", "EVENT_TREASURE_CANCEL", "?", "EVENT_ROPE_PULL",
      "EVENT_ROPE_IGNORE", "EVENT_CHASE", "EVENT_HIDE", "EVENT_IGNORE_TREASURE_RARE", "EVENT_TOUCH",
      "EVENT_GANESHAYA", "EVENT_GANESHAYA_LIFE", "EVENT_GANESHAYA_GOLD", "EVENT_GANESHAYA_POWER"};
  const int value = static_cast<int>(command);
  return value >= 0 && value < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(value)] : "?";
}

const std::array<DungeonArea::AreaData, 10>& DungeonArea::listAreaData() { return kAreaData; }
