#include <gtest/gtest.h>

#include "engine/InputDispatcher.h"
#include "engine/Scene.h"

namespace {

using engine::Node;
using engine::Vec2;

Node& AddButton(Node& parent, const std::string& name, engine::Rect r, int& clicks) {
  Node& n = parent.CreateChild(name);
  n.rect.anchorMin = n.rect.anchorMax = {0, 0};
  n.rect.pivot = {0, 0};
  n.rect.position = {r.x, r.y};
  n.rect.size = {r.w, r.h};
  n.AddButton().onClick = [&clicks] { ++clicks; };
  return n;
}

void Click(engine::Scene& scene, Vec2 p) {
  engine::InputDispatcher::Get().PointerDown(scene, p);
  engine::InputDispatcher::Get().PointerUp(scene, p);
}

TEST(InputTest, FrontMostTakesThePressBlockersSwallowAndDisabledButtonsDoNothing) {
  engine::Scene scene("Test");
  int back = 0, front = 0, disabled = 0;
  Node& canvas = scene.Root().CreateChild("Canvas");
  canvas.rect = engine::RectTransform::Stretch();
  AddButton(canvas, "Back", {0, 0, 400, 400}, back);
  AddButton(canvas, "Front", {200, 200, 400, 400}, front);
  Node& off = AddButton(canvas, "Off", {0, 800, 200, 200}, disabled);
  off.button->interactable = false;

  Click(scene, {100, 100});  // only Back there
  Click(scene, {300, 300});  // both: Front is drawn later, so in front
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);

  Click(scene, {100, 900});
  EXPECT_EQ(disabled, 0);
  EXPECT_EQ(engine::InputDispatcher::PressHandler(engine::InputDispatcher::HitTest(scene, {100, 900})), &off);

  // A canvas group that turns interaction off disables the buttons below it.
  canvas.AddGroup().interactable = false;
  Click(scene, {100, 100});
  EXPECT_EQ(back, 1);
  canvas.group.reset();

  // A full-screen blocker swallows every press; released over another button, a press is no click.
  Node& blocker = canvas.CreateChild("Blocker");
  blocker.rect = engine::RectTransform::Stretch();
  blocker.AddGroup().blocksInput = true;
  Click(scene, {100, 100});
  EXPECT_EQ(back, 1);
  EXPECT_EQ(engine::InputDispatcher::HitTest(scene, {100, 100}), &blocker);
  blocker.SetActive(false);
  engine::InputDispatcher::Get().PointerDown(scene, {100, 100});
  engine::InputDispatcher::Get().PointerUp(scene, {300, 300});
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);
}

class Card : public engine::Behaviour {
 public:
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const engine::PointerEvent&) override { log += "begin "; }
  void OnDrag(const engine::PointerEvent&) override { ++moves; }
  void OnEndDrag(const engine::PointerEvent&) override { log += "end "; }
  std::string log;
  int moves = 0;
};

class DropZone : public engine::Behaviour {
 public:
  bool HandlesDrop() const override { return true; }
  void OnDrop(const engine::PointerEvent& e) override {
    dropped = e.dragged;
    local = GetNode().ScreenToLocal(e.position);
  }
  Node* dropped = nullptr;
  Vec2 local;
};

TEST(InputTest, DragBeginsPastTheThresholdAndDropsOnTheTargetUnderTheCard) {
  engine::Scene scene("Test");
  Node& canvas = scene.Root().CreateChild("Canvas");
  canvas.rect = engine::RectTransform::Stretch();
  Node& zoneNode = canvas.CreateChild("Monster");
  zoneNode.rect.anchorMin = zoneNode.rect.anchorMax = {0.5f, 0.25f};
  zoneNode.rect.size = {300, 300};
  auto* zone = zoneNode.AddBehaviour<DropZone>();
  Node& cardNode = canvas.CreateChild("Card");  // drawn last: on top of the zone while it is dragged
  cardNode.rect.anchorMin = cardNode.rect.anchorMax = {0.5f, 0.9f};
  cardNode.rect.size = {120, 160};
  auto* card = cardNode.AddBehaviour<Card>();

  auto& input = engine::InputDispatcher::Get();
  const Vec2 start = cardNode.WorldRect().Center();
  input.PointerDown(scene, start);
  input.PointerMove(scene, {start.x + 3, start.y});  // under the threshold: still a press
  EXPECT_EQ(card->log, "");
  // The card follows the pointer, so it lies over the zone when released there.
  input.PointerMove(scene, {360, 420});
  cardNode.rect.anchorMin = cardNode.rect.anchorMax = {0.5f, 0.25f};
  cardNode.rect.position = {10, 100};
  input.PointerMove(scene, {370, 420});
  input.PointerUp(scene, {370, 420});

  EXPECT_EQ(card->log, "begin end ");
  EXPECT_EQ(card->moves, 2);
  EXPECT_EQ(zone->dropped, &cardNode);
  EXPECT_FLOAT_EQ(zone->local.x, 10.0f);  // panel coordinates: from the zone's pivot
  EXPECT_FLOAT_EQ(zone->local.y, 100.0f);

  // Released outside any target: the drag ends with no drop.
  zone->dropped = nullptr;
  const Vec2 again = cardNode.WorldRect().Center();
  input.PointerDown(scene, again);
  input.PointerMove(scene, {10, 1200});
  input.PointerUp(scene, {10, 1200});
  EXPECT_EQ(zone->dropped, nullptr);
  EXPECT_EQ(card->log, "begin end begin end ");
}

}  // namespace
