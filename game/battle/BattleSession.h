#pragma once
#include <string>
#include <vector>

#include "game/battle/ActionGauge.h"
#include "game/battle/BattleState.h"
#include "game/battle/CardRow.h"
#include "game/presentation/SoundManager.h"

class PlayerStatus;

// A battle without a screen: the rules of the whole flow, from raising a battle to its end, on the battle
// state, the card row and the action gauge. Every operation changes the state at once and answers what
// happened (messages, sounds, numbers); BattleEvent plays that on the screen with its waits, tests and the
// benchmark call it directly. The player is PlayerData and the derived numbers PlayerStatus; nothing here
// saves or touches a screen (the controller saves after each step).
class BattleSession {
 public:
  using EnemyType = DungeonLinks::EnemyType;
  using SE = SoundManager::SE;

  BattleSession(CardRow& row, ActionGauge& gauge) : row_(&row), gauge_(&gauge) {}

  BattleState state;
  CardRow& Row() const { return *row_; }
  ActionGauge& Gauge() const { return *gauge_; }

  // ---- start --------------------------------------------------------------------------------------
  struct StartResult {
    bool started = false;  // false: not one monster could be brought in (logged)
    std::string message;   // the opening message
    SoundManager::BGM bgm = SoundManager::BGM::Battle;
    bool startScenario = false;  // a boss's start scene runs before the first move
  };
  // Clears the state, sets up the gauge (0 points with a first strike, else 5), brings in the monsters of
  // the kind with their turn counts. monsterId names the scenario battle's monster.
  StartResult Start(const Entity_DungeonEvent::Param* row, EnemyType type, bool isFirstStrike, int monsterId);
  // The same against these monsters instead of the kind's choice (testers' battles).
  StartResult StartWith(const Entity_DungeonEvent::Param* row, EnemyType type, bool isFirstStrike,
                        const std::vector<int>& monsterIds);
  // A tournament's next bout: the next opponent comes in; HP is not restored, the destroyed list starts anew.
  StartResult StartNextOpponent();
  // Copies the monster into the next free slot with its turn count; false when it has no record or the
  // three slots are taken.
  bool AddMonster(int monsterId);
  std::string OpeningMessage() const;
  // "{0} appears!" for every living monster, one a line (also the message of a resumed battle).
  std::string SpawnMessage() const;
  SoundManager::BGM Music() const;

  // ---- who moves first ------------------------------------------------------------------------------
  struct FirstMove {
    bool monstersFirst = false;
    std::string message;  // the first-strike message, naming the monster that acts first
  };
  // A forced first strike, or a surprise of the fastest monster (faster than the evasion, 10 %): the
  // gauge drops to 0 and every monster faster than the evasion (every one when forced) is due now.
  FirstMove DecideFirstMove(bool isFirstStrike);

  // ---- the turn cycle -------------------------------------------------------------------------------
  struct PlayerTurnStart {
    std::string message;
    bool isDead = false;  // a bad status killed the player
  };
  // The player's turn begins: the waiting message and the bad-status step (skipped on the first turn of
  // a battle or a resume).
  PlayerTurnStart StartPlayerTurn();
  // The same player turn goes on after an item or an equipment change: the waiting message again, without
  // the bad-status step (that belongs to a turn's start). isDead when the player is dead all the same.
  PlayerTurnStart ResumePlayerTurn();
  // The player's turn is over: every living monster's counter grows by one, the player's turn counter too.
  void EndPlayerTurn();
  enum class Next { Tutorial, GameOver, Victory, MonsterPhase, PlayerTurn };
  // What follows a turn end or the monsters' phase. A new player turn gains its gauge points unless
  // isLoad (a resumed battle).
  Next Decide(bool isLoad);
  bool IsMonsterTurn() const;

