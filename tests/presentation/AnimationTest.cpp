/*
 * Steps sprite animations, popups and image cycles through time and checks what they show at
 * chosen moments. The fixture writes small JSON animations and header-only pictures into the
 * test's own directory, which is searched before the shipped assets. Timed tests first step one
 * frame so the behaviour starts, take that moment as t0, and then step to offsets from it. Once
 * something has removed itself, the canvas is searched by name, because the old pointer no longer
 * leads to a live object.
 */
#include <fstream>

#include "LogCapture.h"
#include "PresentationFixture.h"
#include "engine/FrameAnimationData.h"
#include "game/core/StringData.h"
#include "game/presentation/ImageAnimation.h"
#include "game/presentation/PopupTextController.h"
#include "game/presentation/SpriteAnimation.h"

namespace {

class AnimationTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // Pictures and animations of the test go in a root in front of the shipped assets.
    std::filesystem::create_directories(dir.path() / "assets/Anims/Test");
    std::filesystem::create_directories(dir.path() / "assets/Images/Test");
    engine::Resources::SetRoots({dir.path() / "assets", MORVANTIS_ASSETS});
    Load();
  }
  void WriteAnim(const std::string& name, const std::string& json) {
    // The unnamed stream closes at the end of this statement, so the text is fully written before
    // an animation is loaded from it.
    std::ofstream(dir.path() / "assets/Anims/Test" / (name + ".json")) << json;
  }
  // A PNG header with the given pixel size (all PictureInfo reads).
  void WritePicture(const std::string& name, int w, int h) {
    std::ofstream out(dir.path() / "assets/Images/Test" / (name + ".png"), std::ios::binary);
    const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(head), 16);
    // Width and height are four bytes each, highest byte first. The upper two are fixed at 0, so
    // sizes up to 65535 fit: 300 is written as 0, 0, 1, 44.
    const unsigned char size[8] = {0, 0, static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w), 0, 0,
                                   static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h)};
    out.write(reinterpret_cast<const char*>(size), 8);
  }
};

// An interval is the wait that comes before its frame, not after it. Frame a is already up during
// the first 0.1, b comes at 0.1 + 0.2 = 0.3, and c at 0.3 + 0.3 = 0.6. The node stays after the
// end, so the tests can go on reading it.
constexpr const char* kAbc =
    R"({"frames": ["Images/Test/a", "Images/Test/b", "Images/Test/c"], "intervals": [0.1, 0.2, 0.3],
        "destroyOnFinished": false})";

TEST_F(AnimationTest, FramesABCWithIntervalsShowAThenBThenCAtTheEnd) {
  WriteAnim("Abc", kAbc);
  int finished = 0;
  SpriteAnimation* anim = SpriteAnimation::Show(nullptr, "Test/Abc", [&] { ++finished; });
  ASSERT_NE(anim, nullptr);
  // The length is the sum of the intervals: 0.1 + 0.2 + 0.3.
  EXPECT_FLOAT_EQ(anim->GetAnimationSecond(), 0.6f);
  Step(kFrame);  // starts
  const double t0 = Now();
  struct Sample {
    double at;
    const char* frame;
    int finished;
  };
  // The samples lie 0.01 on either side of the changes at 0.3 and 0.6. The last frame and the
  // callback come together, and the sample at 1.5 shows that the callback does not run again.
  const Sample samples[] = {{0.05, "Images/Test/a", 0}, {0.29, "Images/Test/a", 0}, {0.31, "Images/Test/b", 0},
                            {0.59, "Images/Test/b", 0}, {0.61, "Images/Test/c", 1}, {1.5, "Images/Test/c", 1}};
  for (const Sample& s : samples) {
    // Stepping by the distance to an absolute time keeps small errors of earlier steps from adding
    // up.
    Step(t0 + s.at - Now());
    EXPECT_EQ(anim->CurrentFrame(), s.frame) << "at " << s.at;
    EXPECT_EQ(finished, s.finished) << "at " << s.at;
  }
}

