/*
 * Runs a battle's rules on one shared BattleState, from bringing monsters in to paying out the
 * win. Start or StartNextOpponent fills the monster list, DecideFirstMove may hand monsters an
 * early turn, and Decide names the next phase after each step. A player turn opens with
 * StartPlayerTurn and closes with EndPlayerTurn, which advances the living monsters' counters for
 * the next Decide. DestroyedMonster collects ids, gold and exp during the fight; Win pays and
 * reports them, then empties them. Monsters are addressed by list position, so an index held by a
 * caller is good only until RemoveMonster shifts the entries.
 */
#include "game/battle/BattleSession.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/MonsterChoice.h"
#include "game/battle/PlayerStatus.h"
#include "game/battle/TurnRules.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/Probability.h"
#include "game/core/StringData.h"
#include "game/dungeon/BadStatusStep.h"
#include "game/dungeon/ExplorationRules.h"

namespace {

using EnemyType = DungeonLinks::EnemyType;
using Effect = CardStatus::Effect;

constexpr int kLastBossMusicDungeon = 7;
constexpr int kMon635Dungeon = 26;
// Must agree with BattleSaveData::MaxTournamentIndex: Win leaves the index at 5 after the last
// bout, and the saved range has to hold that value.
constexpr int kTournamentBouts = 5;

PlayerData& Player() { return PlayerData::GetInstance(); }

// The player's turn counter, as PlayerData.AddTurn counts it, without its save: the battle saves after
// every step anyway.
void CountPlayerTurn() {
  PlayerData& player = Player();
  // Stops at the largest int, since incrementing past it would be signed overflow.
  if (player.playerTurn < std::numeric_limits<int>::max()) ++player.playerTurn;
}

}  // namespace

// ---- start ----------------------------------------------------------------------------------------

void BattleSession::Clear() {
  // These three outlive a battle: the tournament index carries the bouts won so far, and the
  // special-card flag keeps DealCard from announcing a special card twice. Everything else falls
  // back to its default, including the card-use counters and a pendingDrop not yet handed over.
  const bool specialShown = state.isSpecialCardShow;
  const int tournamentIndex = state.indexTournamentEnemy;
  const bool rewardGot = state.isTournamentRewardGet;
  state = BattleState{};
  state.isSpecialCardShow = specialShown;
  state.indexTournamentEnemy = tournamentIndex;
  state.isTournamentRewardGet = rewardGot;
}

BattleSession::StartResult BattleSession::Start(const Entity_DungeonEvent::Param* row, EnemyType type,
                                                bool isFirstStrike, int monsterId) {
  Clear();
  // The event record and the kind must be in place before BringInMonsters, which chooses the
  // monsters from them.
  state.dungeonEvent = row;
  state.enemyType = type;
  state.isFirstBadStatusSkip = true;
  Gauge().InitGauge(isFirstStrike);
  state.IsInBattle = true;
  Player().ResetBattleParameter();
  BringInMonsters(monsterId);
  StartResult result;
  // Ids without a record are skipped while the list is filled, so it can end up empty even when
  // ids were chosen. The battle flag set above is then taken back.
  if (state.listMonsterInfo.empty()) {
    engine::Log::Error("BattleEventRaise: no monster to fight; the battle does not start");
    state.IsInBattle = false;
    Player().ResetBattleParameter();
    return result;
  }
  result.started = true;
  result.bgm = Music();
  result.message = OpeningMessage();
  result.startScenario = HasStartScenario();
  return result;
}

bool BattleSession::HasStartScenario() const {
  // In a tournament only a lone monster 635 has a scene; the same monster beside another one does
  // not. The event record may be null, so it is tested before its label is read.
  const bool bossScene = state.enemyType == EnemyType::Boss ||
                         (state.enemyType == EnemyType::Tournament && state.listMonsterInfo.size() == 1 &&
                          state.listMonsterInfo.front().data.MonsterID == 635);
  return bossScene && state.dungeonEvent != nullptr && !state.dungeonEvent->BossScenarioLabelStart.empty();
}

BattleSession::StartResult BattleSession::StartWith(const Entity_DungeonEvent::Param* row, EnemyType type,
                                                    bool isFirstStrike, const std::vector<int>& monsterIds) {
  // Held just for the length of this Start, where BringInMonsters prefers them to its own choice.
  // Left filled, they would also decide the next battle's monsters. An empty list falls through to
  // the normal choice with id -1.
  fixedMonsterIds_ = monsterIds;
  StartResult result = Start(row, type, isFirstStrike, -1);
  fixedMonsterIds_.clear();
  return result;
}

