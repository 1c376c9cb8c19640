// Lifetimes at the edges: sequences that outlive or remove what they run on, nodes removed from inside
// handlers, presses and drags whose node goes away half-way.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/InputDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using engine::Node;
constexpr double kFrame = 1.0 / 60.0;

class Steps : public engine::Behaviour {
 public:
  explicit Steps(std::vector<int>* marks) : marks_(marks) {}
  engine::Task DestroyOwnNodeThenWait() {
    marks_->push_back(1);
    GetNode().Destroy();
    co_await engine::Wait{0.1};
    marks_->push_back(2);  // must never run: the owner is gone
  }
  engine::Task StopSelf() {
    marks_->push_back(1);
    StopSequences();
    co_await engine::NextFrame{};
    marks_->push_back(2);
  }
  engine::Task Inner() {
    co_await engine::Wait{0.5};
    marks_->push_back(3);
  }
  engine::Task Outer() {
    co_await Inner();
    marks_->push_back(4);
  }
  engine::Task LoadThenWait(const char* scene) {
    engine::SceneManager::Get().LoadScene(scene);
    co_await engine::Wait{0.1};
    marks_->push_back(5);
  }
  void OnDestroy() override {
    marks_->push_back(9);
    GetNode().Destroy();  // a second removal of the same node is a no-op
    if (other != nullptr) other->Destroy();
  }
  Node* other = nullptr;
  std::vector<int>* marks_;
};

struct SceneFixture {
  std::vector<int> marks;  // before the scene: its removal still reports to it
  engine::Scene scene{"Test"};
  Node& node = scene.Root().CreateChild("N");
  Steps* steps = node.AddBehaviour<Steps>(&marks);
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
};

TEST(LifetimeTest, SequencesEndWithTheirOwnerWhateverEndsIt) {
  {
    SceneFixture f;
    f.steps->StartSequence(f.steps->DestroyOwnNodeThenWait());
    f.Frames(30);
    EXPECT_EQ(f.marks, (std::vector<int>{1, 9}));
    EXPECT_EQ(f.scene.Root().FindChild("N"), nullptr);
    EXPECT_EQ(f.scene.Sequences().Count(), 0u);
  }
  {
    SceneFixture f;
    f.steps->StartSequence(f.steps->StopSelf());
    f.Frames(5);
    EXPECT_EQ(f.marks, (std::vector<int>{1}));
  }
  {
    // The owner goes while the inner task of a nested await is waiting: neither half resumes.
    SceneFixture f;
    f.steps->StartSequence(f.steps->Outer());
    f.Frames(10);
    f.node.Destroy();
    f.Frames(60);
    EXPECT_EQ(f.marks, (std::vector<int>{9}));
  }
  {
    // The scene itself goes with a sequence waiting.
    auto scene = std::make_unique<engine::Scene>("Gone");
    std::vector<int> marks;
    Steps* steps = scene->Root().CreateChild("N").AddBehaviour<Steps>(&marks);
    steps->StartSequence(steps->Outer());
    scene->Step(kFrame);
    scene.reset();
    EXPECT_EQ(marks, (std::vector<int>{9}));
  }
}

TEST(LifetimeTest, OnDestroyMayRemoveOtherNodesAndEachSeesOnDestroyOnce) {
  SceneFixture f;
  Node& sibling = f.scene.Root().CreateChild("Sibling");
  std::vector<int> siblingMarks;
  sibling.AddBehaviour<Steps>(&siblingMarks);
  Node& child = f.node.CreateChild("Child");
  std::vector<int> childMarks;
  child.AddBehaviour<Steps>(&childMarks);
  f.steps->other = &sibling;
  f.node.Destroy();
  child.Destroy();  // already going with its parent
  f.node.Destroy();
  f.Frames(2);
  EXPECT_EQ(f.marks, (std::vector<int>{9}));
  EXPECT_EQ(childMarks, (std::vector<int>{9}));
  EXPECT_EQ(siblingMarks, (std::vector<int>{9}));
  EXPECT_TRUE(f.scene.Root().Children().empty());
}

