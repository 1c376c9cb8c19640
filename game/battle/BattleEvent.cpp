/*
 * Plays a battle on the screen: the rule objects around BattleSession work out what happens, and
 * coroutines here show it with messages, sounds, flashes and waits. Raise or Load sets the battle
 * up, the first move is decided, and AddTurnAfter then leads to the monsters' phase, the player's
 * turn, victory or game over. Player actions pass CanEndTurn, take input away, run a sequence and
 * give input back or move the turn on. The session's state is shared by all of this and is saved
 * at the steps where a restart may resume.
 */
#include "game/battle/BattleEvent.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/BattleSaveData.h"
#include "game/battle/CardManager.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/battle/MonsterLayout.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/data/DungeonEvent.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonManager.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/ImageFader.h"
#include "game/presentation/SpriteAnimation.h"
#include "game/presentation/TextMessageManager.h"
#include "game/presentation/UIManager.h"

namespace {

using Kind = DungeonArea::TypeArea;
using EnemyType = DungeonLinks::EnemyType;
using Next = BattleSession::Next;

constexpr int kTutorialDungeon = 17;
// Compared with the Id of the dungeon data, together with the floor and the room kind, to tell the
// last boss's room from other boss rooms.
constexpr int kLastDungeon = 13;

PlayerData& Player() { return PlayerData::GetInstance(); }
SoundManager& Sound() { return SoundManager::GetInstance(); }

// Uses the monster's own picture when it is named and exists, otherwise a sample by size: 2 gives
// M, 3 gives L and other values give S.
std::string MonsterPicture(const Entity_MonsterData::Param& monster) {
  const std::string own = "Images/Monster/" + monster.MonsterImage;
  if (!monster.MonsterImage.empty() && engine::PictureInfo::Exists(own)) return own;
  switch (monster.MonsterSize) {
    case 2:
      return "Images/Monster/SampleMon_M";
    case 3:
      return "Images/Monster/SampleMon_L";
    default:
      return "Images/Monster/SampleMon_S";
  }
}

// Accepts a null node and a node without a label, so the result of a lookup can be passed in
// directly.
void SetText(engine::Node* node, const std::string& text) {
  if (node != nullptr && node->label) node->label->text = text;
}

}  // namespace

// Looked up in the current scene on each call and null when that scene has no battle object, so
// callers test the result instead of keeping it.
BattleEvent* BattleEvent::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<BattleEvent>(kObjectName) : nullptr;
}

// The hooks capture nothing and look the battle up when they are called, so they stay valid across
// scene changes. With no battle in the scene the questions that need one answer false and the
// orders do nothing.
void BattleEvent::LinkDungeon() {
  auto& battle = DungeonLinks::Get().battle;
  battle.battleEventRaise = [](const Entity_DungeonEvent::Param* row, EnemyType type, bool isFirstStrike, int id) {
    BattleEvent* event = GetInstance();
    return event != nullptr && event->BattleEventRaise(row, type, isFirstStrike, id);
  };
  battle.isInBattle = [] {
    const BattleEvent* event = GetInstance();
    return event != nullptr && event->IsInBattle();
  };
  battle.loadBattleFlag = [] { return LoadBattleFlag(); };
  battle.load = [] {
    if (BattleEvent* event = GetInstance()) event->Load();
  };
  battle.dropHandedOver = [] {
    if (BattleEvent* event = GetInstance()) {
      event->ClearPendingDrop();
    } else {
      // With no battle screen there is no state in memory to clear, so the empty find goes
      // straight to the save.
      BattleSaveData::SavePendingDrop({});
    }
  };
  battle.switchBattleUI = [](bool isBattle, bool isEndMessage) {
    if (BattleEvent* event = GetInstance()) event->SwitchBattleUI(isBattle, isEndMessage);
  };
  battle.isInTutorial = [] {
    const BattleEvent* event = GetInstance();
    return event != nullptr && event->IsInTutorial();
  };
  battle.isInScenarioBattle = [] {
    const BattleEvent* event = GetInstance();
    return event != nullptr && event->IsInScenarioBattle();
  };
  battle.disableCardRow = [] {
    if (CardManager* cards = CardManager::GetInstance()) cards->SetEnableCard(false);
  };
}

void BattleEvent::Start() {
  Bind();
  EnsureSession();
}

void BattleEvent::Bind() {
  // Several entry points call Bind because they can run before Start; the flag makes the node
  // search and the button wiring happen once.
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  panelMonster_ = root.Find("PanelMonster");
  panelBattle_ = root.Find("PanelBattle");
  panelParalysis_ = root.Find("PanelParalysis");
  panelFlash_ = root.Find("PanelFlash");
  textMessage_ = root.Find("TextBattleMessage");
  buttonTop_ = root.Find("ButtonTop");
  buttonBottom_ = root.Find("ButtonBottom");
  buttonNext_ = root.Find("ButtonNextMessage");
  if (buttonTop_ != nullptr && buttonTop_->button) buttonTop_->button->onClick = [this] { OnClickTop(); };
  if (buttonBottom_ != nullptr && buttonBottom_->button) buttonBottom_->button->onClick = [this] { OnClickBottom(); };
  if (buttonNext_ != nullptr && buttonNext_->button) buttonNext_->button->onClick = [this] { OnClickNextMessage(); };
  for (int i = 0; i < SlotCount; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    const std::string n = std::to_string(i);
    // The slot number ends the node names, so slot 1 uses Monster1, ImageMonster1, TextTurn1 and
    // so on. Nodes that are not found stay null, and the drawing code tests for that.
    slot.root = root.Find("Monster" + n);
    slot.image = root.Find("ImageMonster" + n);
    slot.turn = root.Find("TextTurn" + n);
    slot.hpBar = root.Find("HpBar" + n);
    slot.defDown = root.Find("DefDown" + n);
    slot.defDownText = root.Find("TextDefDown" + n);
    slot.damage = root.Find("TextDamage" + n);
    slot.recovery = root.Find("TextRecovery" + n);
    slot.miss = root.Find("TextMiss" + n);
  }
}

// The session works on the card row and gauge owned by the two managers, so it cannot exist until
// both do. Callers must test session_ afterwards.
void BattleEvent::EnsureSession() {
  CardManager* cards = Cards();
  HeatGaugeManager* gauge = Gauge();
  if (cards == nullptr || gauge == nullptr) return;
  // Compares addresses, not contents: the session and its running state are kept while it still
  // points at the live row and gauge. When either has been replaced, a new session and new helpers
  // are built, because the helpers refer to the session.
  if (session_ != nullptr && &session_->Row() == &cards->row && &session_->Gauge() == &gauge->gauge) return;
  session_ = std::make_unique<BattleSession>(cards->row, gauge->gauge);
  cardUse_ = std::make_unique<CardUse>(*session_);
  enemyPhase_ = std::make_unique<EnemyPhase>(*session_);
  items_ = std::make_unique<BattleItems>(*session_);
}

CardManager* BattleEvent::Cards() const { return CardManager::GetInstance(); }
HeatGaugeManager* BattleEvent::Gauge() const { return GetNode().GetBehaviour<HeatGaugeManager>(); }
DungeonController* BattleEvent::Dungeon() const { return DungeonController::GetInstance(); }

// ---- queries ------------------------------------------------------------------------------------------

const MonsterInfo* BattleEvent::GetMonsterInfo(int index) const {
  return session_ != nullptr ? session_->state.GetMonsterInfo(index) : nullptr;
}

// Returns a copy, and a default-built one when there is no such monster. Changing it does not
// touch the battle.
Entity_MonsterData::Param BattleEvent::GetMonsterData(int index) const {
  const MonsterInfo* info = GetMonsterInfo(index);
  return info != nullptr ? info->data : Entity_MonsterData::Param{};
}

int BattleEvent::GetMonsterCount() const { return session_ != nullptr ? session_->state.GetMonsterCount() : 0; }
int BattleEvent::GetRandomTarget() { return session_ != nullptr ? session_->GetRandomTarget() : -1; }
// With no session this answers true, as there is nothing left to fight.
bool BattleEvent::IsDeadAllMonsters() const { return session_ == nullptr || session_->state.IsDeadAllMonsters(); }
bool BattleEvent::IsCanAttackCard(const CardStatus& card) const { return cardUse_ != nullptr && cardUse_->IsCanAttackCard(card); }
bool BattleEvent::IsCanMatchCard() const { return session_ != nullptr && session_->Gauge().IsCanMatchCard(); }

// False outside the tutorial and when the tutorial has set no rule, so an ordinary battle is never
// affected by it.
bool BattleEvent::IsIgnoreButtonNext() const {
  const auto& rule = BattleLinks::Get().tutorial.isIgnoreButtonNext;
  return IsInTutorial() && rule && rule();
}

bool BattleEvent::IsSkipCheckActionGauge() const {
  const auto& rule = BattleLinks::Get().tutorial.isSkipCheckActionGauge;
  return IsInTutorial() && rule && rule();
}

// The gate for player actions: a battle must be running, it must be the player's turn, and no
// sequence may have taken input away. Card drops and the shuffle and escape buttons ask it first,
// so a second action cannot start while the first is still being shown.
bool BattleEvent::CanEndTurn() const { return IsInBattle() && session_->state.isPlayerTurn && !inputDisabled_; }

bool BattleEvent::LoadBattleFlag() { return BattleSaveData::LoadBattleFlag(); }

// ---- start --------------------------------------------------------------------------------------------

bool BattleEvent::BattleEventRaise(const Entity_DungeonEvent::Param* dungeonEvent, EnemyType enemyType,
                                   bool isFirstStrike, int monsterId) {
  // The empty list tells Raise to let the session choose the monsters from the kind, the row and
  // the id.
  return Raise(dungeonEvent, enemyType, isFirstStrike, monsterId, {});
}