// Expects Win to have advanced indexTournamentEnemy already, because the next opponent is chosen
// by it. There is no Clear here, so the card-use counters carry over from the bout before.
BattleSession::StartResult BattleSession::StartNextOpponent() {
  // The steps of a start after the first clear: the kind and the event record stay, HP is not restored.
  // The destroyed list starts anew so a later bout does not report earlier kills again.
  state.listDestroyedMonsterId.clear();
  state.lastDeadMonsterIndex = -1;
  state.getExp = 0;
  state.getGold = 0;
  state.isFirstBadStatusSkip = true;
  Gauge().InitGauge(false);
  state.IsInBattle = true;
  Player().ResetBattleParameter();
  BringInMonsters(-1);
  StartResult result;
  result.started = !state.listMonsterInfo.empty();
  // Music and message are still filled in when no opponent was found, so the caller has to look at
  // started first.
  if (!result.started) state.IsInBattle = false;
  result.bgm = Music();
  result.message = OpeningMessage();
  result.startScenario = result.started && HasStartScenario();
  return result;
}

void BattleSession::BringInMonsters(int monsterId) {
  state.listMonsterInfo.clear();
  state.lastDeadMonsterIndex = -1;
  // Only ever raised here; it stays set through the end of the battle, where EndBattleWork reads
  // it, until the next Clear.
  if (state.enemyType == EnemyType::ScenarioBattle) state.IsInScenarioBattle = true;
  // Only a tournament reads the facts: they name characters a table may not hold yet, which is logged.
  const MonsterChoice::TournamentFacts facts =
      state.enemyType == EnemyType::Tournament ? MonsterChoice::CurrentTournamentFacts() : MonsterChoice::TournamentFacts{};
  const auto ids = !fixedMonsterIds_.empty()
                       ? fixedMonsterIds_
                       : MonsterChoice::MonsterIds(state.enemyType, state.dungeonEvent, monsterId,
                                                   state.indexTournamentEnemy, facts, engine::Random::Get(),
                                                   MonsterChoice::TableLookup);
  // The result is ignored on purpose of the list alone: an id with no record, or one past
  // MaxMonsters, simply adds nothing.
  for (int id : ids) AddMonster(id);
  if (state.enemyType == EnemyType::Tutorial && !state.listMonsterInfo.empty()) {
    // Replaces the turn length that AddMonster has just set, so this has to follow the loop.
    auto& data = state.listMonsterInfo.front().data;
    data.InitMaxTurn(3);
    data.TurnCount = 0;
  }
}

bool BattleSession::AddMonster(int monsterId) {
  if (state.GetMonsterCount() >= BattleState::MaxMonsters) return false;
  const Entity_MonsterData::Param* record = MonsterChoice::TableLookup(monsterId);
  if (record == nullptr) return false;
  MonsterInfo info;
  // The battle changes HP and turn counters on its own copy; the table's record must stay as it is
  // for later battles.
  info.data = record->CreateCopy();
  // The slot is the position at entry and is not renumbered by RemoveMonster. With slots 0, 1, 2,
  // removing index 0 leaves slots 1 and 2 at indices 0 and 1, so slot and index are not
  // interchangeable.
  info.slot = state.GetMonsterCount();
  TurnRules::InitTurnCount(info.data, Status().evasionPt);
  state.listMonsterInfo.push_back(std::move(info));
  return true;
}

std::string BattleSession::SpawnMessage() const {
  std::string lines;
  for (int i = 0; i < state.GetMonsterCount(); ++i) {
    if (state.listMonsterInfo[static_cast<std::size_t>(i)].data.IsDead()) continue;
    lines = Lib::AddNewLineText(lines, StringData::Format(Str::BE_FMT_SPAWN_MONSTER, MonsterName(i)));
  }
  return lines;
}

