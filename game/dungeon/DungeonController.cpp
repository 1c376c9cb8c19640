/*
 * Carries the player's visit to a dungeon, turning button presses into moves, rests, drinks and
 * dialogs and drawing the area the player stands in. A press is locked by OnClickSelection,
 * resolved to a command by DoSelection and carried out by DoCommand; a move then changes
 * currentDungeonArea and ends in UpdateArea, whose SwitchImage coroutine fades, saves, runs the
 * area's event and gives input back. Battles, events and shop windows are reached through optional
 * DungeonLinks hooks, tested before each call. The floors live in DungeonAreaManager, which must
 * hold the dungeon before SwitchDungeon is called, while the position is saved in PlayerData.
 */
#include "game/dungeon/DungeonController.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/DungeonEvent.h"
#include "game/dungeon/AreaButtonLayout.h"
#include "game/dungeon/BadStatusStep.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/ExplorationRules.h"
#include "game/dungeon/TownScreen.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/ImageFader.h"
#include "game/presentation/SpriteAnimation.h"
#include "game/presentation/TextMessageManager.h"
#include "game/presentation/UIManager.h"

namespace {

using Kind = DungeonArea::TypeArea;
using Ev = DungeonArea::TypeEvent;
using Cmd = DungeonArea::Command;
using SE = SoundManager::SE;
using EventType = DungeonLinks::EventType;
using EnemyType = DungeonLinks::EnemyType;

// A missing key or a value of another type gives the fallback, so a number written as a string,
// such as "80", is ignored rather than converted.
float Number(const nlohmann::json& params, const char* key, float fallback) {
  const auto it = params.find(key);
  return it != params.end() && it->is_number() ? it->get<float>() : fallback;
}

// Gives the number of the enum value, not its name; used in the error logs.
std::string CommandName(Cmd command) { return std::to_string(static_cast<int>(command)); }

}  // namespace

// Each field is its own fallback, so a key left out of the params leaves the field as it was
// initialised.
DungeonController::DungeonController(const nlohmann::json& params) {
  intervalSwitchBG = Number(params, "intervalSwitchBG", intervalSwitchBG);
  intervalBadStatusMessage = Number(params, "intervalBadStatusMessage", intervalBadStatusMessage);
  percentRestSuccess = Number(params, "percentRestSuccess", percentRestSuccess);
}

// Looks the controller up by object name in the current scene on each call and keeps no pointer,
// so a scene change cannot leave a stale one. Callers must expect null.
DungeonController* DungeonController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<DungeonController>(kObjectName) : nullptr;
}

void DungeonController::Start() { Bind(); }

// Finds the nodes and hooks up the buttons once. Many methods call it first, so they also work
// when they are reached before Start; the flag makes the later calls free.
void DungeonController::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  // Only empty fields are looked up, so a node assigned before the first Bind is kept.
  auto find = [&root](engine::Node*& field, const char* name) {
    if (field == nullptr) field = root.Find(name);
  };
  find(messageWindow1, "MessageWindow1");
  find(selectWindow1, "SelectWindow1");
  find(textMessage, "TextMessage");
  find(textDungeonName, "TextDungeonName");
  find(panelDungeonName, "PanelDungeonName");
  find(textMeter, "TextMeter");
  find(buttonMarker, "ButtonMarker");
  find(imageMarker, "ImageMarker");
  find(panelBranchHint, "PanelBranchHint");
  find(imageBranchLeft, "ImageBranchLeft");
  find(imageBranchRight, "ImageBranchRight");
  // The nodes are named Button1 to Button4, while the click handlers pass 0 to 3. The caption node
  // is what gets stored; its button is found again by climbing up from it with GetButton.
  for (int i = 0; i < 4; ++i) {
    engine::Node*& text = textButton[static_cast<std::size_t>(i)];
    if (text == nullptr) {
      if (engine::Node* button = root.Find("Button" + std::to_string(i + 1))) text = button->FindChild("Text");
    }
    if (engine::Node* button = GetButton(text); button && button->button) {
      button->button->onClick = [this, i] { OnClickSelection(i); };
    }
  }
  for (std::size_t i = 0; i < listImageMarkerIcon.size(); ++i) {
    if (listImageMarkerIcon[i].empty()) listImageMarkerIcon[i] = Const::Path::MarkerIcons[i];
  }
  if (spriteHatena.empty()) spriteHatena = Const::Path::HintHatena;
  if (spriteCheck.empty()) spriteCheck = Const::Path::HintCheck;
  if (buttonMarker != nullptr && buttonMarker->button) {
    buttonMarker->button->onClick = [this] { OnClickMarkerButton(); };
  }
  // The layout gives buttons 1 and 2 their half width side by side; a wide button spans both.
  const engine::Node* first = GetButton(textButton[0]);
  const engine::Node* second = GetButton(textButton[1]);
  if (first != nullptr && second != nullptr) {
    // Measured once, before UpdateAreaSelection starts to resize the first button. With button 1
    // at x 10 and button 2 at x 120, both 100 wide, the half width is 100 and the wide one 120 +
    // 100 - 10 = 210.
    halfButtonWidth_ = first->rect.size.x;
    wideButtonWidth_ = second->rect.position.x + second->rect.size.x - first->rect.position.x;
  }
}

DungeonAreaManager& DungeonController::Manager() const { return DungeonAreaManager::GetInstance(); }
PlayerData& DungeonController::Player() const { return PlayerData::GetInstance(); }

// Without the hook the answer is false, so the dungeon behaves as if no battle were running.
bool DungeonController::IsInBattle() const {
  const auto& isInBattle = DungeonLinks::Get().battle.isInBattle;
  return isInBattle && isInBattle();
}

bool DungeonController::IsInTournament() const {
  return dungeonData != nullptr && ExplorationRules::IsTournamentDungeon(dungeonData->Id);
}

// ---- entry and exit -----------------------------------------------------------------------------

void DungeonController::InitData(TownScreen* town, const Entity_DungeonData::Param* dungeon, engine::Node* bg) {
  // Stores only the surroundings of the visit. No area is chosen here, so currentDungeonArea keeps
  // its former value until SwitchDungeon sets it.
  Bind();
  townManager = town;
  dungeonData = dungeon;
  imageBG = bg;
  isInDungeon = true;
}