// Uses the event row of the place where the player stands, or null without a dungeon. An empty
// list falls back to the session's own choice for a normal battle.
bool BattleEvent::RaiseWithMonsters(const std::vector<int>& monsterIds, bool isFirstStrike) {
  const DungeonController* dungeon = Dungeon();
  return Raise(dungeon != nullptr ? dungeon->GetEventRow() : nullptr, EnemyType::Normal, isFirstStrike, -1,
               monsterIds);
}

// Sets up rules, music, pictures and the save in one go, then leaves the opening to a sequence.
// False means that no battle was started and the caller has to carry on itself.
bool BattleEvent::Raise(const Entity_DungeonEvent::Param* dungeonEvent, EnemyType enemyType, bool isFirstStrike,
                        int monsterId, const std::vector<int>& monsterIds) {
  Bind();
  EnsureSession();
  if (session_ == nullptr) {
    engine::Log::Error("BattleEventRaise: the battle screen is not complete (card row or gauge missing)");
    return false;
  }
  // Ends what is still running from before, so an older sequence cannot write its messages or move
  // the turn on in the new battle.
  StopSequences();
  SetMessage("", false);
  const BattleSession::StartResult start =
      monsterIds.empty() ? session_->Start(dungeonEvent, enemyType, isFirstStrike, monsterId)
                         : session_->StartWith(dungeonEvent, enemyType, isFirstStrike, monsterIds);
  // Nothing to fight: the caller carries on as if no battle had been raised.
  if (!start.started) return false;
  if (HeatGaugeManager* gauge = Gauge()) {
    gauge->UpdateWeaponSkill();
    gauge->UpdateGaugeData();
    gauge->Save();
  }
  Sound().PlayBGM(start.bgm);
  if (CardManager* cards = Cards()) cards->ShowCardGuard(true, false);
  SetMessage(start.message, true);
  ShowBattleImage();
  SwitchBattleUI(true, false);
  // Saved before the opening plays, so a game closed during it comes back to this battle with
  // these monsters.
  Save();
  DisableInput(true);
  StartSequence(RaiseSequence(isFirstStrike, start.startScenario));
  return true;
}

// A boss's opening scene comes first when there is one. After that the tutorial's own hook takes
// over, or the first move is decided as usual.
engine::Task BattleEvent::RaiseSequence(bool isFirstStrike, bool startScenario) {
  const BattleState& state = session_->state;
  if (startScenario && state.dungeonEvent != nullptr) co_await StartScenarioSequence(state.dungeonEvent->BossScenarioLabelStart);
  if (session_->IsInTutorial()) {
    if (const auto& start = BattleLinks::Get().tutorial.onStart) start(*this);
    co_return;
  }
  ShowEnemyAfter(isFirstStrike);
}

// The label is taken by value, since the coroutine outlives the call and must not depend on a
// string the caller may change.
engine::Task BattleEvent::StartScenarioSequence(std::string label) {
  BattleState& state = session_->state;
  const auto& run = BattleLinks::Get().story.runDungeonScenario;
  // The label is saved while the scene plays: a game closed now plays it again when it resumes.
  state.labelStart = std::move(label);
  if (run && !state.labelStart.empty()) {
    Save();
    // The monsters are hidden while the scene plays and shown again once it reports its end.
    if (panelMonster_ != nullptr) panelMonster_->SetActive(false);
    // The flag is shared with the callback, so it stays valid even if this sequence is stopped
    // before the scene ends. A scene that ends at once also works, because the flag is then
    // already set when the wait begins.
    auto done = std::make_shared<bool>(false);
    run(state.labelStart, [done] { *done = true; });
    engine::Until finished{[done] { return *done; }};
    co_await finished;
    if (panelMonster_ != nullptr) panelMonster_->SetActive(true);
  }
  // Cleared even when no scene was played. A label left behind would make Load play the scene
  // again.
  state.labelStart.clear();
}

// Plays the scene after a boss fight. While labelEnd is set, the save says that the fight is won
// but not yet paid, and Load then goes on with this scene and the win instead of a turn decision.
engine::Task BattleEvent::EndScenarioSequence(std::string label) {
  BattleState& state = session_->state;
  const auto& run = BattleLinks::Get().story.runDungeonScenario;
  state.labelEnd = std::move(label);
  if (run && !state.labelEnd.empty()) {
    Sound().StopBGM();
    Save();
    SetMessage("", false);
    auto done = std::make_shared<bool>(false);
    run(state.labelEnd, [done] { *done = true; });
    engine::Until finished{[done] { return *done; }};
    co_await finished;
  }
  state.labelEnd.clear();
}

void BattleEvent::InitBattleTutorial() {
  BattleEventRaise(nullptr, EnemyType::Tutorial, false, -1);
}

// Puts the count of opponents back to the first and forgets an earlier reward before the battle is
// raised, because the state outlives a single battle.
void BattleEvent::InitBattleTournament() {
  EnsureSession();
  if (session_ == nullptr) return;
  session_->state.indexTournamentEnemy = 0;
  session_->state.isTournamentRewardGet = false;
  Player().SetIsUseItem(false);
  Player().ResetPlayerTurn();
  const DungeonController* dungeon = Dungeon();
  // The dungeon's own data decides the id; without it the id kept in the player data is used.
  const int dungeonId = dungeon != nullptr && dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Id : Player().dungeonId;
  BattleEventRaise(DungeonEvent::GetInstance().GetData(dungeonId, 0), EnemyType::Tournament, false, -1);
}

// Prepares the player in the same way as a tournament, but fights the one monster given by the
// story.
void BattleEvent::InitScenarioBattle(int monsterId) {
  EnsureSession();
  if (session_ == nullptr) return;
  session_->state.indexTournamentEnemy = 0;
  session_->state.isTournamentRewardGet = false;
  Player().SetIsUseItem(false);
  Player().ResetPlayerTurn();
  const DungeonController* dungeon = Dungeon();
  const int dungeonId = dungeon != nullptr && dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Id : Player().dungeonId;
  BattleEventRaise(DungeonEvent::GetInstance().GetData(dungeonId, 0), EnemyType::ScenarioBattle, false, monsterId);
  if (UIManager* ui = UIManager::GetInstance()) ui->SetEnableBottomAllButton(true);
}

// Brings a saved battle back and goes on from where it stopped. Without a running battle it keeps
// the loaded values, clears a stale flag and hands over a find that is still pending.
void BattleEvent::Load() {
  Bind();
  EnsureSession();
  if (session_ == nullptr) return;
  StopSequences();
  // The town screen resumes while it builds: the row is read now, not at its own start.
  if (CardManager* cards = Cards()) cards->EnsureLoaded();
  BattleSaveData::Loaded loaded = BattleSaveData::Load(session_->Status().evasionPt);
  // The values come back even without a running battle (the special-card notice, the tournament's count).
  session_->state = std::move(loaded.state);
  BattleState& state = session_->state;
  if (!loaded.isInBattle) {
    // The flag said a battle was running but it could not be restored. Clearing it keeps the next
    // start from trying again.
    if (loaded.flagWasSet) {
      // Logged with its reasons by the reading: the player stands in the dungeon, as after a battle.
      BattleSaveData::SaveBattleFlag(false);
    }
    // Closed after a win and before its find reached the bag: the find comes now, once.
    if (!state.pendingDrop.IsNone()) {
      const auto& treasure = BattleLinks::Get().treasure;
      if (treasure.showDrop && treasure.treasureGet) {
        engine::Log::Info("BattleEvent.Load: the won find " + TreasureRules::DropText(state.pendingDrop) +
                          " is handed over");
        // No follow-up action is passed, since the battle it came from was already ended and
        // saved.
        StartSequence(DropSequence({}));
      } else {
        engine::Log::Error("BattleEvent.Load: a won find with no treasure logic; it is lost");
        ClearPendingDrop();
      }
    }
    return;
  }
  const DungeonController* dungeon = Dungeon();
  // The row is a pointer into the dungeon's data, so it is fetched again for this run. The
  // tutorial has none.
  state.dungeonEvent = session_->IsInTutorial() || dungeon == nullptr ? nullptr : dungeon->GetEventRow();
  // isFirstBadStatusSkip as read: the step of a turn closed before it runs once, and never twice.
  state.isPlayerTurn = false;
  if (HeatGaugeManager* gauge = Gauge()) {
    gauge->Load();
    gauge->UpdateWeaponSkill();
    gauge->UpdateGaugeData();
  }
  Sound().PlayBGM(session_->Music());
  if (CardManager* cards = Cards()) cards->ShowCardGuard(true, false);
  SetMessage(session_->SpawnMessage(), true);
  ShowBattleImage();
  SwitchBattleUI(true, false);
  DisableInput(true);
  // Where it stopped: the tutorial, a boss's scene before or after the fight, or the turn decision
  // (a monster turn goes on, a player turn starts without new points).
  if (session_->IsInTutorial() && BattleLinks::Get().tutorial.onResume) {
    BattleLinks::Get().tutorial.onResume(*this);
  } else if (!state.labelStart.empty()) {
    // The lambda captures nothing and takes its values as parameters: a coroutine keeps its
    // parameters, while captures would die with the temporary lambda at the end of this statement.
    StartSequence([](BattleEvent* self, std::string label) -> engine::Task {
      co_await self->StartScenarioSequence(std::move(label));
      self->ShowEnemyAfter(false);
    }(this, state.labelStart));
  } else if (state.labelEnd.empty()) {
    // With neither label set, the fight was in its turn cycle, and the decision picks the side to
    // move from the loaded state.
    AddTurnAfter(true);
  } else {
    // The win follows the scene, so the payout still comes for a game that was closed while the
    // scene played.
    StartSequence([](BattleEvent* self, std::string label) -> engine::Task {
      co_await self->EndScenarioSequence(std::move(label));
      co_await self->BattleWinSequence();
    }(this, state.labelEnd));
  }
}

