/*
 * Carries one card from pick-up to drop. A drag starts only when the handler is enabled, unlocked
 * and its slot holds a card; each move then picks a target from the pointer and refreshes the
 * description. The drop looks for cards and monsters again but takes the player target from the
 * last move, and leads to the trap sequence, to BattleEvent or back to the slot. dragging_ ties
 * the three pointer calls together, and DestroyDraggingCard undoes the locks and colours a drag
 * has set.
 */
#include "game/battle/CardUseCheck.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/CardManager.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonController.h"

namespace {

using Wait = DungeonController::CardWait;

// An unset tutorial rule forbids nothing; calling an empty std::function would throw.
bool Rule(const std::function<bool()>& rule) { return rule && rule(); }

Wait CardWaitType() {
  const DungeonController* dungeon = DungeonController::GetInstance();
  return dungeon != nullptr ? dungeon->CardWaitType : Wait::None;
}

bool InBattle() {
  const BattleEvent* battle = BattleEvent::GetInstance();
  return battle != nullptr && battle->IsInBattle();
}

}  // namespace

CardManager* CardUseCheck::Manager() const { return CardManager::GetInstance(); }

// Canvas y grows downward, so it is flipped here: with the fallback centre at 962, a pointer at y
// 862 gives +100, above the row.
engine::Vec2 CardUseCheck::RowPosition(engine::Vec2 canvas) const {
  const CardManager* manager = Manager();
  const engine::Vec2 centre = manager != nullptr ? manager->RowCenter() : engine::Vec2{360.0f, 962.0f};
  return {canvas.x - centre.x, centre.y - canvas.y};
}

void CardUseCheck::OnBeginDrag(const engine::PointerEvent& event) {
  // Cleared before the checks, so a refused pick-up leaves dragging_ false and the OnDrag and
  // OnEndDrag calls that follow return at once.
  dragging_ = false;
  dragTarget = DragTarget::Neutral;
  isDropCard = false;
  CardManager* manager = Manager();
  if (!handlerEnabled || locked || manager == nullptr) {
    engine::Log::Info("locked:" + std::to_string(CardIndex));
    return;
  }
  const CardStatus* card = manager->GetCardStatus(CardIndex);
  engine::Node& node = GetNode();
  if (card == nullptr || card->IsEmpty() || !node.image) return;
  dragging_ = true;
  attackMonsterId = -1;
  phase = Phase::Stop;
  if (engine::Scene* scene = GetScene()) {
    engine::Node& image = scene->Root().CreateChild("Dragging Object");
    // Anchored to the root's corner with a centred pivot, so the pointer's canvas position can be
    // assigned to rect.position as it is.
    image.rect.anchorMin = image.rect.anchorMax = {0.0f, 0.0f};
    image.rect.pivot = {0.5f, 0.5f};
    image.rect.size = node.rect.size;
    engine::Image& picture = image.AddImage();
    picture.sprite = node.image->sprite;
    picture.color = node.image->color;
    picture.raycastTarget = false;
    dragImage_ = &image;
  }
  dragPosition_ = event.position;
  MoveDragImage(event.position);
  manager->SetCardColorInDrag(CardIndex, event.position);
  manager->HideSkill();
  Describe();
}

void CardUseCheck::OnDrag(const engine::PointerEvent& event) {
  if (!dragging_) return;
  dragPosition_ = event.position;
  UpdateTarget(event.position);
  MoveDragImage(event.position);
  if (GetNode().image) GetNode().image->color.a = 0.0f;  // the card travels as the drag image
  if (CardManager* manager = Manager()) manager->LockOtherCard(this, true);
  Describe();
}