std::string BattleSession::OpeningMessage() const {
  switch (state.enemyType) {
    case EnemyType::Normal:
      return SpawnMessage();
    case EnemyType::Boss:
      return StringData::Format(Str::BE_FMT_SPAWN_MONSTER, MonsterName(0));
    case EnemyType::Cross:
      return StringData::Format(Str::BE_FMT_SHADOW_TRUE_CHARACTER, MonsterName(0));
    case EnemyType::Goddess:
      return StringData::Format(Str::BE_FMT_SPAWN_MONSTER_GODDESS, MonsterName(0));
    case EnemyType::Mimic:
      return StringData::Format(Str::BE_FMT_SPAWN_MIMIC, MonsterName(0));
    // Tournament, tutorial and scenario battles end here and open without a message.
    default:
      return "";
  }
}

SoundManager::BGM BattleSession::Music() const {
  // Tested before the kind, so ordinary battles in this dungeon get this music too, not just the
  // boss.
  if (state.DungeonId() == kLastBossMusicDungeon) return SoundManager::BGM::LastBossBattle;
  return state.enemyType == EnemyType::Boss ? SoundManager::BGM::BossBattle : SoundManager::BGM::Battle;
}

// ---- who moves first ------------------------------------------------------------------------------

BattleSession::FirstMove BattleSession::DecideFirstMove(bool isFirstStrike) {
  // The first strike meant here is the monsters': with isFirstStrike set they move first without a
  // surprise roll, and no random number is drawn for it.
  const float evasion = Status().evasionPt;
  FirstMove move;
  int fastest = -1;
  for (int index : DueMonsters(true)) {
    fastest = index;
    break;
  }
  if (fastest < 0) return move;
  const int fastestAgi = state.listMonsterInfo[static_cast<std::size_t>(fastest)].data.MonsterAgi;
  if (!isFirstStrike && !TurnRules::RollSurprise(fastestAgi, evasion, engine::Random::Get())) return move;
  move.monstersFirst = true;
  Gauge().SetCountGauge(0);
  for (MonsterInfo& info : state.listMonsterInfo) {
    if (info.data.IsDead()) continue;
    // On a surprise only monsters strictly faster than the player's evasion act: at evasion 30,
    // agility 31 gets a turn and 30 does not. On a first strike every living monster does.
    if (isFirstStrike || static_cast<float>(info.data.MonsterAgi) > evasion) info.data.SetMyTurn();
  }
  // Asked again because the turns were only just given out. If none came due, the message names
  // the monster found first.
  const std::vector<int> due = DueMonsters(false);
  move.message = StringData::Format(Str::BE_FMT_MONSTER_FIRST_ATTACK, MonsterName(due.empty() ? fastest : due.front()));
  return move;
}

// ---- the turn cycle -------------------------------------------------------------------------------

std::string BattleSession::WaitingMessage() const {
  for (int i = 0; i < state.GetMonsterCount(); ++i) {
    if (state.listMonsterInfo[static_cast<std::size_t>(i)].data.IsDead()) continue;
    return StringData::Format(Str::BE_FMT_MONSTER_WAITING, MonsterName(i));
  }
  return "";
}

// For a turn whose bad-status step has already run: it neither runs the step nor touches the two
// flags that track it.
BattleSession::PlayerTurnStart BattleSession::ResumePlayerTurn() {
  PlayerTurnStart start;
  start.message = WaitingMessage();
  start.isDead = Player().IsDead();
  state.isPlayerTurn = !start.isDead;
  return start;
}

BattleSession::PlayerTurnStart BattleSession::StartPlayerTurn() {
  PlayerTurnStart start;
  start.message = WaitingMessage();
  // Start and StartNextOpponent set this, so the opening turn of a battle passes without the step.
  // The flag is spent by a single turn.
  if (state.isFirstBadStatusSkip) {
    state.isFirstBadStatusSkip = false;
  } else {
    start.message = BadStatusStep::CheckBadStatusAndGetMessage(start.message, true);
  }
  state.isBadStatusDone = true;
  // Read after the bad-status step, so that whatever the step did to the player counts before the
  // turn opens.
  start.isDead = Player().IsDead();
  state.isPlayerTurn = !start.isDead;
  return start;
}

void BattleSession::EndPlayerTurn() {
  state.isPlayerTurn = false;
  // From here until the next StartPlayerTurn the bad-status step is owed again.
  state.isBadStatusDone = false;
  for (MonsterInfo& info : state.listMonsterInfo) {
    if (!info.data.IsDead()) info.data.AddTurn();
  }
  CountPlayerTurn();
}