// Asks the rules who begins. When the monsters do, the reason is shown between two waits before
// they act; otherwise the player's turn starts after the same opening wait.
void BattleEvent::ShowEnemyAfter(bool isFirstStrike) {
  const BattleSession::FirstMove move = session_->DecideFirstMove(isFirstStrike);
  if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
  if (move.monstersFirst) {
    const std::string message = move.message;
    StartSequence([](BattleEvent* self, std::string text) -> engine::Task {
      co_await engine::Wait{self->intervalBattleStartWait};
      self->SetMessage(text, true);
      self->UpdateMonsterInfo();
      co_await engine::Wait{self->intervalBattleStartWait};
      // Passing true sends this through the same path as a resumed battle, where AddTurnAfter does
      // not save before going on.
      self->AddTurnAfter(true);
    }(this, message));
    return;
  }
  StartPlayerTurn(intervalBattleStartWait);
}

// ---- the turn cycle -----------------------------------------------------------------------------------

void BattleEvent::StartPlayerTurn(float wait) { StartSequence(PlayerTurnSequence(wait)); }

// Waits first and runs the rules of the turn start afterwards, so a game closed during the wait
// has not yet taken the bad-status step.
engine::Task BattleEvent::PlayerTurnSequence(float wait) {
  co_await engine::Wait{wait};
  const BattleSession::PlayerTurnStart start = session_->StartPlayerTurn();
  // A bad status can kill here. The sequence then leaves before input comes back, so no card can
  // be played by a fallen player.
  if (start.isDead) {
    Sound().StopBGM();
    Sound().PlaySE(SE::SoulTransfer);
    SetMessage(start.message, true);
    RefreshStatus();
    co_await engine::Wait{intervalDeadByBadStatus};
    GameOver();
    co_return;
  }
  // The tutorial writes its own texts, and the waiting message would overwrite them.
  if (!session_->IsInTutorial()) SetMessage(start.message, true);
  RefreshStatus();
  // Saved before input returns, so the effects of the turn start are on file before the player can
  // act on them.
  Save();
  EnableInput();
  ApplyCardMode();
}

// Follows EnableInput wherever a turn goes on, as the row needs its own mode under paralysis.
void BattleEvent::ApplyCardMode() {
  CardManager* cards = Cards();
  if (cards == nullptr) return;
  cards->InitMode(Player().isParalysis ? CardManager::Mode::BattleWidhParalysis : CardManager::Mode::Battle);
}

// Ends the player's turn in the rules and then asks what comes next. The number passed in has no
// effect, and outside a battle nothing happens.
void BattleEvent::AddTurn(int /*turn*/) {
  if (!IsInBattle()) return;
  DisableInput(true);
  session_->EndPlayerTurn();
  UpdateMonsterInfo();
  RefreshStatus();
  AddTurnAfter(false);
}

// The junction of the turn cycle: the cards go off, the session decides, and one branch takes
// over. isLoad reaches the decision and also skips the saves, since the file already holds the
// state being resumed.
void BattleEvent::AddTurnAfter(bool isLoad) {
  if (CardManager* cards = Cards()) cards->SetEnableCard(false);
  const Next next = session_->Decide(isLoad);
  switch (next) {
    // Without a hook set, the tutorial case starts nothing, so the tutorial has to provide
    // onTurnDecision to go on.
    case Next::Tutorial:
      if (const auto& decide = BattleLinks::Get().tutorial.onTurnDecision) decide(*this);
      return;
    case Next::GameOver:
      GameOver();
      return;
    case Next::Victory:
      StartSequence(VictorySequence());
      return;
    case Next::MonsterPhase:
      DisableInput(true);
      // The turn end is in the file before the first monster acts.
      if (!isLoad) Save();
      EnemyAttack(false);
      return;
    case Next::PlayerTurn:
      // The gauge is redrawn before the wait, so the points for the new turn are visible while its
      // message is still to come.
      if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
      // The turn end and the new points reach the file together: a game closed during the wait before
      // the turn resumes with them, neither undoing the turn end nor losing the points.
      if (!isLoad) Save();
      StartPlayerTurn(intervalPlayerTurnMsg);
      return;
  }
}

// Goes on after an action that came from outside the card row. In the tutorial such an action ends
// the turn; elsewhere the same turn continues.
void BattleEvent::DoActionAfter() {
  if (session_ != nullptr && session_->IsInTutorial()) {
    AddTurn(0);
    return;
  }
  // An item used or equipment changed: saved before the wait, like every other action. The same turn
  // goes on: its waiting message again, without the turn's bad-status step.
  Save();
  StartSequence([](BattleEvent* self) -> engine::Task {
    co_await engine::Wait{self->intervalPlayerTurnMsg};
    const BattleSession::PlayerTurnStart start = self->session_->ResumePlayerTurn();
    self->RefreshStatus();
    // If the resumed turn finds the player dead, the turn decision handles it, so input and cards
    // stay off.
    if (start.isDead) {
      self->AddTurnAfter(false);
      co_return;
    }
    self->SetMessage(start.message, true);
    self->Save();
    self->EnableInput();
    self->ApplyCardMode();
  }(this));
}

// ---- the monsters' phase ----------------------------------------------------------------------------------

void BattleEvent::EnemyAttack(bool /*isForce*/) { StartSequence(EnemyAttackSequence()); }

// Shows one monster's action per pass. The rules apply it in Act at the start of the pass, and the
// waits after that are for showing it.
engine::Task BattleEvent::EnemyAttackSequence() {
  while (true) {
    co_await engine::Wait{intervalPlayerTurnMsg};
    std::optional<EnemyPhase::Result> acted = enemyPhase_->Act();
    // No result means that no monster had an action left, so the turn decision takes over.
    if (!acted) {
      AddTurnAfter(false);
      co_return;
    }
    const EnemyPhase::Result result = *acted;
    Sound().PlaySE(result.sound);
    SetMessage(result.title, true);
    co_await engine::Wait{intervalEnemyAttackPre};
    // The action changed cards in the row, so all of them are drawn again from the new values.
    if (result.cardsLowered) {
      if (CardManager* cards = Cards()) cards->RefreshAll();
    }
    // Started as its own sequence, so the number rises while the messages and waits here carry on.
    if (result.action == EnemyPhase::Action::Heal) StartSequence(RisingNumber(result.slot, result.healed, true));
    if (result.playerFlash) StartFlash(colorDamageFlash);
    if (!result.message.empty()) SetMessage(result.message, true);
    if (result.ranAway) HideSlot(result.slot);
    UpdateMonsterInfo();
    RefreshStatus();
    co_await engine::Wait{intervalEnemyAttackAfter};
    // Saved after each action, so a restart goes on with the next monster and does not repeat this
    // one.
    Save();
    // Tested before looking for further monsters, as nobody should act against a fallen player.
    if (result.playerDead) {
      SetMessage(result.deadMessage, true);
      co_await engine::Wait{1.0f};
      GameOver();
      co_return;
    }
    if (!session_->DueMonsters(false).empty()) continue;
    // Asked once no monster is due any more, so one that still has to act gets its action before
    // the battle can end this way.
    if (enemyPhase_->AllRanAway()) {
      EndWithoutWin();
      co_return;
    }
    AddTurnAfter(false);
    co_return;
  }
}

void BattleEvent::EndWithoutWin() {
  // Every monster left: each kind reaches its own end.
  if (session_->IsInTutorial()) {
    if (const auto& next = BattleLinks::Get().tutorial.onAllRanAway) {
      next(*this);
      return;
    }
  }
  if (IsInTournament()) {
    EndTournament();
    return;
  }
  if (session_->state.IsInScenarioBattle) {
    EndScenarioBattle();
    return;
  }
  // The empty action means that nothing follows the closing of the battle: no warp room opens and
  // no ending starts, unlike after a win.
  DoBattleEnd(0.0f, {});
}

// ---- victory ------------------------------------------------------------------------------------------------

engine::Task BattleEvent::VictorySequence() {
  // Runs the part before the payout. A boss also marks its dungeon as cleared and may play a
  // closing scene.
  const BattleState& state = session_->state;
  if (DungeonController* dungeon = Dungeon()) dungeon->DestroyedMonster();
  if (session_->IsBoss()) {
    // A negative id stands for a battle without a dungeon, which has nothing to mark.
    if (state.DungeonId() >= 0) DungeonManager::GetInstance().AddClearedDungeon(state.DungeonId());
    const auto& run = BattleLinks::Get().story.runDungeonScenario;
    if (state.dungeonEvent != nullptr && !state.dungeonEvent->BossScenarioLabelEnd.empty() && run) {
      DisableInput(true);
      Sound().StopBGM();
      Sound().PlaySE(SE::WinBattle);
      co_await engine::Wait{2.0f};
      // The scene is played before the rules pay the win, because its saved label is what leads
      // Load back to the payout.
      co_await EndScenarioSequence(state.dungeonEvent->BossScenarioLabelEnd);
    }
  }
  co_await BattleWinSequence();
}