// Works out the target from the card's height over the row, the dungeon's wait state and the
// monsters at the pointer. It starts from Neutral on each move, and a monster found at the end
// overrides a Player target set earlier.
void CardUseCheck::UpdateTarget(engine::Vec2 canvas) {
  CardManager* manager = Manager();
  BattleEvent* battle = BattleEvent::GetInstance();
  const auto& tutorial = BattleLinks::Get().tutorial;
  const bool inBattle = InBattle();
  const Wait wait = CardWaitType();
  const float height = manager != nullptr ? manager->GetCardHeight() : 192.0f;
  engine::Vec2 local = RowPosition(canvas);
  dragTarget = DragTarget::Neutral;
  if (local.y > 0 && Rule(tutorial.isDisableAttack)) local.y = 0;
  if (local.y < 0 && Rule(tutorial.isDisableGuard)) local.y = 0;
  if (local.y < 0) {
    if (!inBattle) {
      local.y = 0;
    } else if (local.y < -0.5f * height) {
      // Reached past half a card height below the row's centre: with a height of 192, more than 96
      // down.
      dragTarget = DragTarget::Player;
    }
  }
  const bool lifted = local.y > height * (manager != nullptr ? manager->cardAttackMoveRate : 0.3f);
  if (lifted && !inBattle && !Rule(tutorial.isDisableAttack)) {
    // OnEndDrag needs isDropCard to start the trap sequence; in other wait states a card lifted
    // outside battle stays Neutral and slides back.
    isDropCard = wait == Wait::RopeMagicWall || wait == Wait::RopeRockFall || wait == Wait::TreasureChestOpen;
    if (wait == Wait::RopeMagicWall) dragTarget = DragTarget::RopeMagicWall;
    if (wait == Wait::RopeRockFall) dragTarget = DragTarget::RopeRockFall;
    if (wait == Wait::TreasureChestOpen) dragTarget = DragTarget::TreasureBox;
    return;
  }
  isDropCard = false;
  if (wait == Wait::RopeMagicWall) dragTarget = DragTarget::RopeMagicWall;
  if (wait == Wait::RopeRockFall) dragTarget = DragTarget::RopeRockFall;
  if (wait == Wait::None || wait == Wait::Battle) {
    if (manager != nullptr) manager->SetCardColorInDrag(CardIndex, canvas);
    attackMonsterId = battle != nullptr && inBattle ? battle->NotifyDragCardPosition(CardIndex, canvas) : -1;
    if (attackMonsterId >= 0) dragTarget = DragTarget::Enemy;
  }
}

void CardUseCheck::MoveDragImage(engine::Vec2 canvas) {
  if (dragImage_ != nullptr) dragImage_->rect.position = canvas;
}

// In battle the text comes from BattleEvent. Outside it a Neutral target clears the line, a chest
// shows its chance cut to a whole number (47.9 shows 47), and a rope target leaves the line as it
// was.
void CardUseCheck::Describe() {
  CardManager* manager = Manager();
  const CardStatus* card = manager != nullptr ? manager->GetCardStatus(CardIndex) : nullptr;
  BattleEvent* battle = BattleEvent::GetInstance();
  if (card == nullptr) return;
  if (InBattle()) {
    if (battle != nullptr) battle->SetCardInfoMessage(*card, dragTarget, attackMonsterId);
    return;
  }
  DungeonController* dungeon = DungeonController::GetInstance();
  if (dungeon == nullptr) return;
  if (dragTarget == DragTarget::Neutral) {
    dungeon->SetMessage("", false);
  } else if (dragTarget == DragTarget::TreasureBox) {
    const float chance = card->GetOpenTreasureBoxPercent(dungeon->GetDungeonLevel(), PlayerData::GetInstance().PlayerDex());
    dungeon->SetMessage(StringData::Format(Str::CUC_FMT_TRAP_CLEAR_RATE, static_cast<int>(chance)), false);
  }
}