TEST(LifetimeTest, TheSceneRootRefusesRemovalAndItsBehavioursCarryOn) {
  SceneFixture f;
  f.steps->StartSequence(f.steps->Outer());
  LogCapture log;
  f.scene.Root().Destroy();
  f.Frames(60);
  EXPECT_TRUE(log.HasError("the scene root cannot be destroyed"));
  EXPECT_EQ(f.marks, (std::vector<int>{3, 4}));  // no OnDestroy, the sequence ran to its end
  EXPECT_TRUE(f.node.IsActiveInHierarchy());
}

TEST(LifetimeTest, SceneChangeAskedBySequenceHappensBetweenFramesAndCancelsIt) {
  auto& scenes = engine::SceneManager::Get();
  scenes.ClearRegistry();
  std::vector<int> marks;
  scenes.Register("A", [&marks](engine::Scene& scene) {
    Steps* s = scene.Root().CreateChild("N").AddBehaviour<Steps>(&marks);
    s->StartSequence(s->LoadThenWait("B"));
  });
  scenes.Register("B", [](engine::Scene& scene) { scene.Root().CreateChild("InB"); });
  scenes.LoadScene("A");
  for (int i = 0; i < 30; ++i) scenes.Step(kFrame);
  ASSERT_NE(scenes.Current(), nullptr);
  EXPECT_EQ(scenes.Current()->Name(), "B");
  EXPECT_EQ(marks, (std::vector<int>{9}));
  scenes.ClearRegistry();
}

class Clicks : public engine::Behaviour {
 public:
  bool HandlesClick() const override { return true; }
  bool HandlesDrag() const override { return drag; }
  void OnPointerClick(const engine::PointerEvent&) override {
    ++clicks;
    if (destroyOnClick) GetNode().Destroy();
  }
  void OnBeginDrag(const engine::PointerEvent&) override { ++drags; }
  void OnDrag(const engine::PointerEvent&) override {
    ++drags;
    if (destroyOnDrag) GetNode().Destroy();
  }
  void OnEndDrag(const engine::PointerEvent&) override { ++ends; }
  bool drag = false;
  bool destroyOnClick = false;
  bool destroyOnDrag = false;
  int clicks = 0, drags = 0, ends = 0;
};

class Drops : public engine::Behaviour {
 public:
  bool HandlesDrop() const override { return true; }
  void OnDrop(const engine::PointerEvent& e) override {
    ++drops;
    lastDragged = e.dragged != nullptr ? e.dragged->Name() : "none";
  }
  int drops = 0;
  std::string lastDragged;
};

Node& Box(Node& parent, const char* name) {
  Node& n = parent.CreateChild(name);
  n.rect.anchorMin = n.rect.anchorMax = {0.5f, 0.5f};
  n.rect.size = {200, 200};
  return n;
}

