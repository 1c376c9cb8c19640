#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_DungeonEvent.h"
#include "game/data/Entity_MonsterData.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/TreasureRules.h"

// A monster of the running battle: its battle copy and the screen slot (0..2) it is drawn in.
struct MonsterInfo {
  Entity_MonsterData::Param data;
  int slot = 0;
};

// Everything a running battle holds besides the card row and the action gauge (which outlive battles):
// the state that is saved after every step and restored on a resume. Plain data; BattleSession changes it.
struct BattleState {
  using EnemyType = DungeonLinks::EnemyType;
  static constexpr int MaxMonsters = 3;

  bool IsInBattle = false;
  bool IsInScenarioBattle = false;
  EnemyType enemyType = EnemyType::Normal;
  // The floor's event record the battle was raised with (table rows live as long as the program); null
  // for a battle without one (the tutorial's).
  const Entity_DungeonEvent::Param* dungeonEvent = nullptr;
  std::vector<MonsterInfo> listMonsterInfo;  // at most three, in slot order
  int lastDeadMonsterIndex = -1;             // list index of the monster destroyed last, -1 for none
  int getExp = 0;
  int getGold = 0;
  std::vector<int> listDestroyedMonsterId;
  std::string labelStart;
  std::string labelEnd;
  int indexTournamentEnemy = 0;
  bool isTournamentRewardGet = false;
  int countUsePhysicalCardLv = 0;
  int countUseMagicCardLv = 0;
  int countUseSkillCardLv = 0;
  bool isSpecialCardShow = false;  // once per save, never cleared
  bool isFirstBadStatusSkip = false;
  bool isBadStatusDone = false;  // this player turn's bad-status step has run (or was skipped)
  bool isAvoidEnemyAttack = false;
  bool isPlayerTurn = false;  // the player may act (the turn-end button works only then)
  // The won find not yet in the bag: set by the win and saved with its payout, so that a game closed
  // before the hand-over gets it after the restart; cleared in the flush that puts it into the bag (or
  // gives it up).
  TreasureRules::DropFind pendingDrop;

  const MonsterInfo* GetMonsterInfo(int index) const {
    return index >= 0 && index < static_cast<int>(listMonsterInfo.size())
               ? &listMonsterInfo[static_cast<std::size_t>(index)]
               : nullptr;
  }
  MonsterInfo* GetMonsterInfo(int index) {
    return index >= 0 && index < static_cast<int>(listMonsterInfo.size())
               ? &listMonsterInfo[static_cast<std::size_t>(index)]
               : nullptr;
  }
  int GetMonsterCount() const { return static_cast<int>(listMonsterInfo.size()); }
  const MonsterInfo* LastDeadMonster() const { return GetMonsterInfo(lastDeadMonsterIndex); }
  bool IsDeadAllMonsters() const {
    for (const MonsterInfo& info : listMonsterInfo) {
      if (!info.data.IsDead()) return false;
    }
    return true;
  }
  int DungeonId() const { return dungeonEvent != nullptr ? dungeonEvent->DungeonId : -1; }
};
