#include "game/presentation/ImageFader.h"

#include "PresentationFixture.h"

namespace {

class ImageFaderTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    build = [this](engine::Node& c) {
      picture = &c.CreateChild("Picture");
      picture->AddImage();
    };
    Load();
  }
  engine::Node* picture = nullptr;
};

// Every fade ends on its target exactly and calls back once, also when its float steps never add up to
// the target (a panel left at alpha 6e-8 would stay up and block input) and when it has no length.
TEST_F(ImageFaderTest, AFadeEndsExactlyOnItsTargetAndCallsBackOnce) {
  struct Case {
    float from;
    float to;
    float seconds;
    float tick;
    bool atOnce;  // done before the next frame
  };
  for (const Case c : {Case{0.0f, 1.0f, 1.0f, 0.1f, false}, Case{1.0f, 0.0f, 1.3f, 0.1f, false},
                       Case{0.0f, 1.0f, 1.3f, 0.1f, false}, Case{0.3f, 1.0f, 0.9f, 0.1f, false},
                       Case{0.0f, 1.0f, 0.0f, 0.1f, true}, Case{1.0f, 0.0f, -2.0f, 0.1f, true},
                       Case{0.0f, 1.0f, 1.0f, 0.0f, true}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " in " + std::to_string(c.seconds));
    ImageFader& fader = ImageFader::Of(*picture);
    fader.SetAlpha(c.from);
    int called = 0;
    fader.Fade(c.to, c.seconds, [&called] { ++called; }, c.tick);
    if (c.atOnce) {
      EXPECT_EQ(called, 1);
      EXPECT_EQ(fader.Alpha(), c.to);
      continue;
    }
    EXPECT_EQ(called, 0);
    StepUntil([&called] { return called > 0; }, c.seconds + 1.0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(fader.Alpha(), c.to);
    EXPECT_FALSE(fader.IsFading());
    Step(1.0);
    EXPECT_EQ(called, 1);
  }
}

// A fade that takes over from a running one: the first calls back at once (whoever waits on it goes on),
// the second runs from the alpha reached to its own end.
TEST_F(ImageFaderTest, ANewFadeTakesOverAndTheOldOneStillCallsBack) {
  ImageFader& fader = ImageFader::Of(*picture);
  fader.SetAlpha(0.0f);
  int first = 0;
  int second = 0;
  fader.Fade(1.0f, 1.0f, [&first] { ++first; }, 0.1f);
  Step(0.45);
  const float reached = fader.Alpha();
  EXPECT_GT(reached, 0.0f);
  EXPECT_LT(reached, 1.0f);
  fader.Fade(0.0f, 0.5f, [&second] { ++second; }, 0.1f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  StepUntil([&second] { return second > 0; }, 2.0);
  EXPECT_EQ(fader.Alpha(), 0.0f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
