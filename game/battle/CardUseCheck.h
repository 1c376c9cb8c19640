#pragma once
#include "engine/Behaviour.h"
#include "engine/Geometry.h"
#include "engine/Task.h"
#include "game/battle/CardStatus.h"

namespace engine {
class Node;
}
class CardManager;

// The drag handler of one card of the row. Dragged up onto a monster the card is played on it, down below
// the row onto the player, onto another card it merges, and outside battle lifted onto a trap or a locked
// chest. While the card is dragged the other cards are locked and the message line describes what the
// card would do where it points. Dropped nowhere useful, it slides back.
class CardUseCheck : public engine::Behaviour {
 public:
  enum class DragTarget { Neutral = 0, Enemy = 1, Player = 2, TreasureBox = 3, RopeMagicWall = 4, RopeRockFall = 5 };
  enum class Phase { Stop = 0, Attack = 1, Grow = 2, Deffence = 3, Back = 4 };

  static constexpr float CardMoveIntercalSec = 0.05f;
  static constexpr int CardMoveSteps = 10;
  static constexpr float IntervalAvoidMsg = 1.5f;

  explicit CardUseCheck(int index) : CardIndex(index) {}

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;

  // The handler is on (the card may be picked up) and not locked by another card's drag.
  void SetHandlerEnabled(bool isEnabled) { handlerEnabled = isEnabled; }
  void SetLocked(bool isLocked) { locked = isLocked; }
  bool IsHandlerEnabled() const { return handlerEnabled; }
  bool IsDragging() const { return dragging_; }

  // The card slides back to its slot (a drop nowhere useful, or one that could not be paid).
  void Back();
  // The end of a drag: the drag image goes, the card is shown in its slot again, the other cards are
  // unlocked and input comes back; without isEnable the whole row stays off.
  void DestroyDraggingCard(bool isEnable);

  int CardIndex = 0;
  Phase phase = Phase::Stop;
  DragTarget dragTarget = DragTarget::Neutral;
  bool isDropCard = false;
  int attackMonsterId = -1;
  bool handlerEnabled = false;
  bool locked = false;

 private:
  CardManager* Manager() const;
  engine::Vec2 RowPosition(engine::Vec2 canvas) const;  // relative to the row's centre, up positive
  void MoveDragImage(engine::Vec2 canvas);
  void UpdateTarget(engine::Vec2 canvas);
  void Describe();
  engine::Task SlideBack(engine::Vec2 from);
  engine::Task TrapAvoid();
  engine::Node* dragImage_ = nullptr;
  engine::Vec2 dragPosition_{};
  bool dragging_ = false;
};
