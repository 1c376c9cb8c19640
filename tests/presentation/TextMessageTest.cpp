/*
 * Checks how a message is typed out letter by letter: first the pure splitting into label texts,
 * then the timed run in a small scene. A run pauses, clears the label, shows one text per interval
 * and finally hides the tap catcher and calls back. The later tests disturb that run with a tap, a
 * newer message, a closed window or a scene change, and look at who may still write to the label.
 * Message lengths and steps are chosen so that the disturbance lands in a known phase.
 */
#include <vector>

#include "PresentationFixture.h"
#include "game/core/SettingData.h"
#include "game/presentation/TextMessageManager.h"

namespace {

// A colour tag as the typing code accepts it: # and eight hex digits. Tags take up no letters when
// steps are counted.
const std::string T = "<color=#FF4040FF>";
const std::string U = "</color>";

TEST(TypingSteps, ColourTagsArriveWholeAndOpenSpansShowClosed) {
  struct Case {
    const char* name;
    std::string msg;
    int chars;
    std::vector<std::string> steps;
  };
  // Each list holds the label's text after every step. Where a message ends in a closing tag, the
  // last text comes twice: with "c" the open span is already shown closed, and one more step takes
  // the real tag and gives the same string.
  const Case cases[] = {
      {"tag and the next letter in one step", "ab" + T + "cd" + U + "e", 1,
       {"a", "ab", "ab" + T + "c" + U, "ab" + T + "cd" + U, "ab" + T + "cd" + U + "e"}},
      {"two a step", "ab" + T + "cd" + U + "e", 2, {"ab", "ab" + T + "cd" + U, "ab" + T + "cd" + U + "e"}},
      {"adjacent tags in one step", "a" + T + "b" + U + T + "c" + U, 1,
       {"a", "a" + T + "b" + U, "a" + T + "b" + U + T + "c" + U, "a" + T + "b" + U + T + "c" + U}},
      {"tag at the very end", "ab" + T + "c" + U, 1, {"a", "ab", "ab" + T + "c" + U, "ab" + T + "c" + U}},
      {"a < without > is plain text", "1<2", 1, {"1", "1<", "1<2"}},
      // As the label reads it: the tag is markup and colours the rest, never typed out as characters.
      {"an open span that never closes colours the rest", "a<color=#FF0000FF>bc", 1,
       {"a", "a<color=#FF0000FF>b", "a<color=#FF0000FF>bc"}},
      {"a tag that is no colour is plain text", "a<color=red>b", 1,
       {"a", "a<", "a<c", "a<co", "a<col", "a<colo", "a<color", "a<color=", "a<color=r", "a<color=re",
        "a<color=red", "a<color=red>", "a<color=red>b"}},
      {"a broken character does not swallow the tag after it", "a\xE4" + T + "b" + U, 1,
       {"a", "a\xE4", "a\xE4" + T + "b" + U, "a\xE4" + T + "b" + U}},
      {"Japanese letters are whole characters", "勇者" + T + "剣" + U, 1, {"勇", "勇者", "勇者" + T + "剣" + U, "勇者" + T + "剣" + U}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextMessageManager::TypingSteps(c.msg, c.chars), c.steps);
  }
}

class TextMessageTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // The children are in place before the behaviour is added, and the tests below find the same
    // nodes again by these names.
    build = [](engine::Node& c) {
      engine::Node& host = c.CreateChild(TextMessageManager::kObjectName);
      host.rect = engine::RectTransform::Stretch();
      engine::Node& text = host.CreateChild("TextMessage");
      text.AddLabel();
      engine::Node& catcher = host.CreateChild("LockTextObject");
      catcher.rect = engine::RectTransform::Stretch();
      catcher.AddButton();
      host.AddBehaviour<TextMessageManager>();
    };
    Load();
    manager = TextMessageManager::GetInstance();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the manager
    // without a check of their own.
    ASSERT_NE(manager, nullptr);
    label = canvas->Find("TextMessage");
    lock = canvas->Find("LockTextObject");
  }
  const std::string& Shown() { return label->label->text; }

  // The label's texts in order with the time each appeared, from `start`.
  std::vector<std::pair<double, std::string>> Record(const bool& done) {
    // The flag comes in by reference because the message's callback flips it while time is
    // stepped; a copy would stay false. A step that leaves the text unchanged adds no entry.
    std::vector<std::pair<double, std::string>> seen;
    const double start = Now();
    std::string last = Shown();
    StepUntil([&] {
      // Compared before the flag is returned, so a text that appears in the same step as the
      // callback is still recorded.
      if (Shown() != last) {
        last = Shown();
        seen.emplace_back(Now() - start, last);
      }
      return done;
    });
    return seen;
  }

  TextMessageManager* manager = nullptr;
  engine::Node* label = nullptr;
  engine::Node* lock = nullptr;
};