void DungeonController::SwitchDungeon(TownScreen* town, const Entity_DungeonData::Param* dungeon, engine::Node* bg,
                                      int startIndex) {
  InitData(town, dungeon, bg);
  // The index may come from a save that does not fit the present floors. An unknown one falls back
  // to area 0, and if that is missing too the player is sent to town.
  DungeonArea* start = Manager().GetArea(startIndex);
  if (start == nullptr) {
    engine::Log::Error("Invalid dungeon area index! : " + std::to_string(startIndex));
    start = Manager().GetArea(0);
  }
  if (start == nullptr || dungeonData == nullptr) {
    engine::Log::Error("SwitchDungeon: the dungeon has no area to start in; back to town");
    // The pointer may still name an area of an earlier layout that is gone. SwitchTown ends in
    // Save, which reads the index through it, so it has to be cleared first.
    currentDungeonArea = nullptr;
    SwitchTown(false, {});
    return;
  }
  // Assigned directly and not through SetCurrentArea, so entering or resuming does not overwrite
  // the previous area that the manager remembers.
  currentDungeonArea = start;
  isGameOverPending_ = false;
  isLockButton = false;
  // Needs the new area in place, because the event chances are chosen by its floor, and must come
  // before the display that may draw an event.
  UpdateEventTable();
  UpdateArea(true, true, true);
  SetVisibleWindow(true);
}

// The battle is restored first because both branches ask IsInBattle: a death or a tournament
// inside a running battle is left to the battle. Outside one, a dead player goes to the game-over
// path after a second, and a living one in a tournament gets the result window.
void DungeonController::Load() {
  if (const auto& load = DungeonLinks::Get().battle.load) load();
  const std::string message = BadStatusStep::CheckBadStatusAndGetMessage("", false);
  if (Player().IsDead() && !IsInBattle()) {
    WaitAction(1.0f, [this, message] { MoveGameOver(message, {}); });
  } else if (IsInTournament() && !IsInBattle()) {
    if (const auto& show = DungeonLinks::Get().battle.showTournamentResultWindow) show();
  }
}

// Ends the visit. Events and shop windows are closed and the running sequences stopped before the
// town takes over, so a pending wait or display does not go on there. Callers that need a certain
// place in town set currentTownPlace beforehand.
void DungeonController::SwitchTown(bool isAddTime, std::function<void()> callback) {
  if (isAddTime) Player().AddTimeMinutes(Const::Param::AddHourRerurnFromDungeon * 60);
  RemoveWapAnimation();
  auto& links = DungeonLinks::Get();
  if (links.events.exitEvent) links.events.exitEvent();
  if (links.windows.closeShopWindows) links.windows.closeShopWindows();
  StopDungeonSequences();
  isGameOverPending_ = false;
  isLockButton = false;
  if (townManager != nullptr) townManager->SwitchTown(std::move(callback));
  isInDungeon = false;
  // Must follow the change of isInDungeon, which Save copies into the player's record; saved
  // earlier, the record would still place the player in the dungeon.
  Save();
}

// Enters the same dungeon again at area 0. The floors are not rebuilt here, so changed areas and
// spent events stay as they are.
void DungeonController::RestartDungeon() { SwitchDungeon(townManager, dungeonData, imageBG, 0); }

// No return time is added here, unlike RestartInTown, which passes true to SwitchTown.
void DungeonController::RestartFromFirstDay() {
  Player().RestartFromFirstDay();
  Player().currentTownPlace = PlaceDeadReturn;
  SwitchTown(false, {});
}

// The place is set before SwitchTown because that call both opens the town and saves the player.
void DungeonController::RestartInTown() {
  Player().RecoveryResurrection();
  Player().currentTownPlace = PlaceDeadReturn;
  SwitchTown(true, {});
}

void DungeonController::ReturnToTownForEnding() {
  Player().RecoveryResurrection();
  Player().currentTownPlace = PlaceEnding;
  SwitchTown(false, {});
}

// The counterpart of MoveGameOver for a player who goes on in the same area: it clears the pending
// flag, writes the description again, and restores music and input. It does not revive the player
// itself.
void DungeonController::ReturnFromGameOver() {
  if (!isInDungeon) {
    engine::Log::Info("ReturnFromGameOver: the player has left the dungeon; nothing to resume");
    return;
  }
  isGameOverPending_ = false;
  if (currentDungeonArea != nullptr) ShowAreaDescription(*currentDungeonArea);
  SoundManager::GetInstance().RestartBGM();
  EnableInput();
}

// Shows the death message for intervalDeadByBadStatus seconds, then opens the game-over window.
// The pending flag is raised first because a display that is still running checks it before giving
// input back.
void DungeonController::MoveGameOver(const std::string& msg, std::function<void()> action) {
  isGameOverPending_ = true;
  SetMessage(msg, true);
  DisableInput(true);
  Player().ShowStatus();
  SoundManager::GetInstance().StopBGM();
  PlaySE(SE::SoulTransfer);
  Save();
  WaitAction(intervalDeadByBadStatus, [this, action = std::move(action)] {
    // The visit may have ended while the message was standing.
    if (!isInDungeon) return;
    // The action belongs to this visit: after a restart in town it must not redraw a dungeon there.
    auto whileInside = [this, action] {
      if (isInDungeon && action) action();
    };
    if (const auto& open = DungeonLinks::Get().windows.openGameOverWindow) {
      open(*this, whileInside);
    } else {
      engine::Log::Info("MoveGameOver: no game-over window yet; the player restarts in town");
      RestartInTown();
    }
  });
}

// A beaten boss turns into BossEnd, so later displays of the area show the warp instead of
// starting the fight again.
void DungeonController::DestroyedMonster() {
  if (currentDungeonArea != nullptr && currentDungeonArea->Event == Ev::Boss) {
    currentDungeonArea->Event = Ev::BossEnd;
  }
  SaveFloors();
  Save();
}

// Changes the kind of the area the player stands in; nobody is moved and nothing is redrawn, so
// the new kind shows only after the next UpdateArea.
void DungeonController::DoMoveWarpRoom() {
  if (currentDungeonArea == nullptr) return;
  currentDungeonArea->Area = Kind::WarpRoom;
  SaveAreaChange();
}

// Replaces the event of the current area and saves it at once, without redrawing. A caller that
// wants the new event to take effect now has to call UpdateArea.
void DungeonController::SetAreaEvent(Ev event) {
  if (currentDungeonArea == nullptr) return;
  currentDungeonArea->Event = event;
  SaveAreaChange();
}