// Pays the win once through the session, then shows its parts in order: the win, level-ups, a
// lifted curse and a cleared quest. What follows depends on the result: the next opponent, the
// tournament's end, a find, or the plain end of the battle.
engine::Task BattleEvent::BattleWinSequence() {
  Sound().StopBGM();
  Sound().PlaySE(SE::WinBattle);
  DisableInput(true);
  if (CardManager* cards = Cards()) cards->SetEnableCard(false);
  UpdateMonsterInfo();
  const BattleSession::Victory victory = session_->Win();
  // The payout and the end of the battle reach the file together: a restart cannot pay twice.
  Save();
  RefreshStatus();
  SetMessage(victory.winMessage, true);
  co_await engine::Wait{intervalBattleAfterMsg};
  if (victory.levelsGained > 0) {
    Sound().PlaySE(SE::LvUp);
    RefreshStatus();
    SetMessage(victory.levelUpMessage, true);
    co_await engine::Wait{intervalBattleAfterMsgPlus};
  }
  if (victory.curseReleased) {
    SetMessage(StringData::Get(Str::BE_RELEASE_CURSE), true);
    co_await engine::Wait{intervalBattleAfterMsgPlus};
  }
  if (victory.questCleared) {
    Sound().PlaySE(SE::Quest);
    // The dialog may be answered long after this point, so the flag is shared with its callback
    // and the sequence waits for it.
    auto closed = std::make_shared<bool>(false);
    DialogOk::Show(0, nullptr, Str::QUEST_CLEAR_EXIST, [closed](int, DialogOk::Result) { *closed = true; });
    if (const auto& popup = BattleLinks::Get().counters.onQuestCleared) popup();
    engine::Until answered{[closed] { return *closed; }};
    co_await answered;
  }
  if (victory.tournamentNext) {
    // The next bout starts in the same session. If the rules bring no opponent, the tournament
    // ends here instead of leaving an empty battle on the screen.
    const BattleSession::StartResult next = session_->StartNextOpponent();
    if (!next.started) {
      EndTournament();
      co_return;
    }
    Sound().PlayBGM(next.bgm);
    SetMessage(next.message, true);
    ShowBattleImage();
    SwitchBattleUI(true, false);
    Save();
    DisableInput(true);
    // Started as a new sequence and not awaited, so this one ends and bouts do not nest inside
    // each other.
    StartSequence(RaiseSequence(false, next.startScenario));
    co_return;
  }
  if (victory.tournamentDone) {
    Save();
    if (const auto& show = BattleLinks::Get().story.showTournamentResultWindow) {
      show();
    } else {
      EndTournament();
    }
    co_return;
  }
  const auto& treasure = BattleLinks::Get().treasure;
  // Both treasure hooks are needed, one to show the find and one to hand it over.
  if (victory.hasDrop && treasure.showDrop && treasure.treasureGet) {
    // The battle is closed and saved while the find is still pending. A game closed from here on
    // loads without a battle and hands the find over in Load.
    session_->EndBattleWork();
    RefreshStatus();
    Save();
    SwitchBattleUI(false, false);
    co_await DropSequence([this] { DoBattleEndAfter(); });
    co_return;
  }
  if (victory.hasDrop) {
    engine::Log::Info("BattleWin: a drop with no treasure logic yet; it is lost");
    // Emptied before DoBattleEnd saves, so a later load does not look for a find that was given
    // up.
    session_->state.pendingDrop = {};
  }
  DoBattleEnd(0.0f, [this] { DoBattleEndAfter(); });
}

// Shows the pending find and passes it on. The action to run afterwards goes along with the
// hand-over, so it is not run here.
engine::Task BattleEvent::DropSequence(std::function<void()> after) {
  const auto& treasure = BattleLinks::Get().treasure;
  // After a restart the area is still being drawn (its message, then input back): the find follows it.
  // Polled by frames, so the screen counts as busy until the find takes over.
  for (const DungeonController* dungeon = Dungeon(); dungeon != nullptr && dungeon->IsBusy(); dungeon = Dungeon()) {
    co_await engine::NextFrame{};
  }
  if (DungeonController* dungeon = Dungeon()) dungeon->DisableInput(true);
  treasure.showDrop(session_->state.pendingDrop);
  co_await engine::Wait{1.5f};
  if (DungeonController* dungeon = Dungeon()) dungeon->EnableInput();
  // The hand-over (or the player's giving it up) empties the pending find in the same flush as the bag.
  treasure.treasureGet(std::move(after));
}

// Clears the copy in memory as well as the one on file; clearing the file alone would let the next
// Save write the find back.
void BattleEvent::ClearPendingDrop() {
  if (session_ != nullptr) session_->state.pendingDrop = {};
  BattleSaveData::SavePendingDrop({});
}

void BattleEvent::DoBattleEnd(float sec, std::function<void()> action) {
  StartSequence(DoBattleEndSequence(sec, std::move(action)));
}

// The end is worked out and saved before the wait, so a game closed during it does not come back
// into a finished battle. The action runs last, when the dungeon's windows are already back.
engine::Task BattleEvent::DoBattleEndSequence(float sec, std::function<void()> action) {
  DisableInput(true);
  session_->EndBattleWork();
  RefreshStatus();
  Save();
  if (sec > 0.0f) co_await engine::Wait{sec};
  const DungeonController* dungeon = Dungeon();
  // A warp room gets no area message after the battle, so the flag is passed on inverted.
  const bool warp = dungeon != nullptr && dungeon->CurrentDungeonArea() != nullptr &&
                    dungeon->CurrentDungeonArea()->Area == Kind::WarpRoom;
  SwitchBattleUI(false, !warp);
  if (action) action();
}

// Decides where a win leads. A scenario battle reports its result and closes; a boss in a bright
// room opens the warp room or, in the last dungeon, starts the ending. Other wins leave the player
// where they stand.
void BattleEvent::DoBattleEndAfter() {
  const BattleState& state = session_->state;
  if (state.IsInScenarioBattle) {
    if (const auto& result = BattleLinks::Get().story.setResultBattleWin) result(true);
    EndScenarioBattle();
    return;
  }
  DungeonController* dungeon = Dungeon();
  if (!session_->IsBoss() || dungeon == nullptr || dungeon->CurrentDungeonArea() == nullptr) return;
  const DungeonArea& area = *dungeon->CurrentDungeonArea();
  if (area.Area != Kind::BrightRoom) return;
  const auto* data = dungeon->DungeonData();
  // Floors are compared with one less than MaxFloor: with a MaxFloor of 10 the ending starts on
  // the floor whose Floor() is 9.
  if (data != nullptr && data->Id == kLastDungeon && area.Floor() == data->MaxFloor - 1) {
    dungeon->ReturnToTownForEnding();
    return;
  }
  // The old message is removed before the area turns into the warp room and is drawn again.
  dungeon->SetMessage("", false);
  dungeon->DoMoveWarpRoom();
  dungeon->UpdateArea(false, true, true);
}

// Adds six hours (360 minutes) before the closing save, so the time and the end of the battle are
// stored together. The return to town follows as the closing action.
void BattleEvent::EndScenarioBattle() {
  Player().AddTimeMinutes(360);
  DoBattleEnd(0.0f, [this] {
    if (DungeonController* dungeon = Dungeon()) dungeon->SwitchTown(false, {});
  });
}

void BattleEvent::EndTournament() { EndScenarioBattle(); }

// Saved at once, so a restart still knows that the reward was taken.
void BattleEvent::SetTournamentRewardGet() {
  if (session_ == nullptr) return;
  session_->state.isTournamentRewardGet = true;
  Save();
}

// ---- defeat ----------------------------------------------------------------------------------------------------

void BattleEvent::GameOver() {
  Sound().StopBGM();
  // A lost tournament is no game over: it opens no window and ends like a scenario battle, with
  // the hours passed and the player in town.
  if (IsInTournament()) {
    Player().AddDamage(-1);
    EndTournament();
    return;
  }
  // The window decides how the player goes on and calls back into one of the methods below.
  // Without a window the player restarts in town.
  if (const auto& open = BattleLinks::Get().gameOver.openGameOverWindow) {
    open(*this);
    return;
  }
  engine::Log::Info("GameOver: no game-over window yet; the player restarts in town");
  RestartInTown();
}

// Makes the turn decision again with the state as the window left it, and starts the music that
// GameOver stopped.
void BattleEvent::ReturnFromGameOver() {
  Sound().RestartBGM();
  AddTurnAfter(false);
}

// The restart is the closing action, so the battle is already over on file before the dungeon is
// built again.
void BattleEvent::ResetDungeon() {
  DoBattleEnd(0.0f, [this] {
    if (DungeonController* dungeon = Dungeon()) dungeon->RestartDungeon();
  });
}

void BattleEvent::RestartFromFirstDay() {
  DoBattleEnd(0.0f, [this] {
    if (DungeonController* dungeon = Dungeon()) dungeon->RestartFromFirstDay();
  });
}

// A scenario battle has its own way back to town, which also lets its hours pass.
void BattleEvent::RestartInTown() {
  if (IsInScenarioBattle()) {
    EndScenarioBattle();
    return;
  }
  DoBattleEnd(0.0f, [this] {
    if (DungeonController* dungeon = Dungeon()) dungeon->RestartInTown();
  });
}

// ---- escape and the two buttons ----------------------------------------------------------------------------------

void BattleEvent::OnClickTop() {
  // In the tutorial this button turns the message page: the flag is what MessageSequence waits
  // for, and nothing is shuffled.
  if (session_ != nullptr && session_->IsInTutorial()) {
    isPushNext = true;
    return;
  }
  if (!CanEndTurn()) return;
  // Checked before the cards move, so a refused shuffle costs nothing and input stays on.
  if (!session_->Gauge().IsCanShuffleCard()) {
    SetNotEnoughACGaugeMessage(ActionGauge::CostShuffle);
    return;
  }
  CardManager* cards = Cards();
  if (cards == nullptr) return;
  DisableInput(true);
  // The first callback changes the row in the rules and redraws the gauge; the second saves and
  // gives input back. Until the second has run, no other action gets through.
  cards->ShuffleCard(
      [this] {
        session_->Shuffle();
        if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
      },
      [this] {
        Save();
        EnableInput();
        ApplyCardMode();
      });
}