TEST_F(TextMessageTest, PaceByLanguageAndSpeed) {
  struct Case {
    bool japanese;
    int speed;
    float interval;
    int chars;
  };
  // Speed 3 doubles the pace by showing two letters at a time instead of shortening the wait:
  // Japanese goes from about 67 letters a second at speed 2 to 133. A speed above 3 is treated as
  // 3.
  const Case cases[] = {{true, 1, 0.03f, 1},  {true, 2, 0.015f, 1},  {true, 3, 0.015f, 2},
                        {false, 1, 0.045f, 1}, {false, 2, 0.03f, 1}, {false, 3, 0.015f, 2},
                        {false, 7, 0.015f, 2}};
  for (const Case& c : cases) {
    const auto pace = manager->GetPace(c.japanese, c.speed);
    EXPECT_FLOAT_EQ(pace.interval, c.interval) << c.japanese << " " << c.speed;
    EXPECT_EQ(pace.chars, c.chars) << c.japanese << " " << c.speed;
  }
}

TEST_F(TextMessageTest, TypesWithColourTagsAtEachSpeed) {
  const std::string msg = "a" + T + "bc" + U + "d";
  struct Case {
    StringData::Lang lang;
    int speed;
    double interval;
    std::vector<std::string> steps;
  };
  // The four letters a, b, c and d give four texts at one letter a step and two at two a step. The
  // tags add no step here because a letter follows each of them.
  const std::vector<std::string> one = {"a", "a" + T + "b" + U, "a" + T + "bc" + U, msg};
  const std::vector<std::string> two = {"a" + T + "b" + U, msg};
  const Case cases[] = {{StringData::Lang::Japanese, 1, 0.03, one}, {StringData::Lang::Japanese, 3, 0.015, two},
                        {StringData::Lang::English, 1, 0.045, one}, {StringData::Lang::English, 2, 0.03, one},
                        {StringData::Lang::English, 3, 0.015, two}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.lang)) + " speed " + std::to_string(c.speed));
    StringData::SetLanguage(c.lang);
    SettingData::SetTextSpeed(c.speed);
    // Without an old text the clearing would change nothing, and Record would have no first entry
    // to time.
    label->label->text = "old text";
    bool done = false;
    manager->SetMessageWithEffect(msg, nullptr, [&] { done = true; });
    EXPECT_TRUE(lock->IsActiveSelf());
    const auto seen = Record(done);
    // One entry more than the steps, for the cleared label.
    ASSERT_EQ(seen.size(), c.steps.size() + 1);
    // The label is cleared after 3 intervals, the first step shows 0.05 s later, then one a interval.
    EXPECT_EQ(seen[0].second, "");
    EXPECT_NEAR(seen[0].first, 3 * c.interval, 2 * kFrame);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(seen[i + 1].second, c.steps[i]);
      // For Japanese at speed 1 the label clears at 0.09 s, the first letter shows at 0.14 s and
      // the fourth text at 0.14 + 3 * 0.03 = 0.23 s. Two frames of tolerance cover the rounding of
      // waits to whole frames.
      EXPECT_NEAR(seen[i + 1].first, 3 * c.interval + 0.05 + static_cast<double>(i) * c.interval, 2 * kFrame);
    }
    EXPECT_FALSE(lock->IsActiveSelf());
  }
}