// ---- commands -----------------------------------------------------------------------------------

void DungeonController::OnClickSelection(int index) {
  if (index < 0 || index > 3) {
    engine::Log::Error("OnClickSelection: invalid index " + std::to_string(index));
    return;
  }
  // Drops a second press while the first is being handled. Whatever the press leads to must
  // release the lock in the end, also when it carries nothing out, or the buttons stay dead.
  if (isLockButton) return;
  isLockButton = true;
  DoSelection(index);
}

void DungeonController::DoSelection(int index) {
  const auto& events = DungeonLinks::Get().events;
  // A running event takes the raw button index, not a command of the area. The lock stays set on
  // this path, so giving input back is up to the event.
  if (events.isEventRunning && events.isEventRunning()) {
    PlaySE(SE::ButtonPush);
    if (events.doSelectionIndex) events.doSelectionIndex(index);
    return;
  }
  const DungeonArea::AreaData* data = currentDungeonArea != nullptr ? currentDungeonArea->GetAreaData() : nullptr;
  // Buttons and command slots need not line up, since the layout may put a slot on a different
  // button. The index is therefore translated before cmdSet is read; a button without a slot only
  // releases the lock.
  const auto slot = data != nullptr ? AreaButtonLayout::SlotForIndex(data->cmdSet, index) : std::nullopt;
  if (!slot) {
    isLockButton = false;
    return;
  }
  DoCommand(data->cmdSet[static_cast<std::size_t>(*slot)].command);
  // Runs once the command has been started, not when it is finished: a rest or a drink is still in
  // its coroutine here and saves its own result.
  SaveFloors();
}

// Needs a current area; DoSelection makes sure of it, as it finds a slot only when there is area
// data. Commands not listed here go to the event hook, and without that hook input is given back.
void DungeonController::DoCommand(Cmd command) {
  DungeonArea& area = *currentDungeonArea;
  switch (command) {
    case Cmd::GO:
      WalkTo(area.ForwardArea(), command, SE::FootStepShort);
      return;
    case Cmd::LEFT:
      WalkTo(area.LeftArea(), command, SE::FootStepShort);
      return;
    case Cmd::RIGHT:
      WalkTo(area.RightArea(), command, SE::FootStepShort);
      return;
    case Cmd::ENTER:
      WalkTo(area.ForwardArea(), command, SE::DoorOpen);
      return;
    case Cmd::DOWN:
      DoSelectDown();
      return;
    case Cmd::BACK:
      DoSelectBack();
      return;
    case Cmd::LIGHT:
      DoSelectLight();
      return;
    case Cmd::REST:
      DoSelectRest();
      return;
    case Cmd::DRINK:
      DoSelectDrink();
      return;
    case Cmd::EVENT_TOUCH:
      DoSelectTouch();
      return;
    case Cmd::CHECK:
      EnableInput();  // nothing to carry out; the buttons must not stay locked
      return;
    default:
      break;
  }
  if (const auto& pass = DungeonLinks::Get().events.doSelectionCommand) {
    pass(command);
  } else {
    engine::Log::Error("DoSelection: command " + CommandName(command) + " has no handler yet");
    EnableInput();
  }
}

// Pays for the step before taking it. DoMove answers false when a bad status kills the player, and
// then the area must not change, because MoveGameOver already holds the screen and has saved the
// position.
void DungeonController::WalkTo(DungeonArea* next, Cmd command, SE se) {
  if (next == nullptr) {
    engine::Log::Error("DoSelection: command " + CommandName(command) + " at area " +
                       std::to_string(currentDungeonArea->Index) + " leads to no area; the player stays");
    EnableInput();
    return;
  }
  if (!DoMove(true, se)) return;
  SetCurrentArea(next);
  UpdateArea(true, true, true);
}

// The press that led here has locked the buttons, so No gives input back, while onYes must see to
// that itself. An answer that arrives after the visit has ended is dropped.
void DungeonController::AskYesNo(Str message, std::function<void()> onYes) {
  // Dialogs go on the scene's Canvas, in front of the bottom bar and the input blocker.
  DialogYesNo::Show(0, nullptr, message, Str::YND_BUTTON_YES, Str::YND_BUTTON_NO,
                    [this, onYes = std::move(onYes)](int, DialogYesNo::Result result) {
                      if (!isInDungeon) return;
                      if (result == DialogYesNo::Result::ButtonYes) {
                        onYes();
                      } else {
                        EnableInput();
                      }
                    });
}

// Back has three meanings: with no area behind, it offers to leave for town; with stairs behind,
// it offers to climb to the floor above; otherwise it is a plain step like WalkTo.
void DungeonController::DoSelectBack() {
  RemoveWapAnimation();
  DungeonArea* back = currentDungeonArea->BackArea();
  if (back == nullptr) {
    PlaySE(SE::ButtonPush);
    AskYesNo(Str::DM_DIALOG_RETURN, [this] {
      // With false, DoMove skips the bad status check and cannot fail, so its result needs no
      // test.
      DoMove(false, SE::FootStepShort);
      SwitchTown(true, {});
    });
    return;
  }
  if (back->Area == Kind::Down) {
    PlaySE(SE::ButtonPush);
    // The index is kept rather than the pointer, and looked up again on the answer, so the dialog
    // does not rely on the area object still being there.
    const int backIndex = back->Index;
    AskYesNo(Str::DM_DIALOG_UP, [this, backIndex] {
      DungeonArea* up = Manager().GetArea(backIndex);
      if (up == nullptr) {
        EnableInput();
        return;
      }
      SetCurrentArea(up);
      // The floor has changed, so the chances are reloaded before UpdateArea can draw an event
      // with those of the floor just left.
      UpdateEventTable();
      DoMove(false, SE::FootStep);
      UpdateArea(true, true, true);
    });
    return;
  }
  if (!DoMove(true, SE::FootStepShort)) return;
  // A lit room goes dark again when it is left by the way back. This must happen before
  // SetCurrentArea, while the pointer still names the room being left, and after DoMove, so a
  // player who dies here leaves it lit.
  if (currentDungeonArea->Area == Kind::BrightRoom) {
    currentDungeonArea->Area = Kind::DarkRoom;
    SaveFloors();
  }
  SetCurrentArea(back);
  UpdateArea(true, true, true);
}