bool BattleSession::IsMonsterTurn() const {
  return std::any_of(state.listMonsterInfo.begin(), state.listMonsterInfo.end(),
                     [](const MonsterInfo& info) { return info.data.IsMyTurn(); });
}

BattleSession::Next BattleSession::Decide(bool isLoad) {
  // Closed by default: only StartPlayerTurn and ResumePlayerTurn open the player's turn again.
  state.isPlayerTurn = false;
  if (IsInTutorial() && BattleLinks::Get().tutorial.onTurnDecision) return Next::Tutorial;
  // The order settles ties. If the player and the last monster fall together it is game over, and
  // a won battle is recognised before any monster's turn is considered.
  if (Player().IsDead()) return Next::GameOver;
  if (state.IsDeadAllMonsters()) return Next::Victory;
  if (IsMonsterTurn()) return Next::MonsterPhase;
  // A resumed turn keeps the gauge as it stands; initialising it again would treat the load as a
  // new turn.
  if (!isLoad) Gauge().InitPlayerTurn();
  return Next::PlayerTurn;
}

// ---- escape, shuffle, merge -----------------------------------------------------------------------

BattleSession::EscapeStart BattleSession::StartEscape() {
  if (IsBoss()) return EscapeStart::CannotEscape;
  if (!Gauge().IsCanEscape()) return EscapeStart::NotEnoughGauge;
  // Paid before the attempt is rolled, so a failed escape costs the gauge as well. A boss or a
  // short gauge has returned by now without any charge.
  Gauge().AddGauge(ActionGauge::CostEscape, false);
  state.isPlayerTurn = false;
  return EscapeStart::Attempt;
}

bool BattleSession::BattleEscape(bool isForceEscape, bool isBrightRoom) {
  int highestAgi = 0;
  for (const MonsterInfo& info : state.listMonsterInfo) highestAgi = std::max(highestAgi, info.data.MonsterAgi);
  const bool caught = Probability::DetectFromPercent(TurnRules::EscapeCaughtPercent(highestAgi, Status().evasionPt));
  // A tournament bout has no way out: leaving would strand the player on the arena's pseudo-dungeon.
  const bool tournament = IsInTournament();
  const bool scenario = state.IsInScenarioBattle;
  const bool free = !caught && !tournament && !scenario;
  // isForceEscape overrides only the roll. Caught in an ordinary battle, a forced escape still
  // succeeds, while a boss, a bright room, a scenario battle or a tournament holds the player
  // either way.
  const bool fails = IsBoss() || isBrightRoom || scenario || tournament || (!free && !isForceEscape);
  if (!fails) {
    CountPlayerTurn();
    return true;
  }
  for (MonsterInfo& info : state.listMonsterInfo) {
    // The price of failing: every living monster is given its turn at once.
    if (!info.data.IsDead()) info.data.SetMyTurn();
  }
  return false;
}

bool BattleSession::Shuffle() {
  if (!Gauge().IsCanShuffleCard()) return false;
  DealAll();
  Gauge().AddGauge(ActionGauge::CostShuffle, false);
  return true;
}

BattleSession::MergeResult BattleSession::Merge(int dragged, int target) {
  MergeResult result;
  const CardStatus* from = Row().Get(dragged);
  const CardStatus* to = Row().Get(target);
  if (from == nullptr || to == nullptr || dragged == target) return result;
  // Worked out before the gauge is checked, so needed is reported only for a pair that really
  // would merge. A result of 0 means the two cards do not combine.
  const int merged = CardRow::MergedCardId(*from, *to);
  if (merged == 0) return result;
  if (!Gauge().IsCanMatchCard()) {
    result.needed = ActionGauge::CostMerge;
    return result;
  }
  // The merged card lands on the target and the dragged slot is refilled. Both source cards have
  // to be read before this point, as the slots change now.
  Row().SetCard(target, merged, false);
  DealCard(dragged, Effect::Dummy);
  Gauge().AddGauge(ActionGauge::CostMerge, false);
  result.done = true;
  result.newCardId = merged;
  return result;
}

// ---- monsters -------------------------------------------------------------------------------------

