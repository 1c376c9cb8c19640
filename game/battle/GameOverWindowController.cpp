/*
 * Takes the player from a death to the chosen way on. Link plugs lambdas into the battle's and the
 * dungeon's link tables; both end in an OpenWindow overload, which stores one opener, clears the
 * other and continues in Open. A button locks the window, GameOverRules changes the player, and
 * CloseWindow starts the fade out that ends in CloseSequence. The stored opener pointers carry the
 * decision: whatever is still set when the fade ends gets resumed, so a restart has to clear them
 * before it closes.
 */
#include "game/battle/GameOverWindowController.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleLinks.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SoundManager.h"

namespace {

using SE = SoundManager::SE;
using Choice = GameOverRules::Choice;
using Then = GameOverRules::Then;

PlayerData& Player() { return PlayerData::GetInstance(); }
SoundManager& Sound() { return SoundManager::GetInstance(); }

// A missing node or one without a label is skipped, so a screen that lacks one of the texts still
// opens the window.
void SetText(engine::Node* node, const std::string& text) {
  if (node != nullptr && node->label) node->label->text = text;
}

void SetCaption(engine::Node* button, Str str) {
  SetText(button != nullptr ? button->FindChild("Text") : nullptr, StringData::Get(str));
}

}  // namespace

// Looked up in the current scene on each call and never cached, so no pointer outlives a scene
// change.
GameOverWindowController* GameOverWindowController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<GameOverWindowController>(kObjectName) : nullptr;
}

void GameOverWindowController::Link() {
  // The lambda looks for the window when the death happens, not when Link runs, so Link does not
  // depend on the scene being loaded.
  BattleLinks::Get().gameOver.openGameOverWindow = [](BattleEvent& battle) {
    if (GameOverWindowController* window = GetInstance()) {
      window->OpenWindow(battle);
      return;
    }
    // With no window there is no choice to make: the battle restarts directly and GameOverRules is
    // not applied, so this path takes neither stones nor gold here.
    engine::Log::Error("GameOver: the screen has no game-over window; the player restarts in town");
    battle.RestartInTown();
  };
  DungeonLinks::Get().windows.openGameOverWindow = [](DungeonController& dungeon, std::function<void()> action) {
    if (GameOverWindowController* window = GetInstance()) {
      window->OpenWindow(dungeon, std::move(action));
      return;
    }
    engine::Log::Error("MoveGameOver: the screen has no game-over window; the player restarts in town");
    // The opener's action is dropped without running on this path.
    dungeon.RestartInTown();
  };
}

void GameOverWindowController::Start() { Bind(); }

// Called from Start and from each Open, so the window also works when it is opened before its
// Start. The flag makes repeats free, and nodes that were not found stay null and are not searched
// for again.
void GameOverWindowController::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& node = GetNode();
  root_ = node.Find("Root");
  textTitle_ = node.Find("TextTitle");
  textDesc_ = node.Find("TextDesc");
  textPurse_ = node.Find("TextPurse");
  textDescResurrection_ = node.Find("TextDescResurrection");
  textDescRestartTownLostMoney_ = node.Find("TextDescRestartTownLostMoney");
  textDescRestartFirstDay_ = node.Find("TextDescRestartFirstDay");
  buttonResurrection_ = node.Find("ButtonResurrection");
  buttonRestartTown_ = node.Find("ButtonRestartTown");
  buttonRestartTownLostMoney_ = node.Find("ButtonRestartTownLostMoney");
  buttonRestartFirstDay_ = node.Find("ButtonRestartFirstDay");
  // Without Root, IsOpen stays false: Open stops after the texts and each button handler returns
  // at once.
  if (root_ == nullptr) engine::Log::Error("GameOverWindow: the window has no Root");
  auto wire = [this](engine::Node* button, void (GameOverWindowController::*click)()) {
    if (button != nullptr && button->button) button->button->onClick = [this, click] { (this->*click)(); };
  };
  wire(buttonResurrection_, &GameOverWindowController::OnClickResurrection);
  wire(buttonRestartTown_, &GameOverWindowController::OnClickRestartInTown);
  wire(buttonRestartTownLostMoney_, &GameOverWindowController::OnClickRestartInTownWithLostMoney);
  wire(buttonRestartFirstDay_, &GameOverWindowController::OnClickRestartFirstDay);
}

// Root's active flag is the open state. It stays set during the fade out, which is why the
// handlers test isClosing_ as well.
bool GameOverWindowController::IsOpen() const { return root_ != nullptr && root_->IsActiveSelf(); }