void DungeonController::DoSelectDown() {
  PlaySE(SE::ButtonPush);
  // The current area is read again when the answer comes, not captured when the question is asked.
  AskYesNo(Str::DM_DIALOG_DOWN, [this] {
    DungeonArea* next = currentDungeonArea != nullptr ? currentDungeonArea->ForwardArea() : nullptr;
    if (next == nullptr) {
      engine::Log::Error("DoSelection: the stairs at area " +
                         std::to_string(currentDungeonArea != nullptr ? currentDungeonArea->Index : -1) +
                         " lead to no floor; the player stays");
      EnableInput();
      return;
    }
    SetCurrentArea(next);
    UpdateEventTable();
    DoMove(false, SE::FootStep);
    UpdateArea(true, true, true);
  });
}

// Besides the new picture, the redraw sets off what the dark held back: ShowAreaEvent starts a
// boss, monster or treasure only when the room is not a DarkRoom.
void DungeonController::DoSelectLight() {
  currentDungeonArea->Area = Kind::BrightRoom;
  SaveFloors();
  UpdateArea(false, true, true);
}

void DungeonController::DoSelectTouch() {
  PlaySE(SE::Warp);
  RemoveWapAnimation();
  // The callback captures nothing from this controller, so it can run after the visit has ended.
  SwitchTown(true, [] {
    if (const auto& review = DungeonLinks::Get().windows.showReview) review();
  });
}

void DungeonController::OnClickMarkerButton() {
  // The lock is only tested, not taken, so the marker cannot be asked for during a move, and
  // answering No has nothing to release.
  if (currentDungeonArea == nullptr || isLockButton) return;
  DialogYesNo::Show(0, nullptr, Str::DM_DIALOG_SET_MARKER, Str::YND_BUTTON_YES, Str::YND_BUTTON_NO,
                    [this](int, DialogYesNo::Result result) {
                      if (result != DialogYesNo::Result::ButtonYes || !isInDungeon || currentDungeonArea == nullptr) {
                        return;
                      }
                      Manager().SaveMarkerIndex(currentDungeonArea->Index);
                      UpdateMarkerButton();
                      Save();
                    });
}

void DungeonController::NotifyDragCard(const CardStatus* cardStatus) {
  const auto& links = DungeonLinks::Get();
  if (links.battle.disableCardRow) links.battle.disableCardRow();
  const auto pass = [cardStatus](const std::function<void(const CardStatus*)>& hook) {
    if (hook) hook(cardStatus);
  };
  // The wait is spent by this card: a later drag must never reach the handler of a finished trap.
  const CardWait wait = CardWaitType == CardWait::Battle ? CardWait::Battle : std::exchange(CardWaitType, CardWait::None);
  // Battle and None both fall through to default. A Battle wait is kept, so further cards find it
  // unchanged, whereas a trap or chest wait is already back to None before its handler runs and
  // the handler may set a new one.
  switch (wait) {
    case CardWait::RopeMagicWall:
      pass(links.events.dragCardInRopeMagicWall);
      break;
    case CardWait::RopeRockFall:
      pass(links.events.dragCardInRopeRockFall);
      break;
    case CardWait::TreasureChestOpen:
      pass(links.events.treasureUnlock);
      break;
    default:
      break;
  }
}

// ---- moves, rest and springs --------------------------------------------------------------------

bool DungeonController::DoMove(bool isCheckBadStatus, SE se) {
  DisableInput(true);
  // Charges the price of one step: bad status damage, sound and time. The area itself is changed
  // by the caller. The result is false only when the player died, and then no time is added.
  isExistBadStatusMessage = false;
  if (isCheckBadStatus) {
    const std::string message = BadStatusStep::CheckBadStatusAndGetMessage("", true);
    if (Player().IsDead()) {
      MoveGameOver(message, {});
      return false;
    }
    if (!message.empty()) {
      SetMessage(message, true);
      // Tells the next SwitchImage to wait before it clears the message.
      isExistBadStatusMessage = true;
      se = SE::Max;  // the message speaks instead of the footstep
    }
    Player().ShowStatus();
  }
  if (se != SE::Max) PlaySE(se);
  Player().AddTimeMinutes(Const::Param::MoveMinutesInDungeon);
  return true;
}

void DungeonController::DoSelectRest() {
  DisableInput(true);
  SetMessage(StringData::Format(Str::DM_REST_FMT, Player().PlayerName()), true);
  PlaySE(SE::FootStepShort);
  // The handle is kept so that IsBusy reports the rest as long as it runs.
  action_ = StartSequence(RestSequence());
}

// The screen darkens over three quarters of the interval and stays dark for the last quarter, so 4
// seconds would be 3 of fading and 1 of black. Then the roll decides between recovery and an
// ambush.
engine::Task DungeonController::RestSequence() {
  const float interval = Const::Wait::Rest;
  co_await FadeScreen(true, interval * 0.75f);
  co_await engine::Wait{interval * 0.25f};
  if (ExplorationRules::RollRest(percentRestSuccess)) {
    PlaySE(SE::HpRecoverry);
    Player().RecoveryRestInDungeon();
    SetMessage(Str::DM_REST_RECOVERY, true);
    Player().ShowStatus();
    Save();
    co_await FadeScreen(false, interval * 0.5f);
    EnableInput();
    co_return;
  }
  SoundManager::GetInstance().PlayBGM(SoundManager::BGM::Battle);
  SetMessage(Str::DM_REST_MONSTER, true);
  // Not awaited, unlike the other fades here: the screen clears while the wait below is already
  // counting, so the ambush message can be read.
  if (townManager != nullptr) townManager->FadeScreen(false, 0.1f, {});
  co_await engine::Wait{Const::Wait::RestMonster};
  // When a battle starts, it owns the screen and input stays off. Otherwise the battle music set
  // above has to be undone and input returned.
  if (!RaiseBattle(EnemyType::Normal, true)) {
    PlayDungeonBGM();
    EnableInput();
  }
}

void DungeonController::DoSelectDrink() {
  DisableInput(true);
  SetMessage(Str::DM_SPRING_DRINK, true);
  PlaySE(SE::WaterDrink);
  action_ = StartSequence(DrinkSequence());
}