void BattleSession::DestroyedMonster(int index, bool isGetExpGold) {
  const MonsterInfo* info = state.GetMonsterInfo(index);
  if (info == nullptr) return;
  // Recorded even when no exp or gold is given, so Win reports this kill to the quest counter too.
  // The entry itself stays in the list, which lets Win name it and look for its drop.
  state.listDestroyedMonsterId.push_back(info->data.MonsterID);
  if (isGetExpGold) {
    // Added in 64 bits and capped: 2147483000 plus 1000 becomes 2147483647 instead of wrapping to
    // a negative amount.
    state.getGold = static_cast<int>(std::min<long long>(static_cast<long long>(state.getGold) + info->data.MonsterGold,
                                                         std::numeric_limits<int>::max()));
    state.getExp = static_cast<int>(std::min<long long>(static_cast<long long>(state.getExp) + info->data.MonsterExp,
                                                        std::numeric_limits<int>::max()));
    if (const auto& count = BattleLinks::Get().counters.addDestroyedMonsterCount) count();
  }
  state.lastDeadMonsterIndex = index;
}

void BattleSession::RemoveMonster(int index) {
  if (state.GetMonsterInfo(index) == nullptr) return;
  state.listMonsterInfo.erase(state.listMonsterInfo.begin() + index);
  // Later entries move down by one: with the last dead monster at 2, removing index 0 makes it 1.
  if (state.lastDeadMonsterIndex > index) --state.lastDeadMonsterIndex;
}

int BattleSession::GetRandomTarget() {
  std::vector<int> living;
  for (int i = 0; i < state.GetMonsterCount(); ++i) {
    if (!state.listMonsterInfo[static_cast<std::size_t>(i)].data.IsDead()) living.push_back(i);
  }
  if (living.empty()) return -1;
  // The draw picks a place among the living, not a list index: with index 1 of three dead, living
  // is {0, 2} and a draw of 1 gives monster 2. Range has to exclude its upper end for this to stay
  // in bounds.
  return living[static_cast<std::size_t>(engine::Random::Get().Range(0, static_cast<int>(living.size())))];
}

bool BattleSession::IsLivingMonster(int index) const {
  const MonsterInfo* info = state.GetMonsterInfo(index);
  return info != nullptr && !info->data.IsDead();
}

std::vector<int> BattleSession::DueMonsters(bool isForce) const {
  std::vector<const Entity_MonsterData::Param*> monsters;
  monsters.reserve(state.listMonsterInfo.size());
  // Every entry is passed, dead ones too, so the returned positions match listMonsterInfo. The
  // pointers serve this call only.
  for (const MonsterInfo& info : state.listMonsterInfo) monsters.push_back(&info.data);
  return TurnRules::DueOrder(monsters, isForce);
}

std::string BattleSession::MonsterName(int index) const {
  const MonsterInfo* info = state.GetMonsterInfo(index);
  return info != nullptr ? info->data.Name() : std::string();
}

// ---- victory --------------------------------------------------------------------------------------

BattleSession::Victory BattleSession::Win() {
  PlayerData& player = Player();
  Victory victory;
  victory.exp = TurnRules::VictoryTotal(state.getExp);
  victory.gold = TurnRules::VictoryTotal(state.getGold);
  const MonsterInfo* last = state.LastDeadMonster();
  victory.winMessage = StringData::Format(Str::BE_FMT_WIN, last != nullptr ? last->data.Name() : std::string(),
                                          victory.exp, victory.gold);
  player.AddGold(victory.gold);
  player.AddExp(victory.exp);
  // Emptied as soon as they are paid, and the battle flag drops with them, so the win's save holds
  // neither an open payout nor a running battle.
  state.getExp = 0;
  state.getGold = 0;
  state.IsInBattle = false;
  state.isPlayerTurn = false;
  player.ResetBattleParameter();

  if (player.isCanLeveUp()) {
    // Has to follow AddExp, which can make the level-up possible. One call may raise several
    // levels, so the gain is taken as a difference.
    const int before = player.playerLv;
    player.LevelUp();
    victory.levelsGained = player.playerLv - before;
    victory.levelUpMessage = StringData::Format(Str::BE_FMT_LEVEL_UP, player.PlayerName(), player.playerLv);
  }

  // Noted before the reset, because a release shows only as a change from cursed to not cursed.
  const bool wasCursed = player.isCurse;
  player.ResetStatusForBattleEnd(false);
  victory.curseReleased = wasCursed && !player.isCurse;

  if (const auto& report = BattleLinks::Get().counters.addDestroyMonster) {
    // The call stands left of the || so that each kill is reported. With the operands swapped, the
    // first cleared quest would stop the remaining reports.
    for (int id : state.listDestroyedMonsterId) victory.questCleared = report(id) || victory.questCleared;
  }
  state.listDestroyedMonsterId.clear();

  if (IsInTournament()) {
    ++state.indexTournamentEnemy;
    // The index counts bouts won: going from 3 to 4 leads to the next opponent, from 4 to 5 ends
    // the tournament. Both return before the drop, so a tournament win leaves no treasure.
    if (state.indexTournamentEnemy >= kTournamentBouts) {
      // Into the store only: the win's save flushes it with the payout (SetValue would flush the
      // payout while the battle still reads as running, and a restart would pay it again).
      if (state.DungeonId() == kMon635Dungeon) PrefsStore::SetInt(PlayerData::GetKeyValue("CF_DESTROY_MON635"), 1);
      victory.tournamentDone = true;
    } else {
      victory.tournamentNext = true;
    }
    return victory;
  }
  if (last != nullptr && last->data.IsHaveDropTreasure()) {
    victory.hasDrop = true;
    // Kept with the battle's state, so the win's save files it with the payout.
    state.pendingDrop = TreasureRules::FindOf(last->data);
  }
  return victory;
}