void BattleEvent::OnClickBottom() {
  if (session_ == nullptr || session_->IsInTutorial() || !CanEndTurn()) return;
  Sound().PlaySE(SE::ButtonPush);
  // A refusal leaves the turn as it was, with input still on. With Attempt the action has begun,
  // and the rest is left to EscapeSequence.
  switch (session_->StartEscape()) {
    case BattleSession::EscapeStart::CannotEscape:
      SetMessage(StringData::Get(Str::BE_CANNOT_ESCAPE_BATTLE), true);
      return;
    case BattleSession::EscapeStart::NotEnoughGauge:
      SetNotEnoughACGaugeMessage(ActionGauge::CostEscape);
      return;
    case BattleSession::EscapeStart::Attempt:
      break;
  }
  if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
  Sound().PlaySE(SE::FootStep);
  if (CardManager* cards = Cards()) cards->SetEnableCard(false);
  DisableInput(true);
  SetMessage(StringData::Format(Str::BE_FMT_ESCAPE, Player().PlayerName()), true);
  StartSequence(EscapeSequence(false, 1.0f));
}

bool BattleEvent::IsBrightRoom() const {
  const DungeonController* dungeon = Dungeon();
  return dungeon != nullptr && dungeon->CurrentDungeonArea() != nullptr &&
         dungeon->CurrentDungeonArea()->Area == Kind::BrightRoom;
}

// Shared by the button and the escape item, which differ in the force flag and the wait. The rules
// get the kind of room as well, since they cannot see the dungeon.
engine::Task BattleEvent::EscapeSequence(bool isForceEscape, float wait) {
  co_await engine::Wait{wait};
  if (session_->BattleEscape(isForceEscape, IsBrightRoom())) {
    SetMessage(StringData::Get(Str::BE_ESCAPE_SUCCESS), true);
    DoBattleEnd(1.0f, {});
    co_return;
  }
  DisableInput(true);
  SetMessage(StringData::Get(Str::BE_ESCAPE_FAILED), true);
  co_await engine::Wait{intervalBattleAfterMsg};
  UpdateMonsterInfo();
  // A failed escape goes straight to the monsters without AddTurn, so EndPlayerTurn is not called
  // from here.
  EnemyAttack(false);
}

// ---- items on the monsters ----------------------------------------------------------------------------------

bool BattleEvent::IsValidateBinding() const { return items_ != nullptr && IsInBattle() && items_->IsValidateBinding(); }

// True in the bright room on the floor below MaxFloor by one in the last dungeon. Missing dungeon,
// area or data all count as elsewhere.
bool BattleEvent::IsInLastBossRoom() const {
  const DungeonController* dungeon = Dungeon();
  if (dungeon == nullptr || dungeon->CurrentDungeonArea() == nullptr || dungeon->DungeonData() == nullptr) return false;
  const DungeonArea& area = *dungeon->CurrentDungeonArea();
  return dungeon->DungeonData()->Id == kLastDungeon && area.Floor() == dungeon->DungeonData()->MaxFloor - 1 &&
         area.Area == Kind::BrightRoom;
}

bool BattleEvent::IsCanUseItemLastBossWeakening() const {
  return items_ != nullptr && items_->IsCanUseItemLastBossWeakening(IsInLastBossRoom());
}

// Puts the item's second comment on its own line, and adds no empty line when there is none.
void BattleEvent::ShowItemMessage(const ItemParam& item, const std::string& msg1) {
  SetMessage(item.Comment2().empty() ? msg1 : msg1 + "\n" + item.Comment2(), true);
}

void BattleEvent::UseItemBlinding(const ItemParam& itemData, const std::string& msg1) {
  if (!IsInBattle()) return;
  ShowItemMessage(itemData, msg1);
  StartSequence(BlindingSequence(itemData));
}

// The item is copied into the coroutine, because the caller's reference may be gone after the
// first wait.
engine::Task BattleEvent::BlindingSequence(ItemParam item) {
  Sound().PlaySE(SE::Monster_palaly);
  StartFlash(colorBindingFlash);
  co_await engine::Wait{intervalEnemyAttackPre};
  const BattleItems::Blinding blinding = items_->Blind(item);
  UpdateMonsterInfo();
  SetMessage(blinding.message, true);
  co_await engine::Wait{intervalEnemyAttackAfter};
  Save();
  // Blinding does not end the turn: the player gets the same turn back after a short wait.
  DoActionAfter();
}

void BattleEvent::UseItemDamage(const ItemParam& itemData, const std::string& msg1) {
  if (!IsInBattle()) return;
  ShowItemMessage(itemData, msg1);
  StartSequence(DamageItemSequence(itemData));
}

// The rules apply all the damage in one step and the hits are then played one after another, so
// the HP bars already show the final values at the first hit.
engine::Task BattleEvent::DamageItemSequence(ItemParam item) {
  co_await engine::Wait{intervalEnemyAttackPre};
  const BattleItems::Damage result = items_->UseDamage(item);
  // The animation starts inside this expression and returns its length, so the wait covers exactly
  // its run.
  co_await engine::Wait{ShowAttackAnimation(item.EffectPath, result.targetSlot)};
  for (const BattleItems::Hit& hit : result.hits) {
    UpdateMonsterInfo();
    StartSequence(RisingNumber(hit.slot, hit.damage, false));
    SetMessage(hit.message, true);
    Sound().PlaySE(result.sound);
    co_await Blink(hit.slot, 10, 0.05f);
    if (hit.died) HideSlot(hit.slot);
    // Blink has just used 10 times 0.05, or 0.5 seconds, of the damage interval, so the rest is
    // waited here. With an interval of 0.8 that leaves 0.3, and max keeps a shorter interval from
    // going negative.
    co_await engine::Wait{std::max(0.0f, intervalMonsterDamage - 0.5f)};
    co_await engine::Wait{intervalEnemyAttackAfter};
  }
  Save();
  // Goes to the turn decision and not to DoActionAfter, because the item may have felled the last
  // monster and the win has to be noticed.
  AddTurnAfter(false);
}

void BattleEvent::UseItemEscape(const ItemParam& itemData, const std::string& msg1) {
  if (!IsInBattle()) return;
  ShowItemMessage(itemData, msg1);
  DisableInput(true);
  StartSequence(EscapeItemSequence());
}

engine::Task BattleEvent::EscapeItemSequence() {
  StartFlash(colorEscapeFlash);
  // Whether the escape must succeed is asked when the sequence runs, and the roll and its outcome
  // are shared with the escape button.
  co_await EscapeSequence(BattleItems::IsForceEscape(*session_), intervalEnemyAttackPre);
}

void BattleEvent::UseItemLastBossWeakening(const ItemParam& itemData, const std::string& msg1) {
  if (!IsInBattle()) return;
  ShowItemMessage(itemData, msg1);
  StartSequence(WeakeningSequence());
}

// The last boss's room is checked again after the wait, just before the rules change the boss.
engine::Task BattleEvent::WeakeningSequence() {
  Sound().PlaySE(SE::HpRecoverry);
  StartFlash(colorHealFlash);
  co_await engine::Wait{intervalItemUse};
  // Input is already away: whatever the check says now, the turn goes on.
  if (!items_->WeakenLastBoss(IsInLastBossRoom())) engine::Log::Error("UseItemLastBossWeakening: nothing to weaken");
  UpdateMonsterInfo();
  Save();
  DoActionAfter();
}

// ---- the equipment window ------------------------------------------------------------------------------------

void BattleEvent::ResetHeatGauge() {
  if (!IsInBattle()) return;
  if (HeatGaugeManager* gauge = Gauge()) gauge->ResetGauge();
}

// Outside a battle the window simply closes. During one, the change is an action: it moves the
// gauge by the equipment cost, takes input away and continues the turn after the window has
// closed.
void BattleEvent::CloseEquipWindowInBattle(std::function<void()> closeWindow) {
  if (!IsInBattle()) {
    if (closeWindow) closeWindow();
    return;
  }
  if (HeatGaugeManager* gauge = Gauge()) gauge->AddGauge(ActionGauge::CostEquip, false);
  DisableInput(true);
  // The change and its points reach the file together.
  Save();
  StartSequence([](BattleEvent* self, std::function<void()> close) -> engine::Task {
    co_await engine::Wait{self->intervalCloseWindowInBattle};
    if (close) close();
    self->DoActionAfter();
  }(this, std::move(closeWindow)));
}

// ---- cards ----------------------------------------------------------------------------------------------------

bool BattleEvent::OnDropMerge(CardUseCheck& card, int partner) {
  // The return value tells the dragged card whether the drop was taken. False leaves the row and
  // the gauge as they were.
  if (!CanEndTurn()) return false;
  const BattleSession::MergeResult merge = session_->Merge(card.CardIndex, partner);
  if (!merge.done) {
    // A positive number is the points the merge would need. Other refusals say nothing.
    if (merge.needed > 0) SetNotEnoughACGaugeMessage(merge.needed);
    return false;
  }
  DisableInput(true);
  StartSequence(MergeSequence(&card, partner, merge.newCardId));
  return true;
}

// The rules have merged the cards already. The row keeps its old look until the card has finished
// moving, then both slots are redrawn.
engine::Task BattleEvent::MergeSequence(CardUseCheck* card, int partner, int /*newCardId*/) {
  Sound().PlaySE(SE::CardMatch);
  if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
  // Four card-move intervals pass before the slots change, so the new card does not appear under
  // the moving one.
  co_await engine::Wait{CardUseCheck::CardMoveIntercalSec * 4};
  CardManager* cards = Cards();
  if (cards != nullptr) {
    cards->RefreshSlot(partner);
    cards->RefreshSlot(card->CardIndex);
  }
  card->DestroyDraggingCard(true);
  Save();
  EnableInput();
  ApplyCardMode();
}

bool BattleEvent::OnDropOnMonster(CardUseCheck& card, int monster) {
  if (!CanEndTurn()) return false;
  // The rules apply the card here, before anything is shown. The result carries all that
  // CardSequence needs to play it.
  CardUse::Result result = cardUse_->UseOnMonster(card.CardIndex, monster);
  if (result.kind == CardUse::Kind::Refused) {
    // Lack of points is the one refusal with a message; for the others the card is just not taken.
    if (result.refusal == CardUse::Refusal::NotEnoughGauge) SetNotEnoughACGaugeMessage(result.needed);
    return false;
  }
  DisableInput(true);
  StartSequence(CardSequence(std::move(result), &card));
  return true;
}