TEST_F(TextMessageTest, ATapCompletesAtTheEndOfTheStepAndATapBeforeTheFirstLetterIsIgnored) {
  SettingData::SetTextSpeed(1);  // Japanese: 1 a step, 0.03 s
  const std::string msg = "The lantern flickers " + T + "twice" + U + " and goes out.";
  int callbacks = 0;
  manager->SetMessageWithEffect(msg, nullptr, [&] { ++callbacks; });
  Step(0.02);
  Tap(*lock);  // still in the opening pause: ignored
  // Brings the clock to 0.165 s. The first letter came at 0.14 s and the next is due at 0.17 s, so
  // exactly one step is on the label when the second tap lands.
  Step(0.05 + 0.09 + 0.005);
  const std::string partial = Shown();
  EXPECT_FALSE(partial.empty());
  EXPECT_NE(partial, msg);
  Tap(*lock);
  // One interval is enough to reach the end of the step the run is waiting in, where it notices
  // the tap and shows the rest.
  Step(0.03);
  EXPECT_EQ(Shown(), msg);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(lock->IsActiveSelf());
  // A run that went on typing after the tap would call back a second time in this second.
  Step(1.0);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TextMessageTest, ANewerMessageStopsTheOlderOneWithoutCompletingIt) {
  SettingData::SetTextSpeed(1);
  const std::string first = "A long first message that is still typing.";
  const std::string second = "Second.";
  int firstDone = 0;
  int secondDone = 0;
  manager->SetMessageWithEffect(first, nullptr, [&] { ++firstDone; });
  // Past the opening pause of 0.14 s, so the first message is already partly typed.
  Step(0.3);
  manager->SetMessageWithEffect(second, nullptr, [&] { ++secondDone; });
  bool sawFirstWhole = false;
  bool lockHiddenWhileTyping = false;
  // Both flags stick once set, so a wrong state lasting a single frame is still caught. The
  // catcher is judged only before the second callback, because the end of the newer run hides it
  // properly.
  StepUntil([&] {
    sawFirstWhole = sawFirstWhole || Shown() == first;
    lockHiddenWhileTyping = lockHiddenWhileTyping || (secondDone == 0 && !lock->IsActiveSelf());
    return secondDone > 0;
  });
  // The replaced message still calls back once, so whoever waits for it is released although its
  // text was never completed.
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  EXPECT_FALSE(sawFirstWhole);
  EXPECT_FALSE(lockHiddenWhileTyping) << "the tap catcher belongs to the newer run";
  EXPECT_EQ(Shown(), second);
  EXPECT_FALSE(lock->IsActiveSelf());
}

TEST_F(TextMessageTest, AnOldRunWakingLateDoesNotTakeTheLabelBack) {
  // A slow older run (long interval) outlives the newer run's opening pause.
  manager->intervalTextEffect = 0.2f;
  SettingData::SetTextSpeed(3);
  int firstDone = 0;
  manager->SetMessageWithEffect("Old words.", nullptr, [&] { ++firstDone; });
  // At speed 3 the interval is the field itself: 3 * 0.2 + 0.05 = 0.65 s to the first letters, and
  // the next wake-up is near 0.85 s.
  Step(0.6 + 0.05 + 0.01);  // the old run is now in a 0.2 s step wait
  manager->intervalTextEffect = 0.015f;
  bool done = false;
  manager->SetMessageWithEffect("New.", nullptr, [&] { done = true; });
  StepUntil([&] { return done; });
  // The newer run needs about 0.11 s and is finished before the old one wakes. This extra time
  // lets the old one wake and show that it leaves the label alone.
  Step(0.5);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(Shown(), "New.");
  EXPECT_FALSE(lock->IsActiveSelf());
}

TEST_F(TextMessageTest, AWindowClosedWhileItsTextTypesEndsTheRun) {
  // A window's own label (as the item window uses): removed mid-text, the run writes no more, frees the
  // tap catcher and calls back once.
  engine::Node& window = canvas->CreateChild("Window");
  engine::Node& text = window.CreateChild("TextWindow");
  text.AddLabel();
  int callbacks = 0;
  // The second argument picks the label to type into; the null pointer used elsewhere means the
  // manager's own.
  manager->SetMessageWithEffect("A message long enough to be typing still.", &text, [&] { ++callbacks; });
  Step(0.2);
  ASSERT_FALSE(text.label->text.empty());
  window.Destroy();
  Step(1.0);
  EXPECT_EQ(canvas->Find("Window"), nullptr);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(lock->IsActiveSelf());
  EXPECT_EQ(Shown(), "") << "the default label is untouched";
}

TEST_F(TextMessageTest, TypingStopsWithItsScene) {
  int callbacks = 0;
  manager->SetMessageWithEffect("Going away.", nullptr, [&] { ++callbacks; });
  engine::SceneManager::Get().Register("Empty", [](engine::Scene&) {});
  engine::SceneManager::Get().LoadScene("Empty");
  Step(1.0);
  // Unlike a closed window, a scene change ends the run without a callback, since whatever it
  // would report to belongs to the old scene.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(TextMessageManager::GetInstance(), nullptr);
  TextMessageManager::DisableInput();  // no instance: nothing happens
}

}  // namespace
