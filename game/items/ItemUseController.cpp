/*
 * Turns a tap on a bag entry into a finished use. Use checks that no other use is running, that
 * the entry exists and that a battle allows the action; then ItemUse decides the outcome and its
 * kind picks the branch. Immediate items are finished within the call, while the random box, the
 * eye and the stone go on in coroutines or a dialog, with inUse_ set from start to end as the lock
 * against a second use. Spending goes through DropUsedItem on each path, but who saves afterwards
 * differs between battle and elsewhere, so that the effect and the spent item are written
 * together.
 */
#include "game/items/ItemUseController.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/CardManager.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/data/ItemData.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/ExplorationRules.h"
#include "game/items/ItemManager.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/PopupTextController.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UIManager.h"
#include "game/town/TownManager.h"

namespace {

using Kind = ItemUse::Kind;
using SE = SoundManager::SE;

void PlaySE(SE se) { SoundManager::GetInstance().PlaySE(se); }

// The battle controller while its battle runs, else null.
BattleEvent* Battle() {
  BattleEvent* battle = BattleEvent::GetInstance();
  return battle != nullptr && battle->IsInBattle() ? battle : nullptr;
}

// The dungeon controller while the player is inside, else null. The sequences ask again after a
// wait, because the dungeon may have been left while they were suspended.
DungeonController* Dungeon() {
  DungeonController* dungeon = DungeonController::GetInstance();
  return dungeon != nullptr && dungeon->IsInDungeon() ? dungeon : nullptr;
}

}  // namespace

// A missing or non-numeric field leaves the default pause from the header.
ItemUseController::ItemUseController(const nlohmann::json& params) {
  if (params.contains("intervalCloseWindowInBattle") && params["intervalCloseWindowInBattle"].is_number()) {
    intervalCloseWindowInBattle = params["intervalCloseWindowInBattle"].get<float>();
  }
}

ItemUseController* ItemUseController::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<ItemUseController>(kObjectName) : nullptr;
}

// Built afresh for each use. Battle and dungeon are asked independently, so both flags can be set
// at once; outside a running battle levelUpCard stays empty.
ItemUse::Situation ItemUseController::CurrentSituation() const {
  ItemUse::Situation situation;
  if (BattleEvent* battle = Battle()) {
    situation.isInBattle = true;
    situation.isValidateBinding = battle->IsValidateBinding();
    situation.isCanUseItemLastBossWeakening = battle->IsCanUseItemLastBossWeakening();
    // The card manager is looked up when the rules call this, not when the situation is built;
    // without one the answer is false.
    situation.levelUpCard = [](int levels) {
      CardManager* cards = CardManager::GetInstance();
      return cards != nullptr && cards->LevelUp(levels);
    };
  }
  if (const DungeonController* dungeon = Dungeon()) {
    situation.isInDungeon = true;
    situation.isInTournament =
        dungeon->DungeonData() != nullptr && ExplorationRules::IsTournamentDungeon(dungeon->DungeonData()->Id);
  }
  // The function is tested before the call, since calling an empty std::function throws; without a
  // window the flag is false.
  situation.isInOrganizeForItemFull = window.isInOrganizeForItemFull && window.isInOrganizeForItemFull();
  return situation;
}

// ItemUse::Use applies immediate effects at once, so whatever can stop the use has to be checked
// before it. The index is a place in the bag, not an item id: with three entries 0 to 2 pass,
// while 3 is logged and answered with nullopt.
std::optional<ItemUse::Kind> ItemUseController::Use(int index) {
  if (inUse_) {
    engine::Log::Info("ItemUseController.Use: a use is still running");
    return std::nullopt;
  }
  const auto& bag = ItemManager::GetInstance().ListItem();
  if (index < 0 || index >= static_cast<int>(bag.size())) {
    engine::Log::Error("ItemUseController.Use: no entry " + std::to_string(index) + " in the bag");
    return std::nullopt;
  }
  if (!CanActInBattle()) return std::nullopt;
  const int itemId = bag[static_cast<std::size_t>(index)];
  const Item* record = ItemData::GetInstance().GetItemData(itemId);
  if (record == nullptr) return std::nullopt;

  const ItemUse::Outcome outcome = ItemUse::Use(*record, CurrentSituation(), PlayerData::GetInstance());
  // Index, id, record and lines are copied, so a sequence that outlives this call owns what it
  // needs and does not depend on the bag staying as it is.
  InUse use{index, itemId, *record, outcome.msg1, outcome.msg2};
  switch (outcome.kind) {
    case Kind::Nothing:
      break;
    case Kind::Refused:
      ShowMessage(outcome.msg2, "");
      break;
    // The effect is already on the player here. What remains is to show it, spend the item, save,
    // and in battle end the turn, in that order.
    case Kind::Consumed:
      PlayOutcome(outcome);
      UseItemAfter(use);
      if (Battle() != nullptr) StartCloseWindowInBattle();
      break;
    case Kind::HandOver:
      HandOver(use, outcome.battleItem);
      break;
    case Kind::RandomBox:
      // The lock is set before the sequence starts because the sequence itself clears it. The
      // other way round, one that finished at once would leave the lock set for good.
      inUse_ = use;
      Cover(true);
      StartSequence(RandomBoxSequence(use));
      break;
    case Kind::WitchEye:
      // No cover yet: the question still has to be answered. AskWitchEye lays the cover after a
      // yes.
      inUse_ = use;
      AskWitchEye(use);
      break;
    case Kind::WarpStone:
      inUse_ = use;
      Cover(true);
      StartSequence(WarpStoneSequence(use));
      break;
  }
  return outcome.kind;
}