engine::Task DungeonController::DrinkSequence() {
  co_await engine::Wait{Const::Wait::Drink};
  // For a spring the area's param1 holds its type; -1 is passed when there is no area.
  const int springType = currentDungeonArea != nullptr ? currentDungeonArea->param1 : -1;
  const ExplorationRules::Spring spring = ExplorationRules::DrinkSpring(Player(), springType);
  if (spring.message) SetMessage(*spring.message, true);
  if (spring.se != SE::Max) PlaySE(spring.se);
  Player().ShowStatus();
  // Saved before the wait for the sound, so the effect of the drink is kept if the visit ends
  // while it plays.
  Save();
  if (spring.se != SE::Max) co_await engine::Wait{SoundManager::GetInstance().GetSELength(spring.se)};
  EnableInput();
}

// False means that no battle has begun, and the caller must then show the area or give input back.
bool DungeonController::RaiseBattle(EnemyType type, bool isFirstStrike) {
  if (const auto& raise = DungeonLinks::Get().battle.battleEventRaise) return raise(GetEventRow(), type, isFirstStrike, -1);
  engine::Log::Info("BattleEventRaise: no battle yet; the encounter is skipped");
  return false;
}

// With the hook set, the event takes over message and input. Without it the area's own description
// is written, so the message window does not stay empty.
void DungeonController::StartEvent(EventType type) {
  if (const auto& init = DungeonLinks::Get().events.initEvent) {
    init(type, *this);
    return;
  }
  engine::Log::Info("InitEvent: no random events yet; " + std::string(DungeonLinks::EventName(type)) + " is skipped");
  if (currentDungeonArea != nullptr) ShowAreaDescription(*currentDungeonArea);
}

void DungeonController::PlayDungeonBGM() {
  SoundManager::GetInstance().PlayBGM(Manager().IsLastDungeon() ? SoundManager::BGM::Dungeon_Last
                                                                : SoundManager::BGM::Dungeon);
}

// ---- the area display ---------------------------------------------------------------------------

void DungeonController::SetCurrentArea(DungeonArea* nextArea) {
  // The old index is recorded before the pointer changes; SetBranchHint later uses it to mark the
  // ways of a branch. The first area of a visit without a predecessor records -1.
  Manager().SetOldAreaIndex(currentDungeonArea != nullptr ? currentDungeonArea->Index : -1);
  currentDungeonArea = nextArea;
}

// The chances depend on dungeon and floor only, so this is called on entry and on stairs, not on
// steps within a floor.
void DungeonController::UpdateEventTable() {
  const auto& init = DungeonLinks::Get().events.initPercent;
  if (init && dungeonData != nullptr) init(dungeonData->Id, GetCurrentFloor());
}

// Redraws the current area. The flags say whether a straight area may draw a random event, whether
// the background fades out and in, and whether input comes back at the end.
void DungeonController::UpdateArea(bool isRaiseRandomEvent, bool isAllFade, bool isEndEnable) {
  if (!isInDungeon) {
    // A late call (a chest's end, a battle's end action) after the player went back to town.
    engine::Log::Info("UpdateArea: the player has left the dungeon; no area to show");
    return;
  }
  // The old display is cancelled first, so two coroutines do not fade the same background or write
  // the same message window.
  display_.Cancel();
  display_ = StartSequence(SwitchImage(isRaiseRandomEvent, isAllFade, isEndEnable));
}

engine::Task DungeonController::SwitchImage(bool isRaiseRandomEvent, bool isAllFade, bool isEndEnable) {
  // Gives this display its own number. A newer display or StopDungeonSequences raises displayRun_,
  // and the comparison after the event then tells this one that it is outdated.
  const std::uint64_t run = ++displayRun_;
  if (currentDungeonArea == nullptr) co_return;
  const auto& links = DungeonLinks::Get();
  const DungeonArea::AreaData* data = currentDungeonArea->GetAreaData();
  // Read before the event runs, since the event may change the area's kind and with it the data
  // row the sound comes from.
  const SE arrival = data != nullptr ? data->se : SE::Max;

  if (links.battle.switchBattleUI) links.battle.switchBattleUI(false, false);
  DisableInput(true);
  // DoMove has just written a bad status message, and the empty message below would wipe it at
  // once, so it is given time to be read.
  if (isExistBadStatusMessage) {
    isExistBadStatusMessage = false;
    co_await engine::Wait{intervalBadStatusMessage};
  }

  SetMessage("", false);
  SetEnableSelectButton(false);
  if (links.events.hasEventImage && links.events.hasEventImage()) {
    const float seconds = intervalSwitchBG / 3.0f;
    if (links.events.fadeOutEventImage) links.events.fadeOutEventImage(seconds);
    co_await engine::Wait{seconds};
    if (links.events.removeEventImage) links.events.removeEventImage();
  }
  // The old picture fades out before SetBackgroundPicture swaps it. With an intervalSwitchBG of
  // 0.6, the way out and the way in take 0.3 seconds each.
  if (isAllFade) co_await FadeBackground(0.0f, intervalSwitchBG * 0.5f);

  DungeonArea& area = *currentDungeonArea;
  SetBackgroundPicture(area);
  Manager().AddMappinkArea(area.Index);
  Player().ShowStatus();
  // Saved before the event runs, so a game resumed from here stands in the new area.
  Save();
  // The buttons are filled before the event is shown, so captions an event sets are not
  // overwritten by those of the area.
  SetCurrentAreaSelection();
  RemoveWapAnimation();

  ShowAreaEvent(area, isRaiseRandomEvent);
  // The event may have redrawn the area or left the dungeon; then this display has nothing more to do.
  if (run != displayRun_ || !isInDungeon) co_return;

  if (!isEndEnable) DisableInput(true);
  ShowBranchHint();
  UpdateDungeonName();
  if (isAllFade) co_await FadeBackground(1.0f, intervalSwitchBG * 0.5f);
  if (arrival != SE::Max) PlaySE(arrival);

  const bool tournamentWindow = links.battle.isTournamentWindowVisible && links.battle.isTournamentWindowVisible();
  if (!isEndEnable || tournamentWindow) {
    DisableInput(true);
  } else if (!IsInBattle() && !isGameOverPending_) {
    // A battle or a death took the screen during the display: it gives input back itself.
    EnableInput();
  }
  // Cleared only when a display runs to its end. Until then ShowAreaEvent treats the area as
  // resumed and draws no random event.
  IsInLoad = false;
  Save();
}