bool BattleEvent::OnDropOnPlayer(CardUseCheck& card) {
  if (!CanEndTurn()) return false;
  // Dropping on the player takes the same path as dropping on a monster, with the rules choosing
  // what the card does to its user.
  CardUse::Result result = cardUse_->UseOnPlayer(card.CardIndex);
  if (result.kind == CardUse::Kind::Refused) {
    if (result.refusal == CardUse::Refusal::NotEnoughGauge) SetNotEnoughACGaugeMessage(result.needed);
    return false;
  }
  DisableInput(true);
  StartSequence(CardSequence(std::move(result), &card));
  return true;
}

// Plays a finished result and changes no HP itself. The result is moved in so that it lives as
// long as the sequence, while the card is a plain pointer and must stay alive until
// FinishCardAction.
engine::Task BattleEvent::CardSequence(CardUse::Result result, CardUseCheck* card) {
  if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
  using K = CardUse::Kind;
  switch (result.kind) {
    case K::Attack:
    case K::Magic: {
      // A plain attack or spell has one target, and its result must hold a hit even for a miss, as
      // the first entry is read without a test.
      const CardUse::Hit& hit = result.hits.front();
      Sound().PlaySE(hit.sound);
      if (result.kind == K::Magic && !hit.miss) StartFlash(colorMagicAttackAnimation);
      co_await engine::Wait{intervalPlayerAttackPre};
      SetMessage(hit.message, true);
      StartSequence(RisingNumber(hit.slot, hit.damage, false));
      if (!hit.miss) {
        UpdateMonsterInfo();
        // One flash is a hidden and a shown step, so the step count is doubled and the step time
        // halved; the whole blink lasts MonsterFlashTimes times MonsterFlashSecond.
        co_await Blink(hit.slot, 2 * MonsterFlashTimes, MonsterFlashSecond / 2.0f);
        co_await engine::Wait{std::max(0.0f, intervalPlayerAttackAfter - 1.0f)};
      } else {
        co_await engine::Wait{intervalPlayerAttackAfter};
      }
      // The body is hidden after the damage was shown, so the number and the blink are seen on a
      // monster that is still there.
      if (hit.died) {
        HideSlot(hit.slot);
        SetMessage(hit.destroyedMessage, true);
        co_await engine::Wait{intervalPlayerAttackAfter};
      }
      break;
    }
    case K::Skill:
    case K::MagicBoost:
    case K::SelfSkill:
      SetMessage(result.startMessage, true);
      co_await engine::Wait{skillIntervalMsg};
      if (result.kind == K::MagicBoost) {
        co_await engine::Wait{ShowAttackAnimation("MagicEffect_spell", -1)};
      } else if (result.skill != nullptr && result.kind == K::Skill) {
        const bool single = result.skill->TargetType() == Entity_SkillData::Param::Target::Single;
        // A skill on a single target plays at that monster. For a skill on several, or with no
        // hit, -1 leaves the animation at its middle position.
        const int slot = single && !result.hits.empty() ? result.hits.front().slot : -1;
        co_await engine::Wait{ShowAttackAnimation(result.skill->EffectPath, slot)};
      }
      if (result.kind == K::MagicBoost) {
        Sound().PlaySE(result.sound);
        SetMessage(result.message, true);
        RefreshStatus();
        co_await engine::Wait{intervalPlayerAttackAfter};
      }
      for (const CardUse::Hit& hit : result.hits) {
        Sound().PlaySE(hit.sound);
        SetMessage(hit.message, true);
        StartSequence(RisingNumber(hit.slot, hit.damage, false));
        UpdateMonsterInfo();
        // A miss gets a shorter wait and skips the blink and the body, then the next hit follows.
        if (hit.miss) {
          co_await engine::Wait{intervalPlayerAttackPre};
          continue;
        }
        co_await Blink(hit.slot, 10, 0.05f);
        if (hit.died) HideSlot(hit.slot);
        co_await engine::Wait{intervalMonsterDamage};
        // Further effects of the hit come as a second message below the first, after the damage
        // has been read.
        if (!hit.extraLines.empty()) {
          SetMessage(hit.message + "\n" + hit.extraLines, true);
          UpdateMonsterInfo();
          co_await engine::Wait{intervalPlayerAttackAfter};
        }
      }
      co_await engine::Wait{intervalPlayerAttackAfter};
      break;
    case K::Guard:
    case K::Heal:
      Sound().PlaySE(result.sound);
      StartFlash(result.kind == K::Heal ? colorHealFlash : colorGuadAnimation);
      co_await engine::Wait{intervalDamageFlash + intervalAfterFlashMessage};
      SetMessage(result.message, true);
      RefreshStatus();
      UpdateMonsterInfo();
      co_await engine::Wait{intervalPlayerAttackAfter};
      break;
    // Both drop handlers return before starting this sequence for a refused card.
    case K::Refused:
      break;
  }
  FinishCardAction(card, result.specialNotice, result.allDead);
}

// The common end of a card action: the slot is redrawn, the dragged copy is removed, and the turn
// either ends, goes to the tutorial or continues. The drag copy is told whether any monster is
// left.
void BattleEvent::FinishCardAction(CardUseCheck* card, bool specialNotice, bool allDead) {
  if (CardManager* cards = Cards(); cards != nullptr && card != nullptr) cards->RefreshSlot(card->CardIndex);
  if (card != nullptr) card->DestroyDraggingCard(!allDead);
  RefreshStatus();
  if (specialNotice) ShowSpecialCardDescription();
  if (allDead) {
    // The last monster fell: the turn ends at once (to the win), and no card comes back on.
    Save();
    // Puts the battle back into an open player's turn before ending it the ordinary way; AddTurn
    // takes input away again itself. This branch comes before the tutorial's hook, so the last
    // kill ends the turn there as well.
    inputDisabled_ = false;
    session_->state.isPlayerTurn = true;
    AddTurn(0);
    return;
  }
  if (session_->IsInTutorial()) {
    // The tutorial decides what is allowed next, so this path neither saves nor gives input back.
    if (const auto& after = BattleLinks::Get().tutorial.onActionAfter) after(*this);
    return;
  }
  Save();
  EnableInput();
  ApplyCardMode();
}

void BattleEvent::OnCardBack() {
  if (session_ != nullptr && !session_->IsInTutorial()) {
    SetMessage("", false);
    if (buttonTop_ != nullptr) buttonTop_->SetActive(true);
  }
}

// Describes the dragged card for what lies under it, and stays out of the way while the tutorial
// is speaking. The text is set without the writing effect, as it changes while the card moves.
void BattleEvent::SetCardInfoMessage(const CardStatus& card, CardUseCheck::DragTarget target, int monster) {
  if (cardUse_ == nullptr || session_->IsInTutorial()) return;
  CardUse::Target t = CardUse::Target::Neutral;
  if (target == CardUseCheck::DragTarget::Enemy) t = CardUse::Target::Enemy;
  if (target == CardUseCheck::DragTarget::Player) t = CardUse::Target::Player;
  SetMessage(cardUse_->CardInfoMessage(card, t, monster), false);
}

// Returns the animation's length in seconds for the caller to wait, and 0 when nothing is played,
// so a skill without an effect does not delay the battle.
float BattleEvent::ShowAttackAnimation(const std::string& effectPath, int slot) {
  if (effectPath.empty() || panelMonster_ == nullptr) return 0.0f;
  float x = 0.0f;
  if (slot >= 0 && slot < SlotCount && slots_[static_cast<std::size_t>(slot)].root != nullptr) {
    x = slots_[static_cast<std::size_t>(slot)].root->rect.position.x;
  }
  SpriteAnimation* anim = SpriteAnimation::Show(panelMonster_, "Prefabs/Battle/" + effectPath, {}, x);
  return anim != nullptr ? anim->GetAnimationSecond() : 0.0f;
}

// The second page opens from the first one's callback, so the two are read one after the other.
void BattleEvent::ShowSpecialCardDescription() {
  if (session_ == nullptr) return;
  DialogOk::Show(0, nullptr, Str::SPECIAL_CARD_DESC, [](int, DialogOk::Result) {
    DialogOk::Show(0, nullptr, Str::SPECIAL_CARD_DESC2, [](int, DialogOk::Result) {});
  });
}

// ---- the screen ---------------------------------------------------------------------------------------------------

void BattleEvent::SetMessage(const std::string& text, bool isEffect) {
  Bind();
  TextMessageManager* writer = TextMessageManager::GetInstance();
  // Without a message writer the text is put straight into the label, so messages appear even
  // then.
  if (writer == nullptr) {
    SetText(textMessage_, text);
  } else if (isEffect) {
    writer->SetMessageWithEffect(text, textMessage_);
  } else {
    writer->SetMessage(text, textMessage_);
  }
}

void BattleEvent::SetNotEnoughACGaugeMessage(int gauge) {
  SetMessage(StringData::Format(Str::AG_POINT_NOT_ENOUGH, gauge), true);
}

// Sets the battle's own flag, the dungeon's input and the buttons together. Calling it with false
// gives input back.
void BattleEvent::DisableInput(bool isDisable) {
  inputDisabled_ = isDisable;
  if (DungeonController* dungeon = Dungeon()) {
    dungeon->DisableInput(isDisable);
    // The dungeon's selection buttons stay off during a battle, even when input as a whole comes
    // back.
    if (IsInBattle()) dungeon->SetEnableSelectButton(false);
  }
  // Paralysis blocks shuffle and escape but not the end of the turn: with input on, the two
  // buttons are off and ButtonTurnEnd is on. That way a paralysed player can still get out of the
  // turn.
  const bool paralysed = Player().isParalysis;
  if (session_ == nullptr || !session_->IsInTutorial()) SetEnableButton(!isDisable && !paralysed, !isDisable && !paralysed);
  Lib::SetButtonEnable(GetNode().Find("ButtonTurnEnd"), !isDisable);
  if (panelParalysis_ != nullptr) panelParalysis_->SetActive(IsInBattle() && paralysed);
}