  // ---- escape, shuffle, merge -----------------------------------------------------------------------
  enum class EscapeStart { CannotEscape, NotEnoughGauge, Attempt };
  // The escape button: never from a boss; otherwise 3 gauge points are charged for the attempt.
  EscapeStart StartEscape();
  // Whether the attempt gets away. Caught with a chance of the highest agility x 3 minus the evasion;
  // never away from a boss, a bright room, a scenario battle or a tournament bout; isForceEscape (the
  // escape item) gets away when merely caught. Away: the player's turn counter grows; caught: every
  // monster is due.
  bool BattleEscape(bool isForceEscape, bool isBrightRoom);
  static constexpr int NotEnoughShuffle = ActionGauge::CostShuffle;
  // A shuffle: five fresh deals for 3 points; false (nothing spent) without them.
  bool Shuffle();
  struct MergeResult {
    bool done = false;
    int needed = 0;    // the points missing a merge ask for, when refused
    int newCardId = 0;
  };
  // Merges the dragged card into the target: the target becomes the merged card (not special), the
  // dragged slot gets a fresh normal deal, 1 point is charged. Refused without the point or when the two
  // cannot be merged.
  MergeResult Merge(int dragged, int target);

  // ---- monsters -------------------------------------------------------------------------------------
  // A monster is destroyed: with isGetExpGold its gold and experience are collected and the reward
  // counter counts it. It becomes the last destroyed one and its id goes to the destroyed list.
  void DestroyedMonster(int index, bool isGetExpGold);
  // A monster leaves the battle (it ran away): out of the list, not counted as destroyed.
  void RemoveMonster(int index);
  // A uniformly chosen living monster, -1 when all are dead.
  int GetRandomTarget();
  // Whether the monster at index is there and alive (a target chosen earlier may be gone by now).
  bool IsLivingMonster(int index) const;
  // The monsters that act next, highest agility first; with isForce every living one.
  std::vector<int> DueMonsters(bool isForce) const;

  // ---- victory --------------------------------------------------------------------------------------
  struct Victory {
    std::string winMessage;
    int exp = 0;
    int gold = 0;
    int levelsGained = 0;
    std::string levelUpMessage;
    bool curseReleased = false;
    bool questCleared = false;     // a report completed a quest
    bool tournamentNext = false;   // another opponent follows
    bool tournamentDone = false;   // the fifth win: the result window
    bool hasDrop = false;          // the last destroyed monster drops something (state.pendingDrop)
  };
  // The totals are doubled and paid, levels gained, a curse caught in this battle released, the destroyed
  // monsters reported to the quests (once: the list is emptied), the tournament counted; the battle is
  // no longer running. Nothing in it flushes the file: the caller saves once, so the payout and the
  // battle's end reach the file together.
  Victory Win();
  // The end of a battle (escape, a drop handed over, no drop): not running, paralysis ends, the boosts
  // are cleared; after a scenario battle the player is restored.
  void EndBattleWork();

  // ---- the player and the cards ---------------------------------------------------------------------
  PlayerStatus& Status() const;  // recomputed
  CardRow::Ratios Ratios() const { return CurrentRatios(); }
  // The card ratios of the player's derived numbers, recomputed.
  static CardRow::Ratios CurrentRatios();
  // A fresh deal into one slot (a special one for Slash, Spell or Skill); in the tutorial the slot is
  // emptied instead. True when the new card is special and its notice has not been shown yet (the
  // notice counts as shown from then on).
  bool DealCard(int slot, CardStatus::Effect special);
  void DealAll();
  // The special-card counters: a normal card adds its level to its kind's counter; past 9 the counter
  // drops by 10 and the card's effect is answered (the slot's next deal is that special card).
  CardStatus::Effect AddCountUseCardLv(const CardStatus& card);

  bool IsInTournament() const;
  bool IsInTutorial() const { return state.enemyType == EnemyType::Tutorial; }
  bool IsBoss() const { return state.enemyType == EnemyType::Boss; }
  std::string MonsterName(int index) const;

 private:
  void Clear();
  // A boss, or the tournament's single monster 635, on a floor with a start scene: it runs first.
  bool HasStartScenario() const;
  // "X is watching you closely." for the first living monster, empty when none is left.
  std::string WaitingMessage() const;
  void BringInMonsters(int monsterId);
  std::vector<int> fixedMonsterIds_;
  CardRow* row_;
  ActionGauge* gauge_;
};
