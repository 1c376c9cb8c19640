#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/BattleState.h"
#include "game/core/PrefsStore.h"
#include "game/data/Entity_MonsterData.h"

// The saved form of a battle: every value of BattleState under its key, written after each step of a
// battle and read back when a game closed in a battle starts again. A plain class: reading works on the
// text of each value (as the save store holds it), so tests and the fuzz target call it on text.
//
// Everything read is outside input (a file that may be damaged or edited). Reading repairs what it can
// and says so: counts and indices are bounded, a monster is found by its exact id (an entry whose id has
// no record is dropped, never read as another monster), turn lengths, HP and the other values are
// brought into their ranges. A battle that cannot be fought any more (an unknown kind, no monster left) is
// not resumed.
class BattleSaveData {
 public:
  using Lookup = std::function<const Entity_MonsterData::Param*(int id)>;
  // The text form of the value saved under a key (without the play-mode prefix); none when absent.
  using Source = std::function<std::optional<std::string>(std::string_view key)>;
  using Sink = std::function<void(std::string_view key, const PrefsStore::Value& value)>;

  // The keys, all under the play-mode prefix. The battle flag is the prefix alone.
  static constexpr const char* KeyBattleFlag = "";
  static constexpr const char* KeySkillDisableTurn = "Battle.SkillDisableTurn";
  static constexpr const char* KeySkillOldType = "Battle.SkillOldType";
  static constexpr const char* KeyEnemyType = "Battle.EnemyType";
  static constexpr const char* KeyLastEnemyIndex = "Battle.LastEnemyIndex";
  static constexpr const char* KeyGetGold = "Battle.GetGold";
  static constexpr const char* KeyGetExp = "Battle.GetExp";
  static constexpr const char* KeyIndexTournamentEnemy = "Battle.indexTournamentEnemy";
  static constexpr const char* KeyIsTournamentRewardGet = "Battle.isTournamentRewardGet";
  static constexpr const char* KeyListDestroyedMonsterId = "Battle.listDestroyedMonsterId";
  static constexpr const char* KeyLabelStart = "Battle.labelStart";
  static constexpr const char* KeyLabelEnd = "Battle.labelEnd";
  static constexpr const char* KeyCountUsePhysicalCardLv = "Battle.CountUsePhysicalCardLv";
  static constexpr const char* KeyCountUseMagicCardLv = "Battle.CountUseMagicCardLv";
  static constexpr const char* KeyCountUseSkillCardLv = "Battle.CountUseSkillCardLv";
  static constexpr const char* KeySpecialCardDescShow = "Battle.SpecialCardDescShow";
  static constexpr const char* KeyIsInScenarioBattle = "Battle.IsInScenarioBattle";
  static constexpr const char* KeyMonsterCount = "Battle.MonsterCount";
  // True from a player turn's end until the next one's bad-status step has run: a game closed in the
  // wait before that step or in the monsters' turn runs it on resume; one closed later skips it, as it
  // already ran. Absent (older saves): the step is skipped.
  static constexpr const char* KeyBadStatusDue = "Battle.BadStatusDue";
  // The won find not yet in the bag, "kind:id:monster" ("item:12:5"; kinds item, equip, material,
  // stone), written with the win's payout and emptied in the flush that hands it over or gives it up.
  // Absent or empty (older saves): no find waits.
  static constexpr const char* KeyPendingDrop = "Battle.PendingDrop";
  // Per monster: the base key, a point and the entry's index in two digits ("Battle.Monsterhp.01").
  static constexpr const char* KeyMonsterId = "Battle.orgMonsterDataId";
  static constexpr const char* KeyTurnCount = "Battle.TurnCount";
  static constexpr const char* KeyTurnPlus = "Battle.TurnPlus";
  static constexpr const char* KeyTurnCountMax = "Battle.TurnCountMax";
  static constexpr const char* KeyMonsterHp = "Battle.Monsterhp";
  static constexpr const char* KeyMonsterMaxHp = "Battle.Monstermaxhp";
  static constexpr const char* KeyDropItemRandomPercent = "Battle.DropItemRandomPercent";
  static constexpr const char* KeyMonsterAtk = "Battle.Monsteratk";
  static constexpr const char* KeyMonsterDef = "Battle.Monsterdef";
  static constexpr const char* KeyMonsterMag = "Battle.Monstermag";
  static constexpr const char* KeyMonsterAgi = "Battle.Monsteragi";
  static constexpr const char* KeyDownDefPercent = "Battle.DownDefPercent";

  static constexpr int MaxTournamentIndex = 5;   // five bouts: 5 once the last is won
  static constexpr int MaxCountUseCardLv = 9;    // a special card comes at 10
  static constexpr int MaxDestroyedIds = 64;     // far more than a battle can destroy
  static constexpr int MaxDropRoll = 99;         // the drop roll is drawn from 0..99

  static std::string MonsterKey(std::string_view base, int index);

  struct Loaded {
    bool isInBattle = false;  // a battle to resume
    bool flagWasSet = false;  // the save said a battle was running (it may not be resumable)
    // The restored values; IsInBattle as isInBattle; the event record is left null (the caller fetches
    // it again for where the player stands) and isPlayerTurn is the caller's. isFirstBadStatusSkip is
    // set unless the saved battle says the next bad-status step is due.
    BattleState state;
    std::vector<std::string> problems;  // every value repaired or dropped, one line each
  };

  // Every key for the state: the monster entries in list order, the count of the list.
  static void Write(const BattleState& state, const Sink& sink);
  // The saved battle from its values; evasionPt is the player's (a turn length out of range is computed
  // again from it, as for a new monster).
  static Loaded Read(const Source& source, const Lookup& lookup, float evasionPt);

  // The values as "key=value" lines (keys without the play-mode prefix), and back.
  static std::string ToText(const BattleState& state);
  static Loaded ReadText(std::string_view text, const Lookup& lookup, float evasionPt);

  // The save store under the current play mode. Load logs each problem.
  static void Save(const BattleState& state);
  static Loaded Load(float evasionPt);
  static void SaveBattleFlag(bool isInBattle);
  // The pending find into the store, without flushing: the caller's flush carries it.
  static void SavePendingDrop(const TreasureRules::DropFind& find);
  static bool LoadBattleFlag();
};