// Ends a battle without paying anything: collected kills are dropped unreported, and exp and gold
// are not handed out.
void BattleSession::EndBattleWork() {
  PlayerData& player = Player();
  state.IsInBattle = false;
  state.isPlayerTurn = false;
  player.ResetStatusForBattleEnd(true);
  player.ResetBattleParameter();
  state.listDestroyedMonsterId.clear();
  if (state.IsInScenarioBattle) player.RecoveryComplete();
}

// ---- the player and the cards ---------------------------------------------------------------------

PlayerStatus& BattleSession::Status() const {
  PlayerStatus& status = PlayerStatus::GetInstance();
  // Recalculated on each call, so callers see current values. The reference is to the shared
  // instance, and a later call changes what it shows.
  status.CalcStatus();
  return status;
}

CardRow::Ratios BattleSession::CurrentRatios() {
  PlayerStatus& status = PlayerStatus::GetInstance();
  status.CalcStatus();
  CardRow::Ratios ratios;
  ratios.physical = {status.physicalCardRatioLv1, status.physicalCardRatioLv2, status.physicalCardRatioLv3};
  ratios.magical = {status.magicalCardRatioLv1, status.magicalCardRatioLv2, status.magicalCardRatioLv3};
  return ratios;
}

bool BattleSession::DealCard(int slot, Effect special) {
  if (IsInTutorial()) {
    // The tutorial gets card 0 in the slot, with no draw.
    Row().SetCard(slot, 0);
    return false;
  }
  Row().Deal(slot, Ratios(), special, engine::Random::Get());
  const CardStatus* card = Row().Get(slot);
  // True is returned only for the first special card; the flag survives Clear and is saved, so
  // later ones return false.
  if (card == nullptr || !card->IsSpecial || state.isSpecialCardShow) return false;
  state.isSpecialCardShow = true;
  return true;
}

void BattleSession::DealAll() {
  const CardRow::Ratios ratios = Ratios();
  Row().DealAll(ratios, engine::Random::Get());
}

Effect BattleSession::AddCountUseCardLv(const CardStatus& card) {
  // Special cards do not feed the counters that earn them.
  if (card.IsSpecial) return Effect::Dummy;
  int* counter = nullptr;
  switch (card.EffectType()) {
    case Effect::Slash:
      counter = &state.countUsePhysicalCardLv;
      break;
    case Effect::Spell:
      counter = &state.countUseMagicCardLv;
      break;
    case Effect::Skill:
      counter = &state.countUseSkillCardLv;
      break;
    default:
      return Effect::Dummy;
  }
  *counter = std::clamp(*counter, 0, 9) + card.CardLevel;
  // Level points over ten carry on: 8 plus a level 3 card makes 11, which earns a special card and
  // leaves 1, while 7 plus 2 stays at 9 and earns nothing.
  if (*counter > 9) {
    *counter -= 10;
    return card.EffectType();
  }
  return Effect::Dummy;
}

bool BattleSession::IsInTournament() const {
  // Either sign is enough, so a battle of another kind inside a tournament dungeon follows the
  // tournament rules for escape and victory.
  return state.enemyType == EnemyType::Tournament || ExplorationRules::IsTournamentDungeon(state.DungeonId());
}