engine::Task DungeonController::FadeBackground(float target, float seconds) {
  if (imageBG == nullptr) co_return;
  // The flag is shared with the callback, because the fade may still call it after this coroutine
  // has been cancelled and its locals are gone.
  auto done = std::make_shared<bool>(false);
  ImageFader::Of(*imageBG).Fade(target, seconds, [done] { *done = true; }, intervalFadeTick);
  // Polled frame by frame, not awaited as a condition: the display counts as running on time until it
  // moves on, so nothing takes the screen for settled between the fade's end and the display's next step.
  while (!*done) co_await engine::NextFrame{};
}

// The same polling as in FadeBackground, for the town's full-screen fade. Without a town it
// returns at once, so sequences go on without the fade.
engine::Task DungeonController::FadeScreen(bool cover, float seconds) {
  if (townManager == nullptr) co_return;
  auto done = std::make_shared<bool>(false);
  townManager->FadeScreen(cover, seconds, [done] { *done = true; });
  while (!*done) co_await engine::NextFrame{};
}

void DungeonController::ShowAreaDescription(const DungeonArea& area) {
  if (const DungeonArea::AreaData* data = area.GetAreaData()) SetMessage(data->strDesc, true);
}

// Straight areas get a random event or the plain text; the other kinds act on the event stored in
// the area. Each path either writes a message or leaves the screen to a battle or an event.
void DungeonController::ShowAreaEvent(DungeonArea& area, bool isRaiseRandomEvent) {
  if (area.Area == Kind::Straight) {
    const std::string noEvent = dungeonData != nullptr ? dungeonData->DescNoEvent() : std::string();
    // A resumed straight area shows its plain text and draws nothing, so loading a game does not
    // roll another event. During a battle the message is left alone.
    if (IsInLoad) {
      if (!IsInBattle()) SetMessage(noEvent, true);
      return;
    }
    const auto& draw = DungeonLinks::Get().events.getRandomEvent;
    // None stands for no event, also when drawing is not allowed or there is no hook to draw with.
    const EventType type = isRaiseRandomEvent && draw ? draw() : EventType::None;
    if (type != EventType::None) {
      engine::Log::Info(TextFormat::Apply("イベント発生：{0}", {std::string(DungeonLinks::EventName(type))}));
      StartEvent(type);
      return;
    }
    SetMessage(townManager != nullptr ? townManager->ReplaceTiredMessage(noEvent) : noEvent, true);
    return;
  }

  // While a restored battle is flagged, or the player is marked as returned from death, the area's
  // event is neither started nor spent, and no description is written.
  const auto& restored = DungeonLinks::Get().battle.loadBattleFlag;
  if ((restored && restored()) || Player().currentTownPlace == PlaceDeadReturn) return;
  const bool dark = area.Area == Kind::DarkRoom;
  switch (area.Event) {
    case Ev::SecretRoute:
      SetMessage(Str::DM_DESC_SECRET_ROUTE, true);
      return;
    case Ev::Boss:
      // In the dark the boss is not even raised, as the test stops at the first condition; the
      // description is shown both then and when no battle starts.
      if (dark || !RaiseBattle(EnemyType::Boss, false)) ShowAreaDescription(area);
      return;
    case Ev::Rope:
      StartEvent(EventType::Rope);
      return;
    case Ev::BossEnd:
      // The warp is drawn neither in the dark nor on stairs, where a beaten boss leaves just the
      // description.
      if (!dark && area.Area != Kind::Down) ShowWarpAnimation();
      ShowAreaDescription(area);
      return;
    case Ev::Treasure:
      if (dark) {
        ShowAreaDescription(area);
      } else {
        StartEvent(EventType::TreasureRare);
      }
      return;
    case Ev::Monster:
      if (dark) {
        ShowAreaDescription(area);
        return;
      }
      // The room fights once: the event is spent (and saved) before the battle starts.
      area.Event = Ev::RoomEventEnd;
      SaveAreaChange();
      if (!RaiseBattle(EnemyType::Normal, true)) ShowAreaDescription(area);
      return;
    default:
      ShowAreaDescription(area);
      return;
  }
}

// Hides the panel everywhere but at a branch, so the hints of the last branch do not stay on
// screen.
void DungeonController::ShowBranchHint() {
  const bool isBranch = currentDungeonArea != nullptr && currentDungeonArea->Area == Kind::Branch;
  if (panelBranchHint != nullptr) panelBranchHint->SetActive(isBranch);
  if (!isBranch) return;
  SetBranchHint(imageBranchLeft, currentDungeonArea->LeftArea());
  SetBranchHint(imageBranchRight, currentDungeonArea->RightArea());
}

void DungeonController::SetBranchHint(engine::Node* image, const DungeonArea* way) {
  if (image == nullptr) return;
  const int id = way != nullptr ? way->Index : -1;
  // A way that leads nowhere is asked about as -1. The hint depends on whether the area has been
  // seen and on whether the player has just come from it.
  const auto hint = ExplorationRules::BranchHint(id, Manager().IsMappingArea(id), Manager().OldAreaIndex());
  image->SetActive(hint != ExplorationRules::Hint::None);
  if (!image->image) image->AddImage();
  image->image->sprite = hint == ExplorationRules::Hint::Hatena  ? spriteHatena
                         : hint == ExplorationRules::Hint::Check ? spriteCheck
                                                                 : std::string();
}

// Joins the table row of dungeon and floor with the name of the area's kind. An empty result means
// there is no picture to show, and SetBackgroundPicture then leaves the present one.
std::string DungeonController::GetBGImagePath(const DungeonArea& area) const {
  if (dungeonData == nullptr) return "";
  const auto* row = DungeonAreaTable::GetInstance().GetData(dungeonData->Id, area.Floor());
  const DungeonArea::AreaData* data = area.GetAreaData();
  if (row == nullptr || data == nullptr) return "";
  return ExplorationRules::AreaPicturePath(row->DataFileName, data->name).value_or("");
}

void DungeonController::SetBackgroundPicture(const DungeonArea& area) {
  if (imageBG == nullptr) return;
  const std::string path = GetBGImagePath(area);
  if (path.empty()) return;  // refused (logged): the old picture stays
  if (!engine::Resources::IsSafePath(path)) return;
  // A picture that is not there yet is reported once; the screen still names it.
  if (!reportedPictures_.contains(path) && !Lib::LoadSprite(path)) reportedPictures_.insert(path);
  if (!imageBG->image) imageBG->AddImage();
  imageBG->image->sprite = path;
}

