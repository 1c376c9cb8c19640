#include "LogCapture.h"
#include "PresentationFixture.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/PopupTextController.h"
#include "game/presentation/SceneFadeManager.h"

#include <algorithm>

namespace {

class SceneFadeTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    build = [](engine::Node& c) { engine::LayoutLoader::Instantiate("Prefabs/UI/SceneFadeManager", c); };
    Load();  // the first frame starts the scene's own fade-in
    fader = SceneFadeManager::GetInstance();
    ASSERT_NE(fader, nullptr);
  }
  void WaitStartFade() {
    StepUntil([this] { return !fader->IsFading(); });
  }
  SceneFadeManager* fader = nullptr;
};

TEST_F(SceneFadeTest, SceneStartsCoveredAndUncoversInFortyTwoTicks) {
  EXPECT_TRUE(fader->IsCoverShown());
  EXPECT_GT(fader->GetCoverAlpha(), 0.9f);
  const double end = StepUntil([this] { return !fader->IsCoverShown(); });
  EXPECT_NEAR(end - kFrame, 42 * 0.025, 2 * kFrame);  // counted from the first frame
}

struct FadeCase {
  bool fadeIn;
  float interval;
  double targetAt;  // when the cover first reaches its end value
  double doneAt;    // when the callback runs
};

TEST_F(SceneFadeTest, StepCountsAndDurations) {
  WaitStartFade();
  const FadeCase cases[] = {
      {true, 1.0f, 39 * 0.025, 42 * 0.025},   // 41 steps, 0 reached at the 40th, one more tick
      {false, 1.0f, 39 * 0.025, 41 * 0.025},  // full cover after 40 steps, one more tick
      {true, 0.5f, 19 * 0.025, 22 * 0.025},
      {false, 0.5f, 19 * 0.025, 21 * 0.025},
      {true, 0.1f, 3 * 0.025, 6 * 0.025},
      {false, 0.1f, 3 * 0.025, 5 * 0.025},
      {true, 0.0f, 0.0, 1 * 0.025},  // no length: straight to the end
      {false, 0.0f, 0.0, 1 * 0.025},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE((c.fadeIn ? "FadeIn " : "FadeOut ") + std::to_string(c.interval));
    const double start = Now();
    bool called = false;
    double reached = -1.0;
    const float end = c.fadeIn ? 0.0f : 1.0f;
    if (c.fadeIn) {
      fader->FadeIn(c.interval, [&] { called = true; });
    } else {
      fader->FadeOut(c.interval, [&] { called = true; });
    }
    const double done = StepUntil([&] {
      if (reached < 0 && fader->GetCoverAlpha() == end) reached = Now();
      return called;
    });
    // The fade starts inside a frame; its ticks count from that frame's time.
    EXPECT_NEAR(reached - start, c.targetAt, 2 * kFrame);
    EXPECT_NEAR(done - start, c.doneAt, 2 * kFrame);
    EXPECT_EQ(fader->IsCoverShown(), !c.fadeIn) << "a fade-out leaves the cover up, a fade-in hides it";
  }
}