void BattleEvent::SetEnableButton(bool top, bool bottom) {
  Lib::SetButtonEnable(buttonTop_, top);
  Lib::SetButtonEnable(buttonBottom_, bottom);
}

void BattleEvent::SetActiveNextButton(bool isEnable) {
  if (buttonNext_ != nullptr) buttonNext_->SetActive(isEnable);
}

void BattleEvent::PlayBattleMessage(std::vector<std::string> messages, std::function<void()> action) {
  StartSequence(MessageSequence(std::move(messages), std::move(action)));
}

// Shows the messages one by one and waits for the top button, which is relabelled for this, after
// each. The action runs once the last one has been confirmed.
engine::Task BattleEvent::MessageSequence(std::vector<std::string> messages, std::function<void()> action) {
  SetText(buttonTop_ != nullptr ? buttonTop_->Find("TextTop") : nullptr, StringData::Get(Str::SELECT_NEXT));
  SetText(buttonBottom_ != nullptr ? buttonBottom_->Find("TextBottom") : nullptr, StringData::Get(Str::DUMMY_TEXT));
  SetEnableButton(true, false);
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableInput(true);
  for (const std::string& message : messages) {
    SetMessage(message, true);
    co_await engine::Wait{0.5f};
    // Reset after the half second and not before it, so a tap made while the message has just
    // appeared does not skip it.
    isPushNext = false;
    engine::Until pushed{[this] { return isPushNext; }};
    co_await pushed;
  }
  SetEnableButton(false, false);
  if (action) action();
}

// Swaps the dungeon's windows for the battle's and back. It is also called when no battle was on
// the screen, so both directions have to work from any state.
void BattleEvent::SwitchBattleUI(bool isBattle, bool isBattleEndMessage) {
  Bind();
  SetText(buttonTop_ != nullptr ? buttonTop_->Find("TextTop") : nullptr, StringData::Get(Str::BE_BUTTON_SHUFFLE));
  SetText(buttonBottom_ != nullptr ? buttonBottom_->Find("TextBottom") : nullptr, StringData::Get(Str::BE_BUTTON_ESCAPE));
  DungeonController* dungeon = Dungeon();
  if (dungeon != nullptr) {
    dungeon->SetVisibleSelectWindow(!isBattle);
    dungeon->SetVisibleMessageWindow(!isBattle);
    dungeon->SetVisibleMarkerButton(!isBattle);
  }
  if (panelMonster_ != nullptr) panelMonster_->SetActive(isBattle);
  if (panelBattle_ != nullptr) panelBattle_->SetActive(isBattle);
  if (panelParalysis_ != nullptr && !isBattle) panelParalysis_->SetActive(false);
  const bool tutorial = session_ != nullptr && session_->IsInTutorial();
  // The top button is hidden in the tutorial, which has no shuffling and shows the button itself
  // when it needs it.
  if (buttonTop_ != nullptr) buttonTop_->SetActive(!tutorial);
  CardManager* cards = Cards();
  if (isBattle) {
    if (cards != nullptr) {
      cards->OpenCard(true);
      cards->InitMode(CardManager::Mode::Battle);
      // The row is open but off: it comes on with the first player turn, not while the monsters
      // are still appearing.
      cards->SetEnableCard(false);
    }
    if (dungeon != nullptr) dungeon->CardWaitType = DungeonController::CardWait::Battle;
    UpdatePlayerPanel();
  } else {
    if (cards != nullptr) cards->CloseCard();
    if (dungeon != nullptr) {
      // Clears the wait only if the battle set it, so another user of the row keeps its own.
      if (dungeon->CardWaitType == DungeonController::CardWait::Battle) dungeon->CardWaitType = DungeonController::CardWait::None;
      if (dungeon->IsInDungeon()) {
        dungeon->PlayDungeonBGM();
        const DungeonArea* area = dungeon->CurrentDungeonArea();
        // The area's text comes back by its kind: stairs down, a bright room, or the dungeon's
        // general description. Callers that set their own message afterwards pass false.
        if (isBattleEndMessage && area != nullptr) {
          if (area->Area == Kind::Down) {
            if (const auto* data = area->GetAreaData()) dungeon->SetMessage(data->strDesc, true);
          } else if (area->Area == Kind::BrightRoom) {
            dungeon->SetMessage(Str::DM_IN_ROOM, true);
          } else if (dungeon->DungeonData() != nullptr) {
            dungeon->SetMessage(dungeon->DungeonData()->DescNoEvent(), true);
          }
          dungeon->SetCurrentAreaSelection();
        }
      }
    }
  }
  if (dungeon != nullptr && isBattle && IsInTournament() && session_ != nullptr) {
    dungeon->UpdateDungeonNameInTournament(session_->state.indexTournamentEnemy);
  }
  // Leaving a battle gives input back; the dungeon's own calls (making sure no battle is shown while it
  // draws an area) leave its input alone.
  if (!isBattle && battleShown_) {
    inputDisabled_ = false;
    if (dungeon != nullptr) dungeon->EnableInput();
  }
  battleShown_ = isBattle;
}

// Builds the monster picture row anew from the state, so it serves a new battle, a next bout and a
// loaded battle alike.
void BattleEvent::ShowBattleImage() {
  Bind();
  for (Slot& slot : slots_) {
    if (slot.root != nullptr) slot.root->SetActive(false);
    for (engine::Node* text : {slot.damage, slot.recovery, slot.miss}) {
      if (text != nullptr) text->SetActive(false);
    }
  }
  if (session_ == nullptr) return;
  // Both lists follow the monster list by index, as do the places that Arrange returns.
  std::vector<MonsterLayout::PixelSize> pictures;
  std::vector<std::string> paths;
  for (const MonsterInfo& info : session_->state.listMonsterInfo) {
    paths.push_back(MonsterPicture(info.data));
    const auto size = engine::PictureInfo::PixelSize(paths.back());
    // A picture whose size cannot be read is laid out as 76 by 76, so the monster still gets a
    // place.
    pictures.push_back(size ? MonsterLayout::PixelSize{static_cast<float>(size->width), static_cast<float>(size->height)}
                            : MonsterLayout::PixelSize{76.0f, 76.0f});
  }
  const std::vector<MonsterLayout::Place> places = MonsterLayout::Arrange(pictures);
  for (std::size_t i = 0; i < session_->state.listMonsterInfo.size(); ++i) {
    const MonsterInfo& info = session_->state.listMonsterInfo[i];
    const MonsterLayout::Place& place = places[i];
    // Slots are addressed by info.slot, which need not equal the list index. The clamp keeps the
    // number inside the array.
    Slot& slot = slots_[static_cast<std::size_t>(std::clamp(info.slot, 0, SlotCount - 1))];
    if (slot.image != nullptr) {
      if (!slot.image->image) slot.image->AddImage();
      slot.image->image->sprite = paths[i];
      slot.image->image->color = {1, 1, 1, 1};
      slot.image->rect.size = {place.width, place.height};
      slot.image->SetActive(true);
    }
    if (slot.root == nullptr) continue;
    slot.root->rect.size.x = place.cellWidth;
    slot.root->rect.position.x = place.centre;
    // A monster already dead in a loaded battle keeps its place in the row but is not shown.
    slot.root->SetActive(!info.data.IsDead());
    if (slot.image != nullptr && !info.data.IsDead()) {
      // Set to invisible first, so the fade runs from nothing to full during the opening wait.
      ImageFader::Of(*slot.image).SetAlpha(0.0f);
      ImageFader::Of(*slot.image).Fade(1.0f, intervalBattleStartWait);
    }
  }
  UpdateMonsterInfo();
  if (panelMonster_ != nullptr) panelMonster_->SetActive(true);
}

void BattleEvent::UpdateMonsterInfo() {
  if (session_ == nullptr) return;
  for (const MonsterInfo& info : session_->state.listMonsterInfo) {
    Slot& slot = slots_[static_cast<std::size_t>(std::clamp(info.slot, 0, SlotCount - 1))];
    const auto& m = info.data;
    std::string marks;
    // Filled marks are turns already counted, and those from TurnCountMax on get the second
    // colour. With a MaxTurn of 4, a TurnCount of 2 and a TurnCountMax of 3, two filled and one
    // empty mark come in the first colour and one empty mark in the second.
    for (int t = 0; t < m.MaxTurn(); ++t) {
      const std::string mark = t < m.TurnCount ? "●" : "○";
      marks += Lib::GetStringWithColorTag(mark, t < m.TurnCountMax ? colorTurn : colorTurnPlus);
    }
    SetText(slot.turn, marks);
    if (slot.turn != nullptr) slot.turn->SetActive(!m.IsDead());
    if (slot.hpBar != nullptr && slot.hpBar->image) {
      // A maximum of 0 gives an empty bar instead of a division by zero.
      slot.hpBar->image->fillAmount = m.HpMax > 0 ? static_cast<float>(m.MonsterHp) / static_cast<float>(m.HpMax) : 0.0f;
    }
    // The text view reads the monster's name and its HP, which the window shows as the picture and the bar.
    if (slot.image != nullptr) slot.image->altText = StringData::Format(Str::BE_FMT_MONSTER_TEXT_VIEW, m.Name(), m.MonsterHp, m.HpMax);
    if (slot.defDown != nullptr) slot.defDown->SetActive(m.DownDefPercent != 0.0f && !m.IsDead());
    // The share is turned into a percentage for the text: 0.25 is passed on as 25.
    SetText(slot.defDownText, "-" + CardUse::ShortNumber(m.DownDefPercent * 100.0f) + "%");
  }
  UpdatePlayerPanel();
}