void DungeonController::SetCurrentAreaSelection() {
  const DungeonArea::AreaData* data = currentDungeonArea != nullptr ? currentDungeonArea->GetAreaData() : nullptr;
  if (data == nullptr) {
    ClearSelection();
    return;
  }
  UpdateAreaSelection(data->cmdSet[0], data->cmdSet[1], data->cmdSet[2], data->cmdSet[3]);
}

// Spreads up to four commands over the buttons. The layout is chosen by the number of commands;
// when there is none for that number, the buttons stay as they are.
void DungeonController::UpdateAreaSelection(const DungeonArea::CmdSet& cmdSet1, const DungeonArea::CmdSet& cmdSet2,
                                            const DungeonArea::CmdSet& cmdSet3, const DungeonArea::CmdSet& cmdSet4) {
  Bind();
  const AreaButtonLayout::CmdSets sets{cmdSet1, cmdSet2, cmdSet3, cmdSet4};
  const auto plan = AreaButtonLayout::Plan(AreaButtonLayout::CountCommands(sets));
  if (!plan) return;
  for (std::size_t i = 0; i < 4; ++i) {
    const AreaButtonLayout::Button& b = (*plan)[i];
    engine::Node* button = GetButton(textButton[i]);
    if (button == nullptr) continue;
    button->SetActive(b.shown);
    // Keep leaves picture and width untouched. Otherwise the two change together, and the width
    // only if Bind could measure the buttons, since a width of 0 would make them vanish.
    if (b.sprite != AreaButtonLayout::Sprite::Keep && button->image) {
      const bool wide = b.sprite == AreaButtonLayout::Sprite::Wide;
      button->image->sprite = wide ? Const::Path::SelectWindow : Const::Path::ChoiceButtonL;
      if (halfButtonWidth_ > 0.0f) button->rect.size.x = wide ? wideButtonWidth_ : halfButtonWidth_;
    }
    if (textButton[i] != nullptr) textButton[i]->rect.position.x = b.captionX;
    // A negative slot marks a button without a command; the default CmdSet replaces whatever
    // caption the last area left there.
    FillButton(textButton[i], b.slot >= 0 ? sets[static_cast<std::size_t>(b.slot)] : DungeonArea::CmdSet{});
  }
}

void DungeonController::UpdateAreaSelection(int index, const DungeonArea::CmdSet& cmdSet) {
  Bind();
  // Counts from 1, unlike the click handlers: index 1 is textButton[0]. Only the caption changes
  // here; width and visibility stay.
  if (index < 1 || index > 4) return;
  FillButton(textButton[static_cast<std::size_t>(index - 1)], cmdSet);
}

// An empty caption also disables the button, and SetEnableSelectButton later relies on that empty
// text to keep unused buttons off.
void DungeonController::FillButton(engine::Node* text, const DungeonArea::CmdSet& cmdSet) {
  if (text == nullptr || !text->label) return;
  std::string caption;
  if (cmdSet.command != Cmd::NONE) {
    const Str id = cmdSet.strSelect == Str::RE_BUTTON_GANESHAYA_AD ? Str::RE_BUTTON_GANESHAYA_AD_SKIP : cmdSet.strSelect;
    caption = StringData::Get(id);
  }
  text->label->text = caption;
  Lib::SetButtonEnable(GetButton(text), !caption.empty());
}

void DungeonController::ClearSelection() {
  Bind();
  for (engine::Node* text : textButton) FillButton(text, {});
}

void DungeonController::SetEnableSelectButton(bool isEnable) {
  for (int i = 1; i <= 4; ++i) SetEnableSelectButton(i, isEnable);
}

// Enabling works only for buttons with a caption, so turning input back on does not wake the
// unused ones. Disabling applies whatever the caption.
void DungeonController::SetEnableSelectButton(int index, bool isEnable) {
  Bind();
  if (index < 1 || index > 4) return;
  engine::Node* text = textButton[static_cast<std::size_t>(index - 1)];
  const bool hasCaption = text != nullptr && text->label && !text->label->text.empty();
  Lib::SetButtonEnable(GetButton(text), isEnable && hasCaption);
}

// Climbs from the caption to the nearest node that carries a button, starting with the node
// itself. Null in gives null out, so callers may pass an unbound field.
engine::Node* DungeonController::GetButton(engine::Node* text) const {
  for (engine::Node* n = text; n != nullptr; n = n->Parent()) {
    if (n->button) return n;
  }
  return nullptr;
}

void DungeonController::DisableInput(bool isDisable) {
  if (townManager != nullptr) townManager->SetInputDisable(isDisable);
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(!isDisable);
  SetEnableSelectButton(!isDisable);
  // Enabling also releases the press lock. Disabling does not set it; that is done by
  // OnClickSelection alone.
  if (!isDisable) isLockButton = false;
}

// Without a writer in the scene the text goes straight into the label and isEffect has no
// influence.
void DungeonController::SetMessage(const std::string& text, bool isEffect) {
  Bind();
  TextMessageManager* writer = TextMessageManager::GetInstance();
  if (writer == nullptr) {
    if (textMessage != nullptr && textMessage->label) textMessage->label->text = text;
  } else if (isEffect) {
    writer->SetMessageWithEffect(text, textMessage);
  } else {
    writer->SetMessage(text, textMessage);
  }
}

void DungeonController::SetMessage(Str str, bool isEffect) { SetMessage(StringData::Get(str), isEffect); }

void DungeonController::PlaySE(SE se) { SoundManager::GetInstance().PlaySE(se); }

void DungeonController::UpdateDungeonName() {
  Bind();
  if (dungeonData == nullptr) return;
  // In a tournament the title belongs to UpdateDungeonNameInTournament, which knows the round, so
  // it is not overwritten here.
  if (!IsInTournament() && textDungeonName != nullptr && textDungeonName->label) {
    textDungeonName->label->text = ExplorationRules::DungeonName(*dungeonData, GetCurrentFloor());
  }
  const auto& battle = DungeonLinks::Get().battle;
  const bool showMeter = !IsInTournament() && !(battle.isInTutorial && battle.isInTutorial()) &&
                         !(battle.isInScenarioBattle && battle.isInScenarioBattle());
  if (textMeter != nullptr) {
    textMeter->SetActive(showMeter);
    // The distance grows by ten with each move from the floor's start, so an area four moves in
    // reads 40. The text is refreshed even while the meter is hidden.
    const int meter = currentDungeonArea != nullptr ? Manager().GetMeter(currentDungeonArea->Index) : 0;
    if (textMeter->label) textMeter->label->text = StringData::Format(Str::DUNGEON_METER_FMT, meter);
  }
  UpdateMarkerButton();
}