void GameOverWindowController::OpenWindow(BattleEvent& battle) {
  battleEvent = &battle;
  dungeonController = nullptr;
  // Drops an action left by an earlier dungeon opening, which would otherwise run when this
  // battle's window closes.
  callback = {};
  Open();
}

void GameOverWindowController::OpenWindow(DungeonController& dungeon, std::function<void()> action) {
  battleEvent = nullptr;
  dungeonController = &dungeon;
  callback = std::move(action);
  Open();
}

void GameOverWindowController::Open() {
  Bind();
  // A window still fading out is taken over by the new opening.
  StopSequences();
  // Both flags are reset here because the stopped sequence may have been a CloseSequence that had
  // not yet reached its own reset, and a finished close leaves isLocked set.
  isLocked = false;
  isClosing_ = false;
  Sound().PlaySE(SE::Gameover);
  SetTexts();
  if (root_ == nullptr) return;
  if (!root_->group) root_->AddGroup();
  // Alpha goes to 0 before Root is activated, so the window is not shown at full strength ahead of
  // its fade in.
  root_->group->alpha = 0.0f;
  root_->SetActive(true);
  StartSequence(Fade(0.0f, 1.0f));
}

// Filled anew at each opening, so the purse line shows the stones and coins the player has now.
void GameOverWindowController::SetTexts() {
  const PlayerData& player = Player();
  SetText(textTitle_, StringData::Get(Str::GOW_TITLE));
  SetText(textDesc_, StringData::Format(Str::GOW_DESC_FMT, player.PlayerName()));
  SetText(textPurse_, StringData::Format(Str::GOW_FMT_PURSE, player.StoneCount(), player.CoinCount()));
  SetCaption(buttonResurrection_, Str::GOW_BUTTON_RESURRECTION);
  SetText(textDescResurrection_,
          StringData::Format(Str::GOW_DESC_RESURRECTION_FMT, GameOverRules::CountStoneForResurrection));
  SetCaption(buttonRestartTown_, Str::GOW_BUTTON_RESTART_TOWN);
  SetCaption(buttonRestartTownLostMoney_, Str::GOW_BUTTON_RESTART_TOWN_LOST_MONEY);
  SetText(textDescRestartTownLostMoney_, StringData::Get(Str::GOW_DESC_RESTART_TOWN_LOST_MONEY));
  SetCaption(buttonRestartFirstDay_, Str::GOW_BUTTON_RESTART_FIRST_DAY);
  SetText(textDescRestartFirstDay_, StringData::Get(Str::GOW_DESC_RESTART_FIRST_DAY));
}

engine::Task GameOverWindowController::Fade(float from, float to) {
  if (root_ == nullptr || !root_->group) co_return;
  // With intervalFade 0.5 and FadeStep 0.02 this gives 25 steps; the 0.5 rounds to the nearest
  // count. At least one step is kept, so a zero interval does not divide by zero below.
  const int steps = std::max(1, static_cast<int>(intervalFade / FadeStep + 0.5f));
  for (int i = 1; i <= steps; ++i) {
    co_await engine::Wait{FadeStep};
    // Computed from the step index rather than added up, so rounding errors do not collect: fading
    // 0 to 1 in 25 steps, step 5 sets 0.2.
    root_->group->alpha = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
  }
  root_->group->alpha = to;
}

// ---- the choices ----------------------------------------------------------------------------------

void GameOverWindowController::OnClickResurrection() {
  if (isLocked || isClosing_ || !IsOpen()) return;
  isLocked = true;
  PlayerData& player = Player();
  // A refusal comes back before anything on the player has changed, so there is nothing to undo or
  // save.
  if (GameOverRules::Apply(Choice::Resurrection, player) == Then::Refused) {
    Sound().PlaySE(SE::AttackMiss);
    // The window stays open behind the dialog and is unlocked only by its answer, leaving the
    // other choices available.
    DialogOk::Show(0, nullptr, Str::TE_NO_STONE, [this](int, DialogOk::Result) { isLocked = false; });
    return;
  }
  Sound().PlaySE(SE::ButtonPush);
  // The stones and the recovery reach the file in one flush.
  player.Save(true);
  player.ShowStatus();
  // battleEvent or dungeonController is left set on purpose: CloseSequence resumes it once the
  // fade out is done.
  CloseWindow();
}

void GameOverWindowController::OnClickRestartInTown() {
  if (isLocked || isClosing_ || !IsOpen()) return;
  isLocked = true;
  DoRestartInTown(false);
}

