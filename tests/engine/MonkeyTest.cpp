/*
 * Lets the monkey press buttons at random on a small scene and checks what it visits, what it
 * records and when it gives up. The scene's behaviour shows and hides three buttons, so the set of
 * pressable buttons changes with each step. One test lets a timed fade pass; the other arms a trap
 * that leaves nothing to press and replays the recorded script to reach the same state.
 */
#include "engine/headless/Monkey.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/Behaviour.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using engine::Node;

// A screen of two buttons: "Next" goes to a second screen after a fade of 1 s (a timed sequence: no
// lock); "Trap" hides every button and waits on nothing (a soft lock).
class Screens : public engine::Behaviour {
 public:
  void Start() override {
    Node& canvas = GetNode();
    next = &Button(canvas, "ButtonNext", 0.3f);
    trap = &Button(canvas, "ButtonTrap", 0.6f);
    // Shares its place with Next, so the two must not be shown at once; it starts hidden.
    back = &Button(canvas, "ButtonBack", 0.3f);
    back->SetActive(false);
    next->button->onClick = [this] {
      next->SetActive(false);
      trap->SetActive(false);
      // From here until the fade ends no button is active, which the monkey must wait out rather
      // than report.
      StartSequence(Fade());
    };
    trap->button->onClick = [this] {
      if (trapArmed) {
        next->SetActive(false);
        trap->SetActive(false);
      }
    };
    back->button->onClick = [this] {
      back->SetActive(false);
      next->SetActive(true);
      trap->SetActive(true);
    };
  }
  engine::Task Fade() {
    co_await engine::Wait{1.0};
    // Ends the wait by giving the screen a button again, which leads back to the first pair.
    back->SetActive(true);
  }
  static Node& Button(Node& parent, const char* name, float y) {
    Node& n = parent.CreateChild(name);
    n.rect.anchorMin = n.rect.anchorMax = {0.5f, y};
    n.rect.size = {400, 100};
    n.AddButton();
    return n;
  }
  Node* next = nullptr;
  Node* trap = nullptr;
  Node* back = nullptr;
  // Static because the scene builder creates the behaviour, so a test has no instance to set it
  // on. The value survives from test to test, hence each sets it before running.
  static inline bool trapArmed = false;
};

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    scenes.Register("Screens", [](engine::Scene& scene) {
      Node& canvas = scene.Root().CreateChild("Canvas");
      canvas.rect = engine::RectTransform::Stretch();
      canvas.AddBehaviour<Screens>();
    });
    scenes.LoadNow("Screens");
  }
  void TearDown() override { engine::SceneManager::Get().ClearRegistry(); }
  // Declared before the runner, which is built from it.
  std::ostringstream out;
  engine::HeadlessRunner runner{out};
};

TEST_F(MonkeyTest, VisitsEveryScreenAndWaitsThroughTimedSequences) {
  Screens::trapArmed = false;
  std::ostringstream script;
  engine::Monkey monkey(runner, 5, script, "Screens", 100);
  ASSERT_TRUE(monkey.Run(300)) << monkey.Failure();
  const auto screens = monkey.Screens();
  ASSERT_EQ(screens.size(), 1u);
  // Each entry is the scene name followed by the buttons that can be pressed. The fade, with none,
  // adds no entry.
  EXPECT_EQ(screens.at("Screens"), (std::set<std::string>{"Screens ButtonNext ButtonTrap", "Screens ButtonBack"}));
  EXPECT_NE(script.str().find("tap Canvas/ButtonNext"), std::string::npos);
  EXPECT_NE(script.str().find("frames "), std::string::npos) << "the fade is waited out in whole frames";
}

// A soft lock is reported with the screen, and the script written so far replays to the same lock.
TEST_F(MonkeyTest, ASoftLockFailsTheRunAndItsScriptReplaysIt) {
  Screens::trapArmed = true;
  std::ostringstream script;
  engine::Monkey monkey(runner, 5, script, "Screens", 100);
  EXPECT_FALSE(monkey.Run(10000));
  EXPECT_NE(monkey.Failure().find("soft lock: nothing to press for 120 s on Screens"), std::string::npos)
      << monkey.Failure();
  EXPECT_LT(monkey.InputsDone(), 10000);

  // Starts over with a fresh scene, since the locked one has its buttons hidden. The trap stays
  // armed, or the replay would not lock.
  engine::SceneManager::Get().LoadNow("Screens");
  std::istringstream replay(script.str());
  runner.SetKeepGoing(true);
  EXPECT_EQ(runner.RunScript(replay, "monkey.play"), engine::HeadlessRunner::kOk) << out.str();
  EXPECT_FALSE(runner.TakesInput()) << "the replay ends on the locked screen";
  Screens::trapArmed = false;
}

}  // namespace