void CardUseCheck::OnEndDrag(const engine::PointerEvent& event) {
  if (!dragging_) return;
  dragging_ = false;
  CardManager* manager = Manager();
  if (manager != nullptr) manager->HideSkill();
  dragPosition_ = event.position;
  const Wait wait = CardWaitType();
  if (isDropCard && (wait == Wait::RopeMagicWall || wait == Wait::RopeRockFall || wait == Wait::TreasureChestOpen)) {
    StartSequence(TrapAvoid());
    return;
  }
  BattleEvent* battle = BattleEvent::GetInstance();
  if (battle != nullptr && InBattle() && (wait == Wait::None || wait == Wait::Battle)) {
    const int partner = manager != nullptr ? manager->GetOverlappedCard(CardIndex, event.position) : -1;
    const int monster = battle->NotifyDragCardPosition(CardIndex, event.position);
    battle->ResetMonsterColor();
    bool taken = false;
    // A merge partner wins over a monster at the same point, and if the battle refuses the merge
    // the card slides back rather than attacking.
    if (partner >= 0) {
      phase = Phase::Grow;
      taken = battle->OnDropMerge(*this, partner);
    } else if (monster >= 0) {
      phase = Phase::Attack;
      taken = battle->OnDropOnMonster(*this, monster);
    } else if (dragTarget == DragTarget::Player) {
      phase = Phase::Deffence;
      taken = battle->OnDropOnPlayer(*this);
    }
    if (taken) {
      // Once the battle has taken the card, only the drag image is removed here. The slot's
      // picture, the locks and the phase are restored by DestroyDraggingCard, which this path does
      // not call itself.
      if (dragImage_ != nullptr) {
        dragImage_->Destroy();
        dragImage_ = nullptr;
      }
      return;
    }
  }
  Back();
}

void CardUseCheck::Back() {
  phase = Phase::Back;
  StartSequence(SlideBack(dragPosition_));
}

// Halves the remaining distance on each step: from 200 away it goes to 100, 50, 25 and falls under
// 1 on the eighth step, after about 0.4 seconds. CardMoveSteps bounds longer ways.
engine::Task CardUseCheck::SlideBack(engine::Vec2 from) {
  const engine::Vec2 home = GetNode().WorldRect().Center();
  engine::Vec2 at = from;
  for (int i = 0; i < CardMoveSteps && dragImage_ != nullptr; ++i) {
    at = {at.x + (home.x - at.x) * 0.5f, at.y + (home.y - at.y) * 0.5f};
    MoveDragImage(at);
    co_await engine::Wait{CardMoveIntercalSec};
    if (std::abs(home.x - at.x) < 1.0f && std::abs(home.y - at.y) < 1.0f) break;
  }
  DestroyDraggingCard(true);
  if (BattleEvent* battle = BattleEvent::GetInstance(); battle != nullptr && InBattle()) battle->OnCardBack();
  CardManager* manager = Manager();
  if (manager != nullptr) {
    const auto mode = manager->ModeType();
    if (mode == CardManager::Mode::PhygicalOnly || mode == CardManager::Mode::MagicalOnly ||
        mode == CardManager::Mode::BattleWidhParalysis) {
      manager->InitMode(mode);
    }
  }
}

engine::Task CardUseCheck::TrapAvoid() {
  if (dragImage_ != nullptr) {
    dragImage_->Destroy();
    dragImage_ = nullptr;
  }
  CardManager* manager = Manager();
  // A copy held by the coroutine, so the address given to the dungeon stays valid through the
  // wait, whatever happens to the slot.
  const CardStatus card = manager != nullptr && manager->GetCardStatus(CardIndex) ? *manager->GetCardStatus(CardIndex)
                                                                                  : CardStatus{};
  if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->NotifyDragCard(&card);
  co_await engine::Wait{IntervalAvoidMsg};
  if (manager != nullptr) manager->ResetCard(CardIndex, CardStatus::Effect::Dummy);
  DestroyDraggingCard(false);
}

// Also works when the drag image is already gone, as after TrapAvoid. Passing true does not enable
// the row; it only leaves out the disabling at the end.
void CardUseCheck::DestroyDraggingCard(bool isEnable) {
  if (dragImage_ != nullptr) {
    dragImage_->Destroy();
    dragImage_ = nullptr;
  }
  CardManager* manager = Manager();
  if (GetNode().image) GetNode().image->color.a = 1.0f;
  phase = Phase::Stop;
  dragTarget = DragTarget::Neutral;
  if (manager == nullptr) return;
  manager->LockOtherCard(this, false);
  manager->SetCardColorRestore();
  if (!isEnable) manager->SetEnableCard(false);
}
