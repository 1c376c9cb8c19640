/*
 * Checks how coroutine sequences follow a scene's game time, and how scenes and the scene manager
 * treat behaviours and loading. A behaviour starts a task as a sequence; each Step call then moves
 * the time on by the seconds it is given and resumes what is due. No real clock takes part, so the
 * tests can count frames exactly and read the outcome from lists or strings that the sequences and
 * behaviours write to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes its marks into a list owned by the test, which has to outlive the sequences that are
// still being stepped.
class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::vector<double>* times) : times_(times) {}
  engine::Task WaitThenMark(double seconds) {
    co_await engine::Wait{seconds};
    times_->push_back(GetScene()->Time());
  }
  engine::Task Steps(int count, double step) {
    for (int i = 0; i < count; ++i) co_await engine::Wait{step};
    times_->push_back(GetScene()->Time());
  }
  engine::Task Child() {
    co_await engine::Wait{0.1};
    times_->push_back(1.0);
  }
  // The marks 1, 2 and 3 are labels for the order, not times: the child's end, the parent's return
  // from it, and one frame later.
  engine::Task Parent() {
    co_await Child();
    times_->push_back(2.0);
    co_await engine::NextFrame{};
    times_->push_back(3.0);
  }
  std::vector<double>* times_;
};

// recorder must come last, as its initialiser uses scene and times. It points into the scene and
// dangles once its node is destroyed.
struct Fixture {
  engine::Scene scene{"Test"};
  std::vector<double> times;
  Recorder* recorder = scene.Root().CreateChild("R").AddBehaviour<Recorder>(&times);
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
};

TEST(SequenceTest, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
  Fixture f;
  f.recorder->StartSequence(f.recorder->WaitThenMark(0.5));
  f.Frames(29);
  EXPECT_TRUE(f.times.empty());
  f.Frames(1);  // frame 30 = 0.5 s
  ASSERT_EQ(f.times.size(), 1u);
  EXPECT_NEAR(f.times[0], 0.5, 1e-9);

  // 0.51 s is not a frame boundary: the first frame after it is frame 31 (0.5167 s).
  f.times.clear();
  engine::Scene scene("Other");
  std::vector<double> times;
  auto* r = scene.Root().CreateChild("R").AddBehaviour<Recorder>(&times);
  r->StartSequence(r->WaitThenMark(0.51));
  for (int i = 0; i < 31; ++i) scene.Step(kFrame);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 31 * kFrame, 1e-9);
}

TEST(SequenceTest, ChainedWaitsKeepTheirTotalWhateverTheFrameRate) {
  // 42 waits of 0.025 s end at 1.05 s of game time, not at 42 frames.
  for (double frame : {1.0 / 60.0, 1.0 / 30.0, 0.1}) {
    engine::Scene scene("Test");
    std::vector<double> times;
    auto* r = scene.Root().CreateChild("R").AddBehaviour<Recorder>(&times);
    r->StartSequence(r->Steps(42, 0.025));
    int frames = 0;
    while (times.empty() && frames < 1000) {
      scene.Step(frame);
      ++frames;
    }
    ASSERT_EQ(times.size(), 1u);
    // If each wait began anew at the frame that ended the last one, frames of 0.1 s would need 42
    // of them, 4.2 s. Carrying the remainder over ends it on frame 11, at 1.1 s.
    EXPECT_GE(times[0] + 1e-9, 1.05) << frame;
    EXPECT_LT(times[0], 1.05 + frame) << frame;
  }
}

TEST(SequenceTest, AwaitingAnotherTaskResumesTheAwaiterWhenItEnds) {
  Fixture f;
  auto handle = f.recorder->StartSequence(f.recorder->Parent());
  EXPECT_TRUE(handle.IsRunning());
  f.Frames(6);  // 0.1 s
  EXPECT_EQ(f.times, (std::vector<double>{1.0, 2.0}));
  f.Frames(1);
  EXPECT_EQ(f.times, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST(SequenceTest, DestroyingTheOwnerCancelsItsSequences) {
  Fixture f;
  engine::Node& node = f.recorder->GetNode();
  f.recorder->StartSequence(f.recorder->Parent());
  f.recorder->StartSequence(f.recorder->WaitThenMark(0.05));
  EXPECT_EQ(f.scene.Sequences().Count(), 2u);
  // After one frame, 0.0167 s, both sequences are still waiting, so the later silence comes from
  // the cancelling.
  f.Frames(1);
  node.Destroy();  // removed at the end of the next frame
  f.Frames(1);
  EXPECT_EQ(f.scene.Sequences().Count(), 0u);
  EXPECT_EQ(f.scene.Find("R"), nullptr);
  f.Frames(60);
  EXPECT_TRUE(f.times.empty());
}

TEST(SequenceTest, OnlyOneShotsWaitingOnTimeCountAsBusy) {
  engine::Scene scene("Test");
  bool flag = false;
  int resumed = 0;
  auto* b = scene.Root().CreateChild("B").AddBehaviour<engine::Behaviour>();
  // A coroutine lambda reads its captures from the closure object, so wait must be a named
  // variable that lives as long as its sequence is resumed.
  auto wait = [&]() -> engine::Task {
    co_await engine::Until{[&] { return flag; }};
    ++resumed;
    co_await engine::Wait{0.1};
  };
  auto forever = [&]() -> engine::Task {
    // Wait{0} still gives way to the next frame, otherwise this loop would never return to Step.
    for (;;) co_await engine::Wait{0};
  };
  b->StartSequence(forever(), engine::Sequencer::Kind::Loop);
  EXPECT_FALSE(scene.Sequences().HasTimedOneShot());
  b->StartSequence(wait());
  scene.Step(kFrame);
  // Waiting on a condition (the player's answer) leaves the screen settled.
  EXPECT_FALSE(scene.Sequences().HasTimedOneShot());
  EXPECT_EQ(resumed, 0);
  flag = true;
  scene.Step(kFrame);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(scene.Sequences().HasTimedOneShot());  // now on its 0.1 s wait
  for (int i = 0; i < 6; ++i) scene.Step(kFrame);
  EXPECT_FALSE(scene.Sequences().HasTimedOneShot());
  EXPECT_EQ(scene.Sequences().Count(), 1u);  // the loop goes on
}

TEST(SequenceTest, DetachingANodeCancelsTheSequencesBelowIt) {
  Fixture f;
  engine::Node& child = f.recorder->GetNode().CreateChild("Child");
  auto* inner = child.AddBehaviour<Recorder>(&f.times);
  inner->StartSequence(inner->WaitThenMark(0.05));
  f.recorder->StartSequence(f.recorder->WaitThenMark(0.05));
  auto detached = f.scene.Root().DetachChild(&f.recorder->GetNode());
  ASSERT_NE(detached, nullptr);
  // The node is still alive here: detaching alone has cancelled its own sequence and the child's.
  EXPECT_EQ(f.scene.Sequences().Count(), 0u);
  detached.reset();
  f.Frames(10);
  EXPECT_TRUE(f.times.empty());
}

class Lifecycle : public engine::Behaviour {
 public:
  explicit Lifecycle(std::string* log) : log_(log) {}
  void Start() override { *log_ += "start "; }
  void Update(float) override { *log_ += "update "; }
  void OnDestroy() override { *log_ += "destroy "; }
  std::string* log_;
};

TEST(SceneTest, BehavioursStartOnceUpdateWhileActiveAndSeeDestroy) {
  // Declared outside the block because the scene's end writes the last word into it.
  std::string log;
  {
    engine::Scene scene("Test");
    engine::Node& node = scene.Root().CreateChild("N");
    node.AddBehaviour<Lifecycle>(&log);
    scene.Step(kFrame);
    node.SetActive(false);
    scene.Step(kFrame);
    node.SetActive(true);
    scene.Step(kFrame);
  }
  // The inactive step adds nothing, and becoming active again brings an update but no second
  // start.
  EXPECT_EQ(log, "start update update destroy ");
}

TEST(SceneManagerTest, LoadsRegisteredScenesAndRefusesUnknownNames) {
  auto& manager = engine::SceneManager::Get();
  manager.ClearRegistry();
  int built = 0;
  manager.Register("A", [&](engine::Scene& s) {
    ++built;
    s.Root().CreateChild("FromA");
  });
  EXPECT_TRUE(manager.LoadScene("A"));
  manager.Step(kFrame);
  ASSERT_NE(manager.Current(), nullptr);
  EXPECT_NE(manager.Current()->Find("FromA"), nullptr);
  EXPECT_FALSE(manager.LoadScene("Nowhere"));
  manager.Step(kFrame);
  EXPECT_EQ(manager.Current()->Name(), "A");
  EXPECT_EQ(built, 1);
  // The builder refers to the local built, so it must not stay registered after the test.
  manager.ClearRegistry();
}

}  // namespace