void GameOverWindowController::OnClickRestartInTownWithLostMoney() {
  if (isLocked || isClosing_ || !IsOpen()) return;
  isLocked = true;
  DoRestartInTown(true);
}

void GameOverWindowController::DoRestartInTown(bool isLostMoney) {
  Sound().PlaySE(SE::ButtonPush);
  PlayerData& player = Player();
  // The answer is not needed, since both of these choices lead to RestartInTown; the plain one
  // changes nothing on the player.
  GameOverRules::Apply(isLostMoney ? Choice::RestartInTownWithLostMoney : Choice::RestartInTown, player);
  player.ShowStatus();
  // Detached first: closing the window must resume neither the battle nor the dungeon left behind, nor
  // run the opener's action (it redraws the dungeon) in town.
  BattleEvent* battle = std::exchange(battleEvent, nullptr);
  DungeonController* dungeon = std::exchange(dungeonController, nullptr);
  callback = {};
  // A battle still running takes the restart itself. If the opening battle is no longer in
  // progress, dungeon is null too, and the last branch falls back to the dungeon the player is
  // currently in.
  if (battle != nullptr && battle->IsInBattle()) {
    battle->RestartInTown();
  } else if (dungeon != nullptr) {
    dungeon->RestartInTown();
  } else if (DungeonController* here = DungeonController::GetInstance(); here != nullptr && here->IsInDungeon()) {
    here->RestartInTown();
  }
  CloseWindow();
}

void GameOverWindowController::OnClickRestartFirstDay() {
  if (isLocked || isClosing_ || !IsOpen()) return;
  isLocked = true;
  Sound().PlaySE(SE::ButtonPush);
  // Quests and bonds start over: the player says so once more.
  DialogYesNo::Show(0, nullptr, Str::GOW_DIALOG_RESTART_FIRST_DAY, Str::YND_BUTTON_YES, Str::YND_BUTTON_NO,
                    [this](int, DialogYesNo::Result result) {
                      // The answer arrives later, so the window's state is tested again: the
                      // restart runs only if the window is still open and not fading out.
                      if (result == DialogYesNo::Result::ButtonYes && IsOpen() && !isClosing_) {
                        DoRestartFirstDay();
                      } else {
                        isLocked = false;
                      }
                    });
}

void GameOverWindowController::DoRestartFirstDay() {
  // This choice changes nothing on the player here; the reset is left to the RestartFromFirstDay
  // call below.
  GameOverRules::Apply(Choice::RestartFirstDay, Player());
  // Detached before closing for the same reason as in DoRestartInTown, and the target is then
  // picked in the same order.
  BattleEvent* battle = std::exchange(battleEvent, nullptr);
  DungeonController* dungeon = std::exchange(dungeonController, nullptr);
  callback = {};
  if (battle != nullptr && battle->IsInBattle()) {
    battle->RestartFromFirstDay();
  } else if (dungeon != nullptr) {
    dungeon->RestartFromFirstDay();
  } else if (DungeonController* here = DungeonController::GetInstance(); here != nullptr && here->IsInDungeon()) {
    here->RestartFromFirstDay();
  }
  CloseWindow();
}

// ---- closing ----------------------------------------------------------------------------------------

void GameOverWindowController::CloseWindow() {
  // A second call during the fade out is ignored, so the sequence is not started over.
  if (isClosing_ || !IsOpen()) return;
  isClosing_ = true;
  isLocked = true;
  Sound().PlaySE(SE::ButtonPush);
  // Ends a fade in that is still running; otherwise two fades would write the same alpha.
  StopSequences();
  StartSequence(CloseSequence());
}

engine::Task GameOverWindowController::CloseSequence() {
  // Starts from the alpha reached so far: a window closed at 0.4 of its fade in goes from 0.4 to 0
  // without a jump.
  const float from = root_ != nullptr && root_->group ? root_->group->alpha : 1.0f;
  co_await Fade(from, 0.0f);
  if (root_ != nullptr) root_->SetActive(false);
  // isLocked stays true here; the next Open clears it.
  isClosing_ = false;
  // Whatever is still attached is resumed, and the opener's action runs: only after a resurrection.
  BattleEvent* battle = std::exchange(battleEvent, nullptr);
  DungeonController* dungeon = std::exchange(dungeonController, nullptr);
  std::function<void()> action = std::exchange(callback, {});
  // The members were emptied into locals first, so if one of these calls opens the window again,
  // the new opener's pointers and action are not wiped.
  if (battle != nullptr) battle->ReturnFromGameOver();
  if (dungeon != nullptr) dungeon->ReturnFromGameOver();
  if (action) action();
}
