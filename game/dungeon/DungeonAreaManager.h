#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/Entity_DungeonData.h"
#include "game/dungeon/DungeonArea.h"

// Builds the floors of a dungeon as graphs of areas, owns them, and keeps the player's marker, the list of
// seen areas and the previous area, all saved per dungeon in the save store.
//
// Every area is a separate heap object owned by the list, so links between areas stay valid while the
// list grows and while floors are built.
class DungeonAreaManager {
 public:
  enum class MarkerType : int { None = 0, This = 1, Forward = 2, Back = 3, Left = 4, Right = 5 };

  using AreaList = std::vector<std::unique_ptr<DungeonArea>>;

  // The floor values generation reads from the dungeon tables.
  struct FloorSetting {
    int MaxArea = 0;
    int MaxDeadEnd = 0;
    int PlusMinus = 0;
    bool IsExistSpring = false;
    int Rope = 0;            // percent chance of a rope trap on a plain dead end
    int MonsterIdBoss = -1;  // >= 0: the stairs carry a boss
  };
  // The settings of one floor, counted from 0.
  using FloorSettingSource = std::function<FloorSetting(int floor)>;

  static constexpr char SEPARATOR = '|';
  // The most a table may ask for; beyond, the row is refused where it is read (see Generate).
  static constexpr int kMaxFloors = 999;
  static constexpr int kMaxAreasPerFloor = 999;
  static constexpr int LAST_DUNGON_ID = 13;   // its boss room and last-floor rooms are lit
  static constexpr int LAST_STORY_DUNGEON_ID = 6;

  static constexpr const char* KEY_LIST_AREA = "DungeonAreaManager.listArea";
  static constexpr const char* KEY_MARKER_INDEX = "DungeonAreaManager.markarIndex";
  static constexpr const char* KEY_MAPPING_AREA = "DungeonAreaManager.listMappingAreaId";
  static constexpr const char* KEY_OLD_AREA_INDEX = "DungeonAreaManager.oldAreaIndex";

  static DungeonAreaManager& GetInstance();
  // Drops the singleton (tests); the next GetInstance() starts empty.
  static void ResetInstance();

  // Builds or restores the dungeon. A stored layout is used in story mode and whenever a saved game is
  // resumed (isRestoreLoad), in either mode; otherwise, or when nothing valid is stored, the floors are
  // generated afresh and saved. False (with an error log, and no dungeon set) when the id names no
  // dungeon or its floors cannot be read.
  bool Generate(int dungeonId, bool isRestoreLoad);
  // Whether the last successful Generate used the stored layout. False after a fresh build, which is also
  // what a resume gets when the stored layout was damaged: a saved area index then means nothing, and the
  // caller should start at area 0.
  bool IsRestoredLayout() const { return restoredLayout; }
  // Generates every floor from the given settings into the list (marker, mapping and previous area
  // cleared), then re-arms the events. Saves nothing. Used by Generate, tests and benchmarks.
  void GenerateLayout(int dungeonId, int maxFloor, const FloorSettingSource& settings);

  // Writes the area list, marker, mapping list and previous area; nothing while no dungeon is set.
  void Save();
  // Restores the stored layout of the dungeon. False when nothing is stored or the stored text does not
  // parse strictly (logged); the list is then empty.
  bool Load(int dungeonId);
  // Forgets the stored layout, marker, mapping and previous area of a dungeon.
  static void ResetDungeon(int dungeonId);
  // "<key>.<id, two digits>" with the play-mode prefix.
  static std::string GetKey(std::string_view key, int dungeonId);

  // The record text of every area joined with SEPARATOR, in list order.
  std::string GetSaveText() const;
  // Replaces the list by the areas of a saved text. Strict: every record must read (see DungeonArea::Load),
  // indices must be unique, floors inside [0, maxFloor), every link must name an area, area 0 must exist.
  // On failure logs the reason, leaves the list empty and answers false.
  bool LoadAreaList(std::string_view text, int maxFloor);

  DungeonArea* GetArea(int index) const;
  DungeonArea* GetDungeonArea(int index) const { return GetArea(index); }
  // The first area of the kind in the list, or null.
  static DungeonArea* GetArea(const AreaList& list, DungeonArea::TypeArea area);

  void SaveMarkerIndex(int index);
  void LoadMarkerIndex();
  MarkerType GetMarkerIcon(int currentIndex) const;
  bool SetMarkerFrontOfGoalArea(int currentFloor);

  void AddMappinkArea(int areaId);
  bool IsMappingArea(int areaId) const;
  void SaveMappingArea();
  void LoadMappingArea();

  int OldAreaIndex() const { return oldAreaIndex; }
  void SetOldAreaIndex(int index);  // also saves it
  void SaveOldAreaIndex();
  void LoadOldAreaIndex();

  // Ten times the moves from the floor's start to the area; 0 for an unknown index.
  int GetMeter(int currentIndex) const;
  bool IsLastDungeon() const;
  // Rooms get a fresh treasure or monster, finished rope traps are armed again.
  void ResetDungeonEvent();

  bool IsMaxFloor(int floor) const { return floor + 1 == maxFloor; }

  const Entity_DungeonData::Param* Dungeon() const { return dungeonData; }
  int DungeonId() const { return dungeonId; }
  int MaxFloor() const { return maxFloor; }
  const AreaList& ListDungeonArea() const { return listDungeonArea; }
  int MarkerIndex() const { return markerIndex; }
  const std::vector<int>& ListMappingArea() const { return listMappingArea; }

  // Appends an area built by hand (tests); its Index must be unused.
  DungeonArea& AppendArea(std::unique_ptr<DungeonArea> area);
  // Empties the list and forgets the dungeon.
  void Clear();

 private:
  DungeonAreaManager() = default;

  void GenerateFloor(int floor, const FloorSetting& setting, AreaList& list);
  void MakeRoute(AreaList& list, int length, int floor);
  void AddGoalArea(AreaList& list, int floor);
  static void ConnectFloor(DungeonArea* current, DungeonArea* next);
  static void ConnectRouteBranch(DungeonArea* root, DungeonArea* branch);
  static int GetRandomPlusValue(int value, int random, int min, int max);
  std::unique_ptr<DungeonArea> NewArea(int floor, DungeonArea::TypeArea area);

  const Entity_DungeonData::Param* dungeonData = nullptr;
  int dungeonId = -1;
  int maxFloor = 0;
  AreaList listDungeonArea;
  std::unordered_map<int, DungeonArea*> areaByIndex;
  int currentIndex = 0;
  int markerIndex = -1;
  std::vector<int> listMappingArea;
  int oldAreaIndex = -1;
  bool restoredLayout = false;
};