void DungeonController::UpdateDungeonNameInTournament(int round) {
  Bind();
  if (dungeonData == nullptr) return;
  const auto name = ExplorationRules::DungeonNameInTournament(*dungeonData, round);
  // A round without a name leaves both the title and the meter as they were.
  if (!name) return;
  if (textDungeonName != nullptr && textDungeonName->label) textDungeonName->label->text = *name;
  if (textMeter != nullptr && textMeter->label) textMeter->label->text.clear();
}

void DungeonController::UpdateMarkerButton() {
  if (imageMarker == nullptr || currentDungeonArea == nullptr) return;
  // The icon's enum value is the position in the picture list, so that list must keep the order of
  // MarkerType: Left is 4 and takes the fifth picture.
  const auto icon = static_cast<std::size_t>(Manager().GetMarkerIcon(currentDungeonArea->Index));
  if (!imageMarker->image) imageMarker->AddImage();
  if (icon < listImageMarkerIcon.size()) imageMarker->image->sprite = listImageMarkerIcon[icon];
}

void DungeonController::SetVisibleWindow(bool isVisible) {
  Bind();
  SetVisibleSelectWindow(isVisible);
  SetVisibleMessageWindow(isVisible);
  SetVisibleMarkerButton(isVisible);
  // A layout without the panel shows and hides the bare text node instead.
  if (panelDungeonName != nullptr) {
    panelDungeonName->SetActive(isVisible);
  } else if (textDungeonName != nullptr) {
    textDungeonName->SetActive(isVisible);
  }
  // The hint is only hidden here. Showing it is left to ShowBranchHint, which knows whether the
  // area is a branch.
  if (!isVisible && panelBranchHint != nullptr) panelBranchHint->SetActive(false);
}

void DungeonController::SetVisibleSelectWindow(bool isVisible) {
  if (selectWindow1 != nullptr) selectWindow1->SetActive(isVisible);
}

void DungeonController::SetVisibleMessageWindow(bool isVisible) {
  if (messageWindow1 != nullptr) messageWindow1->SetActive(isVisible);
}

void DungeonController::SetVisibleMarkerButton(bool isVisible) {
  if (buttonMarker != nullptr) buttonMarker->SetActive(isVisible);
}

void DungeonController::ShowWarpAnimation() {
  if (imageBG == nullptr) return;
  // Removes a warp that is already playing, so repeated displays do not stack several on the
  // background.
  RemoveWapAnimation();
  if (SpriteAnimation* anim = SpriteAnimation::Show(imageBG, WarpAnimation)) anim->SetPosY(0.0f);
}

void DungeonController::RemoveWapAnimation() {
  if (imageBG == nullptr) return;
  // The animation's object is named after the last part of its resource path.
  const std::string_view name = std::string_view(WarpAnimation).substr(std::string_view(WarpAnimation).rfind('/') + 1);
  // For a path such as "a/b/Warp" the name sought is "Warp"; without a slash, rfind gives npos,
  // adding 1 wraps to 0 and the whole path is used. Children already marked destroyed can still be
  // in the list and are passed over.
  for (const auto& child : imageBG->Children()) {
    if (child->IsDestroyed() || child->Name() != name) continue;
    if (auto* anim = child->GetBehaviour<SpriteAnimation>()) anim->RemoveAnimation();
  }
}

void DungeonController::OpenItemShopWindow(const std::string& itemIdList) {
  if (const auto& open = DungeonLinks::Get().windows.openItemShopWindow) open(itemIdList);
}

void DungeonController::OpenEquipShopWindow(const std::string& itemIdList) {
  if (const auto& open = DungeonLinks::Get().windows.openEquipShopWindow) open(itemIdList);
}

// The sequence is not kept in display_ or action_, so IsBusy does not count it, but stopping the
// dungeon's sequences ends it as well.
void DungeonController::WaitAction(float interval, std::function<void()> action) {
  StartSequence(WaitThen(interval, std::move(action)));
}

// Takes the action by value so that the coroutine owns it; a reference would be dead once the
// caller has returned during the wait.
engine::Task DungeonController::WaitThen(float interval, std::function<void()> action) {
  co_await engine::Wait{interval};
  if (action) action();
}

void DungeonController::StopDungeonSequences() {
  // Stopping may be asked for from inside a display, when its event sends the player to town. The
  // raised number then makes that display quit as soon as the event returns.
  ++displayRun_;
  StopSequences();
}

// Copies the position into the player's record and writes it. Without a dungeon or an area the
// values stored before are kept, not cleared.
void DungeonController::Save() {
  PlayerData& player = Player();
  player.isInDungeon = isInDungeon;
  if (dungeonData != nullptr) player.dungeonId = dungeonData->Id;
  if (currentDungeonArea != nullptr) player.dungeonAreaIndex = currentDungeonArea->Index;
  player.Save(true);
}

void DungeonController::SaveFloors() { Manager().Save(); }

void DungeonController::SaveAreaChange() {
  // Into the file, not only the store: a crash right after a room's fight or a rope must not bring it back.
  SaveFloors();
  Save();
}

// ---- accessors ----------------------------------------------------------------------------------

int DungeonController::GetCurrentFloor() const {
  // Floors count from 0, so without an area the answer is the same as on the first floor.
  return currentDungeonArea != nullptr ? currentDungeonArea->Floor() : 0;
}

int DungeonController::GetDungeonLevel() const { return dungeonData != nullptr ? dungeonData->Level : 1; }

const std::array<engine::Node*, 5>& DungeonController::GetListTextSelection() {
  Bind();
  // The array has five places and is filled from 1 to 4, matching the indices of
  // SetEnableSelectButton; place 0 is not set here.
  for (std::size_t i = 0; i < 4; ++i) listTextSelection_[i + 1] = textButton[i];
  return listTextSelection_;
}

const Entity_DungeonEvent::Param* DungeonController::GetEventRow() const {
  if (dungeonData == nullptr) return nullptr;
  return DungeonEvent::GetInstance().GetData(dungeonData->Id, GetCurrentFloor());
}

// Covers the area display and the rest or drink sequence. A wait started by WaitAction, such as
// the one before the game-over window, does not count.
bool DungeonController::IsBusy() const { return display_.IsRunning() || action_.IsRunning(); }
