#pragma once
#include <functional>
#include <string>

#include "game/data/Entity_MonsterData.h"
#include "game/dungeon/TreasureRules.h"

class BattleEvent;

// What the battle needs of the subsystems built on it (quests, the reward counter, the battle tutorial,
// the game-over window, chests and drops, the tournament result, the dungeon
// scenarios, the items). Each hook is set by the subsystem that provides it; an empty hook is a subsystem
// not there yet, and the battle falls back as noted on each. Tests set the hooks they watch.
struct BattleLinks {
  // Quests and the daily reward counter. Without them nothing is counted.
  struct Counters {
    // QuestManager.AddDestroyMonster: true when it completes a quest. It writes to the store without
    // flushing: the win's save, right after, flushes the reports with the payout.
    std::function<bool(int monsterId)> addDestroyMonster;
    std::function<void()> onQuestCleared;                  // the quest-complete popup (after the OK dialog)
    std::function<void()> addDestroyedMonsterCount;        // the reward counter's monster count
  } counters;

  // The battle tutorial. Without it no battle is a tutorial: nothing is forbidden and no check is skipped.
  struct Tutorial {
    std::function<bool()> isDisableAttack;
    std::function<bool()> isDisableGuard;
    std::function<bool()> isIgnoreButtonNext;     // before the gauge has been explained
    std::function<bool()> isSkipCheckActionGauge; // before the tutorial is completed
    std::function<void(BattleEvent&)> onStart;    // the tutorial battle is up: the tutorial continues
    std::function<void(BattleEvent&)> onTurnDecision;  // a turn decision in the tutorial
    std::function<void(BattleEvent&)> onActionAfter;   // an action ended in the tutorial
    std::function<void(BattleEvent&)> onAllRanAway;    // every monster left: the tutorial's next phase
    // A tutorial battle resumed after a restart: the tutorial sets itself up again and goes on. Without
    // it the resumed battle carries on as any other.
    std::function<void(BattleEvent&)> onResume;
  } tutorial;

  // The game-over window of a battle death. Without it the player restarts in town (logged).
  struct GameOver {
    std::function<void(BattleEvent&)> openGameOverWindow;
  } gameOver;

  // Drops of a won battle. Without them a drop is logged and lost.
  struct Treasure {
    std::function<void(const TreasureRules::DropFind& find)> showDrop;  // the find shown, made pending
    std::function<void(std::function<void()> after)> treasureGet;
  } treasure;

  // The tournament result window and the dungeon's scenes around a boss. Without the window the tournament
  // ends at once; without scenes a labelled scene is skipped.
  struct Story {
    std::function<void()> showTournamentResultWindow;
    std::function<void(const std::string& label, std::function<void()> done)> runDungeonScenario;
    std::function<void(bool isWin)> setResultBattleWin;  // the town scenario learns how its battle went
  } story;

  static BattleLinks& Get();
};