TEST_F(AnimationTest, LoopGoesFromTheLastFrameToTheFirstAndWaitsTheSecondInterval) {
  WriteAnim("Loop", R"({"frames": ["Images/Test/a", "Images/Test/b", "Images/Test/c"],
                        "intervals": [0.1, 0.2, 0.3], "loop": true})");
  int finished = 0;
  std::string frameAtFinish;
  // Declared before Show because the callback reads it; the callback runs in a later step, when
  // the pointer has been set.
  SpriteAnimation* anim = nullptr;
  anim = SpriteAnimation::Show(nullptr, "Test/Loop", [&] {
    ++finished;
    frameAtFinish = anim->CurrentFrame();
  });
  ASSERT_NE(anim, nullptr);
  Step(kFrame);
  const double t0 = Now();
  // At 0.6 the last frame gives way to the first at once, so c is not seen. The first interval is
  // not waited again: b follows after 0.2, at 0.8, and a returns after another 0.3, at 1.1.
  const std::pair<double, const char*> samples[] = {
      {0.61, "Images/Test/a"}, {0.79, "Images/Test/a"}, {0.81, "Images/Test/b"}, {1.11, "Images/Test/a"}};
  for (const auto& [at, frame] : samples) {
    Step(t0 + at - Now());
    EXPECT_EQ(anim->CurrentFrame(), frame) << "at " << at;
  }
  // A stop lets the running wait end, then finishes without a new frame.
  anim->StopAnimation();
  // The stop comes at about 1.11, while the wait that began at 1.1 runs until 1.3. This step
  // reaches only 1.21, and the next one, to 1.36, passes the end.
  Step(0.1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(anim->CurrentFrame(), "Images/Test/a");
  Step(0.15);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(frameAtFinish, "Images/Test/a");
  EXPECT_EQ(canvas->Find("Loop"), nullptr) << "destroyOnFinished removes it";
}

TEST_F(AnimationTest, RemoveRunsNoCallbackAndOneFrameLoopStillWaits) {
  WriteAnim("One", R"({"frames": ["Images/Test/a"], "intervals": [0.1], "loop": true})");
  int finished = 0;
  SpriteAnimation* anim = SpriteAnimation::Show(nullptr, "Test/One", [&] { ++finished; });
  ASSERT_NE(anim, nullptr);
  Step(1.0);  // a one-frame loop must not spin inside one frame
  anim->RemoveAnimation();
  // Gives the wait that was running at the removal time to end, which would show a late callback.
  Step(1.0);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(canvas->Find("One"), nullptr);
}

TEST_F(AnimationTest, ItemPictureIsThreeTimesItsPixelSizeAndPosXMoves) {
  WriteAnim("Find", kAbc);
  // The picture file holds no pixels; its header is enough to work out the size of the item.
  WritePicture("Sword", 32, 24);
  SpriteAnimation* anim = SpriteAnimation::ShowItemImage(nullptr, "Test/Find", "Images/Test/Sword", {}, 120.0f);
  ASSERT_NE(anim, nullptr);
  engine::Node* item = anim->GetNode().FindChild("ImageItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->image->sprite, "Images/Test/Sword");
  // 32 x 24 pixels, times three.
  EXPECT_EQ(item->rect.size, (engine::Vec2{96.0f, 72.0f}));
  EXPECT_FLOAT_EQ(anim->GetNode().rect.position.x, 120.0f);
}

TEST_F(AnimationTest, MissingAnimationGivesNoneAndALog) {
  LogCapture log;
  // A missing animation is reported by a null result and a logged error, so callers have to check
  // the pointer.
  EXPECT_EQ(SpriteAnimation::Show(nullptr, "Test/Nowhere"), nullptr);
  EXPECT_FALSE(log.errors.empty());
}

TEST_F(AnimationTest, PopupFadesInByAStepOfEightHundredthsStaysAndRemovesItself) {
  PopupTextController* popup = PopupTextController::Show(PopupTextController::Type::QuestAccepted);
  ASSERT_NE(popup, nullptr);
  Step(kFrame);  // starts: transparent, then the first fade-in step
  const double t0 = Now();
  // Opacity grows by 0.08 a step, with 0.02 seconds between steps.
  EXPECT_NEAR(popup->GetOpacity(), 0.08f, 1e-5f);
  // Five more steps give 0.08 + 5 * 0.08 = 0.48. The extra 0.001 makes sure the fifth step has
  // been passed.
  Step(t0 + 0.02 * 5 + 0.001 - Now());
  EXPECT_NEAR(popup->GetOpacity(), 0.48f, 1e-5f);
  Step(t0 + 0.5 - Now());
  // Full opacity takes 13 steps, as 12 give 0.96, so it is reached well before 0.5 and the value
  // stops at 1.
  EXPECT_FLOAT_EQ(popup->GetOpacity(), 1.0f);
  Step(t0 + 2.7 - Now());
  // Checked before the opacity is read, because the popup pointer is of no use once the node has
  // gone.
  ASSERT_NE(canvas->Find("PopupText"), nullptr);
  EXPECT_LT(popup->GetOpacity(), 0.5f);
  Step(t0 + 2.9 - Now());
  EXPECT_EQ(canvas->Find("PopupText"), nullptr);
}

TEST_F(AnimationTest, PopupOfATypeCarriesItsWordsInTheCurrentLanguageAndFadesThemWithThePicture) {
  const struct {
    StringData::Lang lang;
    PopupTextController::Type type;
    const char* text;
  } cases[] = {{StringData::Lang::English, PopupTextController::Type::PlayerLVup, "Level up!"},
               {StringData::Lang::Japanese, PopupTextController::Type::QuestComplete, "依頼達成！"}};
  for (const auto& c : cases) {
    StringData::SetLanguage(c.lang);
    PopupTextController* popup = PopupTextController::Show(c.type);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->textPopupText, nullptr);
    EXPECT_EQ(popup->textPopupText->label->text, c.text);
    Step(kFrame);
    // The words are a label with its own colour, so its alpha has to follow the picture's opacity.
    EXPECT_NEAR(popup->textPopupText->label->color.a, popup->GetOpacity(), 1e-6f);
    EXPECT_LT(popup->GetOpacity(), 0.5f);
    // Outlasts the whole popup, so that the next round finds its own PopupText and not this one.
    Step(3.0);
    EXPECT_EQ(canvas->Find("PopupText"), nullptr);
  }
  // A popup of a picture alone has no words.
  PopupTextController* plain = PopupTextController::Show("Images/Other/PlayerLVup");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->textPopupText->label->text, "");
}