bool ItemUseController::CanActInBattle() {
  BattleEvent* battle = Battle();
  if (battle == nullptr) return true;
  if (!battle->CanEndTurn()) {
    engine::Log::Info("ItemUseController: not the player's turn");
    return false;
  }
  // The gauge blocks only when there is a session to ask and the battle does not skip the check.
  // Missing points are told to the player, while a wrong turn above is only logged.
  if (battle->Session() != nullptr && !battle->Session()->Gauge().IsCanUseItem() && !battle->IsSkipCheckActionGauge()) {
    battle->SetNotEnoughACGaugeMessage(Const::ActionGauge::UseItemGauge);
    return false;
  }
  return true;
}

void ItemUseController::EndActionInBattle() {
  if (Battle() != nullptr) StartCloseWindowInBattle();
}

// An open window gets the lines, and a running battle gets them as well. The dungeon's or the
// town's own line is used only when no window took them.
void ItemUseController::ShowMessage(const std::string& msg1, const std::string& msg2) {
  const bool inWindow = window.showMessage && (!window.isOpen || window.isOpen());
  if (inWindow) window.showMessage(msg1, msg2);
  const std::string text = msg2.empty() ? msg1 : msg1 + "\n" + msg2;
  // The battle's line keeps the result after the window has closed.
  if (BattleEvent* battle = Battle()) {
    battle->SetMessage(text, true);
  } else if (inWindow) {
    return;
  } else if (DungeonController* dungeon = Dungeon()) {
    dungeon->SetMessage(text, true);
  } else if (TownManager* town = TownManager::GetInstance()) {
    town->SetMessage(text, true);
  }
}

// The lines outlast the list refresh that UseItemAfter brings on, because that refresh resets the
// selection and the description but not the message line.
void ItemUseController::PlayOutcome(const ItemUse::Outcome& outcome) {
  if (outcome.se) PlaySE(*outcome.se);
  if (outcome.isLevelUpPopup) PopupTextController::Show(PopupTextController::Type::PlayerLVup);
  ShowMessage(outcome.msg1, outcome.msg2);
}

// Calls no save itself: each caller decides when the spent item reaches the file.
void ItemUseController::DropUsedItem(const InUse& use) {
  PlayerData::GetInstance().SetIsUseItem(true);
  ItemManager::GetInstance().DropItem(use.index, use.itemId);
  if (window.refreshList) window.refreshList();
}

void ItemUseController::UseItemAfter(const InUse& use) {
  DropUsedItem(use);
  PlayerData& player = PlayerData::GetInstance();
  player.ShowStatus();
  // The effect and the spent item reach the file together. In battle that flush is the battle's own
  // save, after the item's three points are taken (StartCloseWindowInBattle follows at once).
  player.Save(Battle() == nullptr);
}

// The battle's sequence takes over the turn, so StartCloseWindowInBattle is not called on this
// path. Charging the gauge, locking the input and closing the window are therefore done here,
// before the sequence starts.
void ItemUseController::HandOver(const InUse& use, ItemUse::BattleItem battleItem) {
  BattleEvent* battle = Battle();
  if (battle == nullptr) return;  // the rules hand over only in a running battle
  DropUsedItem(use);
  // Into the store only: the sequence's own save writes the spent item with its effect on the monsters,
  // so a crash before that keeps the item rather than spending it for nothing.
  PlayerData::GetInstance().Save(false);
  if (HeatGaugeManager* gauge = HeatGaugeManager::GetInstance()) gauge->AddGauge(Const::ActionGauge::UseItemGauge, false);
  battle->DisableInput(true);
  if (window.closeWindow) window.closeWindow();
  using B = ItemUse::BattleItem;
  switch (battleItem) {
    case B::Damage: battle->UseItemDamage(use.item, use.msg1); break;
    case B::Escape: battle->UseItemEscape(use.item, use.msg1); break;
    case B::Blinding: battle->UseItemBlinding(use.item, use.msg1); break;
    case B::BossWeakening: battle->UseItemLastBossWeakening(use.item, use.msg1); break;
    case B::None: break;
  }
}

// The gauge is charged before battle->Save, so the new points are there when the battle saves.
void ItemUseController::StartCloseWindowInBattle() {
  if (HeatGaugeManager* gauge = HeatGaugeManager::GetInstance()) gauge->AddGauge(Const::ActionGauge::UseItemGauge, false);
  if (BattleEvent* battle = Battle()) {
    // The player's turn is spent on the item: nothing else is played until the battle goes on.
    battle->DisableInput(true);
    battle->Save();
  }
  StartSequence(CloseWindowInBattleSequence());
}