TEST(LifetimeTest, PressesAndDragsWhoseNodeGoesAwayDoNothingMore) {
  auto& input = engine::InputDispatcher::Get();
  const engine::Vec2 centre{360, 640};
  {
    // Destroyed by its own click handler, then pressed again before the frame ends.
    engine::Scene scene("S");
    Clicks* c = Box(scene.Root(), "B").AddBehaviour<Clicks>();
    c->destroyOnClick = true;
    input.PointerDown(scene, centre);
    input.PointerUp(scene, centre);
    input.PointerDown(scene, centre);
    input.PointerUp(scene, centre);
    EXPECT_EQ(c->clicks, 1);
    scene.Step(kFrame);
    EXPECT_EQ(scene.Root().FindChild("B"), nullptr);
  }
  {
    // Removed between press and release, and gone from memory before the release.
    engine::Scene scene("S");
    Node& box = Box(scene.Root(), "B");
    int clicks = 0;
    box.AddButton().onClick = [&clicks] { ++clicks; };
    input.PointerDown(scene, centre);
    box.Destroy();
    scene.Step(kFrame);
    input.PointerUp(scene, centre);
    EXPECT_EQ(clicks, 0);
  }
  {
    // A dragged node destroyed mid-drag gets no further drag calls and no end.
    engine::Scene scene("S");
    Clicks* c = Box(scene.Root(), "Card").AddBehaviour<Clicks>();
    c->drag = true;
    c->destroyOnDrag = true;
    input.PointerDown(scene, centre);
    input.PointerMove(scene, {centre.x + 30, centre.y});
    const int drags = c->drags;
    scene.Step(kFrame);  // the card is freed here
    input.PointerMove(scene, {centre.x + 60, centre.y});
    input.PointerUp(scene, {centre.x + 60, centre.y});
    EXPECT_EQ(drags, 2);
  }
  {
    // Released over a drop target with no move after the card went: the drop names no freed card.
    engine::Scene scene("S");
    Node& card = Box(scene.Root(), "Card");
    card.AddBehaviour<Clicks>()->drag = true;
    Node& slot = Box(scene.Root(), "Slot");
    slot.rect.anchorMin = slot.rect.anchorMax = {0.5f, 0.8f};
    Drops* drops = slot.AddBehaviour<Drops>();
    input.PointerDown(scene, centre);
    input.PointerMove(scene, {centre.x, centre.y + 100});
    card.Destroy();
    scene.Step(kFrame);
    input.PointerUp(scene, slot.WorldRect().Center());
    EXPECT_EQ(drops->drops, 1);
    EXPECT_EQ(drops->lastDragged, "none");
  }
  {
    // The pressed button is replaced by another node at the same address before the release: not a click
    // on the newcomer.
    engine::Scene scene("S");
    Node& box = Box(scene.Root(), "Old");
    int clicks = 0;
    box.AddButton().onClick = [&clicks] { ++clicks; };
    input.PointerDown(scene, centre);
    std::unique_ptr<Node> held = scene.Root().DetachChild(&box);
    Node* storage = held.get();
    storage->~Node();
    new (storage) Node("New");  // what the allocator may do with a freed node
    storage->rect = box.rect;
    storage->AddButton().onClick = [&clicks] { clicks += 10; };
    scene.Root().AddChild(std::move(held));
    input.PointerUp(scene, centre);
    EXPECT_EQ(clicks, 0);
  }
  input.Reset();
}

TEST(LifetimeTest, UntilPredicatesMayOwnWhatTheyCapture) {
  // The predicates hold a shared flag: each copy of it must be released exactly once, whether the wait
  // is over at once, waits for frames, or is cancelled while waiting.
  SceneFixture f;
  auto flag = std::make_shared<bool>(false);
  // Named: GCC 12 destroys the temporaries of a co_await expression twice, so a predicate that owns what
  // it captures goes into a named Until.
  auto waits = [](std::shared_ptr<bool> shared, int rounds) -> engine::Task {
    engine::Until atOnce{[shared] { return true; }};
    co_await atOnce;
    for (int i = 0; i < rounds; ++i) {
      engine::Until set{[shared] { return *shared; }};
      co_await set;
      *shared = false;
    }
  };
  f.steps->StartSequence(waits(flag, 3));
  for (int i = 0; i < 12; ++i) {
    *flag = i % 3 == 2;
    f.Frames(1);
  }
  EXPECT_EQ(f.scene.Sequences().Count(), 0u);
  EXPECT_EQ(flag.use_count(), 1);

  *flag = false;
  f.steps->StartSequence(waits(flag, 1));
  f.Frames(2);
  EXPECT_EQ(f.scene.Sequences().Count(), 1u);
  f.steps->StopSequences();
  EXPECT_EQ(flag.use_count(), 1);
}

TEST(LifetimeTest, AwaitPredicateThatRemovesItsOwnerIsSafe) {
  SceneFixture f;
  bool fired = false;
  Steps* steps = f.steps;
  auto waitFor = [&]() -> engine::Task {
    co_await engine::Until{[&] {
      if (!fired) return false;
      steps->StopSequences();  // a predicate with a side effect on the sequencer
      return true;
    }};
  };
  f.steps->StartSequence(waitFor());
  f.steps->StartSequence(f.steps->Outer());
  f.Frames(2);
  fired = true;
  f.Frames(2);
  EXPECT_EQ(f.scene.Sequences().Count(), 0u);
}

}  // namespace