TEST_F(AnimationTest, PopupWithIntervalsOfZeroJumpsThroughItsFades) {
  PopupTextController* popup = PopupTextController::Show("Images/Other/PlayerLVup");
  ASSERT_NE(popup, nullptr);
  // Set before the first step, since the fade starts there. With no wait between fade steps, the
  // whole fade-in finishes within one frame.
  popup->intervalFadeIn = 0.0f;
  popup->intervalFadeOut = 0.0f;
  popup->intervalShow = 0.5f;
  Step(kFrame);
  EXPECT_FLOAT_EQ(popup->GetOpacity(), 1.0f);
  // Just past the 0.5 of showing; the fade-out takes no time either, so the popup is gone in the
  // same step.
  Step(0.51);
  EXPECT_EQ(canvas->Find("PopupText"), nullptr);
}

TEST_F(AnimationTest, ImageAnimationCyclesPatternsThenTheFirstPicture) {
  engine::Node& node = canvas->CreateChild("Torch");
  node.AddImage().sprite = "Images/Test/torch0";
  engine::Node& shown = node.CreateChild("Shown");
  // The pictures go to the child named by "replace", which has no image of its own before this.
  // The node's own picture, torch0, becomes the last one of the cycle.
  auto* cycle = node.AddBehaviour<ImageAnimation>(nlohmann::json{
      {"replace", "Shown"}, {"patterns", {"Images/Test/torch1", "Images/Test/torch2"}}, {"interval", 0.25}});
  Step(kFrame);
  // The image component stays and is merely made transparent.
  EXPECT_EQ(node.image->color.a, 0.0f) << "the first picture is no longer drawn";
  const char* expected[] = {"Images/Test/torch1", "Images/Test/torch2", "Images/Test/torch0", "Images/Test/torch1"};
  for (const char* sprite : expected) {
    Step(0.25);
    EXPECT_EQ(shown.image->sprite, sprite);
  }
  (void)cycle;
}

// An interval a layout gives that no frame loop can take is refused with a log; one set from code that is
// far below a frame still lets the frame end.
TEST_F(AnimationTest, ImageAnimationIntervalOutOfRangeIsRefusedAndATinyOneEndsTheFrame) {
  engine::Node& node = canvas->CreateChild("Torch");
  node.AddImage().sprite = "Images/Test/torch0";
  // Has to exist before the behaviour is added, because the interval is checked while the layout
  // values are read.
  LogCapture log;
  auto* cycle = node.AddBehaviour<ImageAnimation>(
      nlohmann::json{{"patterns", {"Images/Test/torch1"}}, {"interval", 1e-10}});
  EXPECT_TRUE(log.HasError("ImageAnimation.interval: out of range")) << (log.errors.empty() ? "" : log.errors.front());
  // The refused value leaves the default in place.
  EXPECT_EQ(cycle->intervalNextImage, 0.25f);
  Step(kFrame);
  // Assigning the field goes round the check made on layout values. Near 1.0 a float cannot show a
  // change of 1e-10, so counting the elapsed time down by this interval would make no progress.
  cycle->intervalNextImage = 1e-10f;
  Step(1.0);  // would never return while the subtraction leaves the float unchanged
  // Which of the two pictures is up depends on how many changes fitted in, so either is accepted.
  EXPECT_TRUE(node.image->sprite == "Images/Test/torch0" || node.image->sprite == "Images/Test/torch1");
}

}  // namespace
