#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table DungeonEvent: event weights and special monsters of one dungeon floor.
struct Entity_DungeonEvent {
  // A monster id (or a material id in listMaterialInfo) and its percent.
  struct MonsterInfo {
    int Id = 0;
    int Percent = 0;
  };

  struct Param {
    int DungeonId = 0;
    int Floor = 0;  // counted from 1
    // Weights of the random events.
    int None = 0;
    int Monster = 0;
    int Merchant = 0;
    int Heal = 0;
    int PowerUp = 0;
    int Shining = 0;
    int Devil = 0;
    int God = 0;
    int Chase = 0;
    int Ganecha = 0;
    int Treasure = 0;
    int RockFall = 0;
    int Damage = 0;
    int Switch = 0;
    int SecretRoute = 0;
    int Rope = 0;  // percent chance of a rope area
    int MonsterIdGod = -1;
    int MonsterIdMimic = -1;
    int MonsterIdBoss = -1;
    int MonsterIdChase1 = -1;
    int MonsterIdChase2 = -1;
    std::string BossScenarioLabelStart;
    std::string BossScenarioLabelEnd;
    std::vector<MonsterInfo> listMonsterInfo;   // normal monsters with their percentages
    std::vector<MonsterInfo> listMaterialInfo;  // materials found on the floor with their percentages

    // Weighted pick: r in [0, 100), the first entry whose running sum of percents exceeds r. Falls back
    // to the first entry with an error log; an empty list gives -1 with an error log.
    static int GetRandomId(const std::vector<MonsterInfo>& list);
    int GetRandomNormalMonster() const { return GetRandomId(listMonsterInfo); }
    int GetRandomMaterial() const { return GetRandomId(listMaterialInfo); }
    // listMonsterInfo[index].Id, or 1 with an error log when out of range.
    int GetMonsterByIndex(int index) const;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
