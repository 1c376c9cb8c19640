#pragma once
#include <array>
#include <string>
#include <string_view>

#include "Str.h"
#include "game/presentation/SoundManager.h"

class DungeonAreaManager;

// One node of a dungeon floor graph. Links are plain pointers to areas owned by DungeonAreaManager (each area
// lives in its own heap block, so links stay valid while the area list grows); listLinkIndex mirrors them by
// Index for saving.
class DungeonArea {
 public:
  enum class TypeArea : int {
    Start = 0,
    Down = 1,
    Straight = 2,
    Branch = 3,
    Spring = 4,
    DeadEnd = 5,
    Entrance = 6,
    DarkRoom = 7,
    BrightRoom = 8,
    WarpRoom = 9,
    Max = 10,
  };

  enum class TypeEvent : int {
    None = 0,
    SecretRoute = 1,
    Boss = 2,
    Rope = 3,
    BossEnd = 4,
    RopeEnd = 5,
    Treasure = 6,
    Monster = 7,
    RoomEventEnd = 8,
  };
  static constexpr int TypeEventCount = 9;

  enum class TypeSpring : int { Recovery = 0, Poison = 1 };

  enum class Command : int {
    NONE = 0,
    GO = 1,
    CHECK = 2,
    BACK = 3,
    DOWN = 4,
    DRINK = 5,
    REST = 6,
    LEFT = 7,
    RIGHT = 8,
    ENTER = 9,
    LIGHT = 10,
    PULL = 11,
    PULL_IGNORE = 12,
    EVENT_MONSTER = 13,
    EVENT_ROCKFALL = 14,
    EVENT_DAMAGE = 15,
    EVENT_MERCHANT_BUY_ITEM = 16,
    EVENT_MERCHANT_BUY_EQUIP = 17,
    EVENT_HEAL = 18,
    EVENT_HEAL_PAY = 19,
    EVENT_HEAL_NOPAY = 20,
    EVENT_POWERUP = 21,
    EVENT_POWERUP_BUY_LUXURY = 22,
    EVENT_POWERUP_BUY_CHEEP = 23,
    EVENT_POWERUP_CANCEL_LUXURY = 24,
    EVENT_POWERUP_CANCEL = 25,
    EVENT_SWITCH = 26,
    EVENT_CHECK_FLOOR = 27,
    EVENT_DEVIL = 28,
    EVENT_GOD = 29,
    EVENT_TREASURE = 30,
    EVENT_IGNORE = 31,
    EVENT_TREASURE_EX = 32,
    EVENT_TREASURE_UNLOCK = 33,
    EVENT_TREASURE_CANCEL = 34,
    EVENT_ROPE_PULL = 36,
    EVENT_ROPE_IGNORE = 37,
    EVENT_CHASE = 38,
    EVENT_HIDE = 39,
    EVENT_IGNORE_TREASURE_RARE = 40,
    EVENT_TOUCH = 41,
    EVENT_GANESHAYA = 42,
    EVENT_GANESHAYA_LIFE = 43,
    EVENT_GANESHAYA_GOLD = 44,
    EVENT_GANESHAYA_POWER = 45,
  };

  // One offered command and its button caption.
  struct CmdSet {
    Command command = Command::NONE;
    Str strSelect = Str::DUMMY_TEXT;
  };

  // What one kind of area looks like and offers.
  struct AreaData {
    TypeArea area = TypeArea::Start;
    const char* name = "";  // picture name suffix
    Str strDesc = Str::DUMMY_TEXT;
    std::array<CmdSet, 4> cmdSet{};
    SoundManager::SE se = SoundManager::SE::Max;  // played on arrival; Max: none
  };

  static constexpr int UndefineIndex = -1;
  static constexpr int LinkForwardOrLeft = 0;
  static constexpr int LinkRight = 1;
  static constexpr int LinkBack = 3;
  static constexpr int SaveFieldCount = 11;

  DungeonArea() = default;
  // Every caller links the area afterwards with the setters; `back` may be null.
  DungeonArea(int index, int floor, TypeArea area, DungeonArea* back);

  TypeArea Area = TypeArea::Start;
  TypeEvent Event = TypeEvent::None;
  int Index = UndefineIndex;
  std::array<int, 4> listLinkIndex{UndefineIndex, UndefineIndex, UndefineIndex, UndefineIndex};
  int floor = 0;
  int param1 = 0;
  int param2 = 0;
  int param3 = 0;

  int Floor() const { return floor; }

  DungeonArea* ForwardArea() const { return forwardOrLeftArea; }
  DungeonArea* LeftArea() const { return forwardOrLeftArea; }
  DungeonArea* RightArea() const { return rightArea; }
  DungeonArea* BackArea() const { return backArea; }
  void SetForwardArea(DungeonArea* area);
  void SetLeftArea(DungeonArea* area);
  void SetRightArea(DungeonArea* area);
  void SetBackArea(DungeonArea* area);

  int GetLinkIndex(int id) const;
  void SetLinkIndex(int id, const DungeonArea* area);
  // The link slot of the back area: 3 for every kind below Max, -1 otherwise.
  int GetBackSelectionId() const;

  // The eleven-number record "area,event,forward,right,back,0,param1,param2,param3,floor,index".
  std::string SaveData() const;
  // Reads a record strictly: exactly eleven decimal integers, kind and event in range. On failure logs
  // "Load - invalid saveData:" with the piece and leaves the area unchanged.
  bool Load(std::string_view saveData);
  // Re-links the area from its stored indices; false when a stored index names no area of the manager.
  bool RestoreLinkArea(DungeonAreaManager& manager);

  // One-line debug description.
  std::string Text() const;

  // The table entry of this kind, or null (logged) for a kind without one.
  const AreaData* GetAreaData() const;
  std::string GetBGName() const;

  TypeSpring GetSpringType() const { return static_cast<TypeSpring>(param1); }
  void SetSpringType(TypeSpring type) { param1 = static_cast<int>(type); }
  // Picks one harmful spring type uniformly (one draw of the random source).
  void SetRandomNegativeSpringType();

  void SetSecretRouteIndex(int index);

  static std::string_view AreaName(TypeArea area);
  static std::string_view EventName(TypeEvent event);
  static std::string_view CommandName(Command command);
  static const std::array<AreaData, 10>& listAreaData();

 private:
  DungeonArea* backArea = nullptr;
  DungeonArea* forwardOrLeftArea = nullptr;
  DungeonArea* rightArea = nullptr;
};