// A layout's fade that no step count can hold is refused with a log and the default kept.
TEST_F(SceneFadeTest, LayoutFadesOutOfRangeAreRefused) {
  const struct {
    nlohmann::json params;
    const char* logged;
  } cases[] = {
      {{{"fadeIn", 1e30}}, "SceneFadeManager.fadeIn: out of range (0 to 60)"},
      {{{"fadeOut", -2}}, "SceneFadeManager.fadeOut: out of range (0 to 60)"},
      {{{"fadeOut", "slow"}}, "SceneFadeManager.fadeOut: must be a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.dump());
    LogCapture log;
    const SceneFadeManager made(c.params);
    EXPECT_TRUE(log.HasError(c.logged)) << (log.errors.empty() ? "no error logged" : log.errors.front());
    EXPECT_EQ(made.intervalFadeIn, 1.0f);
    EXPECT_EQ(made.intervalFadeOut, 1.0f);
  }
}

// Windows opened while the scene is covered stay under the cover: a press during the opening fade-in
// does not light up a dialog over a black screen.
TEST_F(SceneFadeTest, DialogsAndPopupsOpenedDuringAFadeDrawUnderTheCover) {
  ASSERT_TRUE(fader->IsCoverShown());
  DialogOk::Show(1, nullptr, "Saved.", [](int, DialogOk::Result) {});
  PopupTextController::Show("Images/Other/PlayerLVup");
  std::vector<engine::Node*> order;
  SceneNow().Root().CollectDrawOrder(order);
  auto at = [&](const char* name) {
    return std::find(order.begin(), order.end(), canvas->Find(name)) - order.begin();
  };
  ASSERT_LT(at("DialogOk"), static_cast<long>(order.size()));
  EXPECT_GT(at("ImageFade"), at("DialogOk"));
  EXPECT_GT(at("ImageFade"), at("PopupText"));
}

TEST_F(SceneFadeTest, FadeOutRisesInEqualStepsAndSkipJumpsToTheEnd) {
  WaitStartFade();
  fader->FadeOut(1.0f);
  Step(0.025 * 10 - kFrame / 2);
  EXPECT_FLOAT_EQ(fader->GetCoverAlpha(), 10 / 40.0f);  // the 10th step is up, the 11th not yet
  bool called = false;
  fader->FadeIn(1.0f, [&] { called = true; });
  fader->Skip();
  const double start = Now();
  const double done = StepUntil([&] { return called; });
  EXPECT_LE(done - start, 2 * 0.025 + 2 * kFrame);
  EXPECT_FALSE(fader->IsCoverShown());
}

TEST_F(SceneFadeTest, AFadeOutDuringTheOpeningFadeInTakesTheCoverOver) {
  // The scene's own fade-in runs until 1.05 s; a fade-out asked for at 0.25 s.
  Step(0.25);
  bool outDone = false;
  fader->FadeOut(0.5f, [&] { outDone = true; });
  float last = fader->GetCoverAlpha();
  bool fell = false;
  StepUntil([&] {
    fell = fell || fader->GetCoverAlpha() < last || !fader->IsCoverShown();
    last = fader->GetCoverAlpha();
    return outDone;
  });
  EXPECT_FALSE(fell) << "the older fade-in no longer draws";
  Step(1.0);  // past the end of the opening fade-in
  EXPECT_TRUE(fader->IsCoverShown());
  EXPECT_FLOAT_EQ(fader->GetCoverAlpha(), 1.0f);

  // An older fade still calls back at its own end.
  bool inDone = false;
  fader->FadeIn(1.0f, [&] { inDone = true; });
  fader->FadeOut(0.1f);
  const double start = Now();
  const double done = StepUntil([&] { return inDone; });
  EXPECT_NEAR(done - start, 42 * 0.025, 2 * kFrame);
  EXPECT_TRUE(fader->IsCoverShown()) << "the newer fade-out left the cover up";
}

// A fade-out asked for while another runs never uncovers the screen: the cover only rises, and the first
// fade-out still ends fully covered, where its scene change happens.
TEST_F(SceneFadeTest, ASecondFadeOutKeepsTheCoverOfTheRunningOne) {
  WaitStartFade();
  float atFirstEnd = -1.0f;
  fader->FadeOut(1.0f, [&] { atFirstEnd = fader->GetCoverAlpha(); });
  Step(0.5);
  bool secondDone = false;
  float last = fader->GetCoverAlpha();
  ASSERT_GT(last, 0.3f);
  fader->FadeOut(1.0f, [&] { secondDone = true; });
  bool fell = false;
  StepUntil([&] {
    fell = fell || fader->GetCoverAlpha() < last || !fader->IsCoverShown();
    last = fader->GetCoverAlpha();
    return secondDone;
  });
  EXPECT_FALSE(fell) << "the second fade-out started the cover again from clear";
  EXPECT_FLOAT_EQ(atFirstEnd, 1.0f) << "the first fade-out ended half covered";
}

TEST_F(SceneFadeTest, MoveSceneFadesOutThenLoads) {
  WaitStartFade();
  bool built = false;
  engine::SceneManager::Get().Register("Next", [&](engine::Scene&) { built = true; });
  fader->MoveScene("Next");
  Step(1.0);
  EXPECT_FALSE(built);
  Step(0.05);
  EXPECT_TRUE(built);
}

TEST_F(SceneFadeTest, FadeGoesWithItsSceneAndNeverCallsBack) {
  bool called = false;
  fader->FadeOut(1.0f, [&] { called = true; });
  engine::SceneManager::Get().Register("Empty", [](engine::Scene&) {});
  engine::SceneManager::Get().LoadScene("Empty");
  Step(2.0);
  EXPECT_FALSE(called);
  EXPECT_EQ(SceneFadeManager::GetInstance(), nullptr);
}

}  // namespace