engine::Task ItemUseController::CloseWindowInBattleSequence() {
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(false);
  co_await engine::Wait{intervalCloseWindowInBattle};
  if (window.closeWindow) window.closeWindow();
  // The battle may have ended during the pause. If it still runs, DoActionAfter carries it on; if
  // not, the bottom buttons switched off above are given back here.
  if (BattleEvent* battle = Battle()) {
    battle->DoActionAfter();
  } else if (UIManager* ui = UIManager::GetInstance()) {
    ui->EnableBottomButton(true);
  }
}

// Each Cover(true) needs its Cover(false): the timed sequences end with one on every branch, or
// the screen would stay without input.
void ItemUseController::Cover(bool isCover) {
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableInput(!isCover);
}

// ---- timed uses -----------------------------------------------------------------------------------

engine::Task ItemUseController::RandomBoxSequence(InUse use) {
  if (BattleEvent* battle = Battle()) battle->DisableInput(true);
  ShowMessage(use.msg1, use.msg2);
  co_await engine::Wait{intervalCloseWindowInBattle};
  // Rolls 0, 1 or 2 for the three fates. The roll comes after the pause, so the player's values
  // are untouched until then.
  const int roll = Lib::GetRandomValue(ItemUse::RandomBoxOutcomes);
  const ItemUse::Outcome outcome = ItemUse::OpenRandomBox(use.item, roll, PlayerData::GetInstance());
  PlayOutcome(outcome);
  UseItemAfter(use);
  // The use counts as over once the item is spent; the closing in battle is a sequence of its own
  // with its own pause.
  inUse_.reset();
  Cover(false);
  if (Battle() != nullptr) StartCloseWindowInBattle();
}

void ItemUseController::AskWitchEye(InUse use) {
  // The use is captured by copy because the answer comes after this method has returned. A no, or
  // a dungeon left while the question stood, frees the lock and keeps the eye.
  DialogYesNo::Show(0, nullptr, Str::USE_WITCH_EYE, [this, use](int, DialogYesNo::Result result) {
    if (result != DialogYesNo::Result::ButtonYes || Dungeon() == nullptr) {
      inUse_.reset();
      return;
    }
    Cover(true);
    StartSequence(WitchEyeSequence(use));
  });
}

engine::Task ItemUseController::WitchEyeSequence(InUse use) {
  if (DungeonController* dungeon = Dungeon()) dungeon->DisableInput(true);
  PlaySE(SE::Water);
  ShowMessage(use.msg1, use.msg2);
  co_await engine::Wait{intervalCloseWindowInBattle};
  DungeonController* dungeon = Dungeon();
  // The null test comes first, as the floor is read from the dungeon. The eye is spent only after
  // the marker has been set.
  if (dungeon != nullptr && DungeonAreaManager::GetInstance().SetMarkerFrontOfGoalArea(dungeon->GetCurrentFloor())) {
    PlaySE(SE::CardMatch);
    ShowMessage(use.msg1, StringData::Get(Str::USE_WITCH_EYE_END));
    dungeon->UpdateMarkerButton();
    UseItemAfter(use);
  } else {
    // A floor without its way down (or a dungeon left meanwhile) keeps the eye.
    ShowMessage(use.msg1, StringData::Get(Str::IWC_NO_EFFECT));
  }
  if (dungeon != nullptr) dungeon->EnableInput();
  inUse_.reset();
  Cover(false);
}

engine::Task ItemUseController::WarpStoneSequence(InUse use) {
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(false);
  // Asks for the battle controller directly, not through Battle(), so the flash plays whether or
  // not a battle is running.
  if (BattleEvent* battle = BattleEvent::GetInstance()) battle->PlayerDamageAnimationStart(colorWarpFlash);
  ShowMessage(use.msg1, use.msg2);
  SoundManager& sound = SoundManager::GetInstance();
  sound.PlaySE(SE::Warp);
  // The wait is as long as the warp sound, so the window closes and the footsteps start when it
  // has ended.
  co_await engine::Wait{sound.GetSELength(SE::Warp)};
  if (window.closeWindow) window.closeWindow();
  sound.PlaySE(SE::FootStep);
  if (DungeonController* dungeon = Dungeon()) {
    // The stone leaves the bag in the store only: the way home writes the player in town, twelve hours
    // on, and the bag in one flush, so no file holds the stone spent with the player still inside.
    DropUsedItem(use);
    PlayerData::GetInstance().ShowStatus();
    // Comes after the drop, since the bag must already be without the stone when the way home
    // writes it.
    dungeon->SwitchTown(true, {});
  } else {
    engine::Log::Error("ItemUseController: the dungeon was left before the warp; the stone is kept");
  }
  inUse_.reset();
  Cover(false);
}