// Draws the HP, the bar and the status line from PlayerData. The active statuses are joined with
// spaces, and a raised defence is added at the end with its percentage.
void BattleEvent::UpdatePlayerPanel() {
  const PlayerData& player = Player();
  engine::Node& root = GetNode();
  SetText(root.Find("TextPlayerHp"), "HP " + std::to_string(player.playerHp) + " / " + std::to_string(player.PlayerMaxHp()));
  if (engine::Node* bar = root.Find("PlayerHpBar"); bar != nullptr && bar->image) {
    const int max = player.PlayerMaxHp();
    bar->image->fillAmount = max > 0 ? static_cast<float>(player.playerHp) / static_cast<float>(max) : 0.0f;
  }
  std::string statuses;
  auto add = [&statuses](bool on, Str name) {
    if (on) statuses += (statuses.empty() ? "" : " ") + StringData::Get(name);
  };
  add(player.isPoison, Str::BE_STATUS_POISON);
  add(player.isBleed, Str::BE_STATUS_BLEED);
  add(player.isParalysis, Str::BE_STATUS_PARALYSIS);
  add(player.isStone, Str::BE_STATUS_STONE);
  add(player.isCurse, Str::BE_STATUS_CURSE);
  if (player.skillUpPercentDef > 0.0f) {
    statuses += (statuses.empty() ? "" : " ") + StringData::Format(Str::CUC_FMT_DEFFENCE,
                                                                   CardUse::ShortNumber(player.skillUpPercentDef * 100.0f));
  }
  SetText(root.Find("TextPlayerStatus"), statuses);
}

// Called after rule steps that may touch the player: it redraws the status window, the battle's
// own panel and the gauge together so they agree.
void BattleEvent::RefreshStatus() {
  Player().ShowStatus();
  UpdatePlayerPanel();
  if (HeatGaugeManager* gauge = Gauge()) gauge->UpdateGaugeData();
}

// Takes the drag tint away but keeps the alpha, so a monster that is fading in or out is not made
// fully visible.
void BattleEvent::ResetMonsterColor() {
  for (Slot& slot : slots_) {
    if (slot.image != nullptr && slot.image->image) {
      const float a = slot.image->image->color.a;
      slot.image->image->color = {1, 1, 1, a};
    }
  }
}

// Finds the living monster under a dragged card and tints it. Returns its index in the monster
// list, not its slot, or -1 for none.
int BattleEvent::NotifyDragCardPosition(int /*cardIndex*/, engine::Vec2 pointer) {
  const auto& disable = BattleLinks::Get().tutorial.isDisableAttack;
  if ((disable && disable()) || session_ == nullptr || panelMonster_ == nullptr) return -1;
  const engine::Rect panel = panelMonster_->WorldRect();
  const auto& list = session_->state.listMonsterInfo;
  // The outermost living monsters are needed below; dead ones are passed over, so the edge moves
  // inwards as they fall.
  int first = -1;
  int last = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (list[static_cast<std::size_t>(i)].data.IsDead()) continue;
    if (first < 0) first = i;
    last = i;
  }
  int hit = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const MonsterInfo& info = list[static_cast<std::size_t>(i)];
    const Slot& slot = slots_[static_cast<std::size_t>(std::clamp(info.slot, 0, SlotCount - 1))];
    if (info.data.IsDead() || slot.image == nullptr) continue;
    // The monster's whole cell: a picture drawn smaller than its cell leaves no gap a card falls through.
    const engine::Rect r = slot.root != nullptr ? slot.root->WorldRect() : slot.image->WorldRect();
    // The outer living monsters reach to the ends of the screen. With cells from 100 to 200 and
    // from 200 to 300, a card at 40 hits the first and one at 350 the last; a single survivor is
    // hit at any x.
    const float left = i == first ? -1e9f : r.x;
    const float right = i == last ? 1e9f : r.x + r.w;
    // The left edge counts and the right one does not, so a card on a shared border belongs to one
    // monster. Vertically just the far edge of the panel limits the hit.
    if (hit < 0 && pointer.x >= left && pointer.x < right && pointer.y <= panel.y + panel.h) hit = i;
  }
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(std::clamp(list[static_cast<std::size_t>(i)].slot, 0, SlotCount - 1))];
    if (slot.image == nullptr || !slot.image->image) continue;
    const float a = slot.image->image->color.a;
    // With no hit this turns them all white again, so a card dragged away leaves no tint behind.
    slot.image->image->color = i == hit ? engine::Color{1, 0.45f, 0.45f, a} : engine::Color{1, 1, 1, a};
  }
  return hit;
}

void BattleEvent::DestroyedMonster(int index, bool isGetExpGold) {
  if (session_ == nullptr) return;
  session_->DestroyedMonster(index, isGetExpGold);
  // The index addresses the monster list, while hiding needs the slot on the screen, so it is
  // looked up in between.
  if (const MonsterInfo* info = session_->state.GetMonsterInfo(index)) HideSlot(info->slot);
}

void BattleEvent::HideSlot(int slot) {
  if (slot < 0 || slot >= SlotCount) return;
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.turn != nullptr) s.turn->SetActive(false);
  if (s.defDown != nullptr) s.defDown->SetActive(false);
  if (s.image != nullptr) {
    engine::Node* root = s.root;
    // The slot is switched off when the fade has ended, not at once. The callback holds the root
    // node itself and not the local reference to the slot.
    ImageFader::Of(*s.image).Fade(0.0f, intervalDamageFlash, [root] {
      if (root != nullptr) root->SetActive(false);
    });
  }
}

// Lets a number jump above the monster and bounce out. A negative damage means a miss and shows
// the miss text, whichever way isRecovery is set.
engine::Task BattleEvent::RisingNumber(int slot, int damage, bool isRecovery) {
  if (slot < 0 || slot >= SlotCount) co_return;
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  for (engine::Node* text : {s.damage, s.recovery, s.miss}) {
    if (text != nullptr) text->SetActive(false);
  }
  engine::Node* text = damage < 0 ? s.miss : isRecovery ? s.recovery : s.damage;
  if (text == nullptr) co_return;
  SetText(text, damage < 0 ? StringData::Get(Str::BE_MISS) : std::to_string(damage));
  const float rest = text->rect.position.y;
  text->SetActive(true);
  // The speed drops by one per step: from 10 the height climbs to 55 and is back at 0 after 21
  // steps. Each landing halves the start speed, so the next jumps begin with 5, 2 and 1 and reach
  // 15, 3 and 1. The start is then 0, the number sinks below its rest and the loop ends.
  int start = 10;
  float y = 0.0f;
  int speed = start;
  int bounces = 0;
  const float step = intervalMonsterDamage / 36.0f;
  // The bound keeps the loop finite whatever the numbers are; the usual run takes 42 steps.
  for (int guard = 0; guard < 400; ++guard) {
    y += static_cast<float>(speed);
    --speed;
    text->rect.position.y = rest - y;
    co_await engine::Wait{step};
    // The heights are sums of whole numbers, so comparing the float with 0 is exact.
    if (y == 0.0f && bounces < 4) {
      start /= 2;
      speed = start;
      ++bounces;
      continue;
    }
    if (y < 0.0f) break;
  }
  // The resting place is put back, because the next number in this slot reads its start from the
  // node.
  text->rect.position.y = rest;
  text->SetActive(false);
  SetText(text, "");
}

// Hides on even steps and shows on odd ones, taking times multiplied by interval seconds. The
// image is switched on at the end, so an odd count does not leave it hidden.
engine::Task BattleEvent::Blink(int slot, int times, float interval) {
  if (slot < 0 || slot >= SlotCount) co_return;
  engine::Node* image = slots_[static_cast<std::size_t>(slot)].image;
  if (image == nullptr) co_return;
  for (int i = 0; i < times; ++i) {
    image->SetActive(i % 2 == 1);
    co_await engine::Wait{interval};
  }
  image->SetActive(true);
}

void BattleEvent::StartFlash(engine::Color color) { StartSequence(Flash(color)); }

// Starts the flash and returns at once with the time to wait until the message should follow, so
// the caller does the waiting.
float BattleEvent::StartPlayerGuardAnimation() {
  Bind();
  StartFlash(colorGuadAnimation);
  return intervalDamageFlash + intervalAfterFlashMessage;
}

engine::Task BattleEvent::Flash(engine::Color color) {
  if (panelFlash_ == nullptr) co_return;
  if (!panelFlash_->image) panelFlash_->AddImage();
  // With flashes switched off in the settings the panel stays transparent but the steps run as
  // usual, so the timing is the same.
  const bool enabled = SettingData::IsEnableFlash();
  panelFlash_->SetActive(true);
  const int steps = 2 * countDamageFlash;
  for (int i = 0; i < steps; ++i) {
    engine::Color c = color;
    // Even steps are coloured and odd ones clear, so countDamageFlash pulses share
    // intervalDamageFlash seconds.
    c.a = enabled && i % 2 == 0 ? 0.35f : 0.0f;
    panelFlash_->image->color = c;
    co_await engine::Wait{intervalDamageFlash / static_cast<float>(steps)};
  }
  panelFlash_->image->color.a = 0.0f;
  panelFlash_->SetActive(false);
}

engine::Task BattleEvent::GameOverSequence(float wait) {
  Sound().StopBGM();
  // A wait of zero or less means the usual pause for a death by bad status.
  co_await engine::Wait{wait > 0.0f ? wait : intervalDeadByBadStatus};
  GameOver();
}

void BattleEvent::Save() {
  if (session_ == nullptr) return;
  // The battle, the gauge, the cards and the player go to the file in one flush.
  BattleSaveData::Save(session_->state);
  if (HeatGaugeManager* gauge = Gauge()) gauge->Save();
  if (CardManager* cards = Cards()) cards->Save(false);
  // The player comes last: the cards are written with false and the player with true, so the flush
  // takes in the parts written before it.
  Player().Save(true);
}
