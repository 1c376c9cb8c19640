/*
 * Sends text commands and small scripts to a HeadlessRunner and checks what comes back from a
 * hand-built scene. Before each test the fixture registers a scene builder with the global
 * SceneManager and loads it; afterwards it clears the registry. Outcomes are read from the
 * returned code and message, from the text the runner prints or returns, and from counters that
 * the button handler and the card raise. The scene manager is shared by the whole process, so each
 * test starts from a freshly built scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "LogCapture.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using engine::HeadlessRunner;
using engine::Node;

// Anchors the node at one point, halfway across its parent and at the fraction y of its height.
// The nodes of the test scene get different y values, so each has a position of its own for the
// hit test.
Node& Place(Node& parent, const std::string& name, float y) {
  Node& n = parent.CreateChild(name);
  n.rect.anchorMin = n.rect.anchorMax = {0.5f, y};
  n.rect.size = {400, 100};
  return n;
}

// Takes both clicks and drags and counts them apart, so a test can tell a finished drag from a
// press that ended as a click.
class Draggable : public engine::Behaviour {
 public:
  bool HandlesClick() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerClick(const engine::PointerEvent&) override { ++clicks; }
  void OnEndDrag(const engine::PointerEvent&) override { ++drags; }
  int clicks = 0;
  int drags = 0;
};

// Owns the two-second sequence that the idle test makes the runner wait for.
class Counter : public engine::Behaviour {
 public:
  engine::Task Delay() { co_await engine::Wait{2.0}; }
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    // The builder runs on each load, not just once, so card and counter then point into the newest
    // scene. It captures the fixture, which is why TearDown must empty the registry before the
    // fixture goes away.
    scenes.Register("Test", [this](engine::Scene& scene) {
      Node& canvas = scene.Root().CreateChild("Canvas");
      canvas.rect = engine::RectTransform::Stretch();
      Node& title = Place(canvas, "Title", 0.1f);
      // The screen listing drops the colour tags and prints the line break as a backslash and an
      // n.
      title.AddLabel().text = "Hello <color=#FF0000FF>there</color>\nfriend";
      Node& ok = Place(canvas, "ButtonOk", 0.3f);
      ok.AddButton().onClick = [this] { ++okPressed; };
      ok.CreateChild("Text").AddLabel().text = "OK";
      Node& off = Place(canvas, "ButtonOff", 0.5f);
      off.AddButton().interactable = false;
      off.CreateChild("Text").AddLabel().text = "Off";
      Place(canvas, "Logo", 0.7f).AddImage().sprite = "Images/Title/Logo";
      Node& hidden = Place(canvas, "Hidden", 0.9f);
      hidden.AddLabel().text = "unseen";
      hidden.SetActive(false);
      card = Place(canvas, "Card", 0.8f).AddBehaviour<Draggable>();  // behind the cover
      Node& cover = canvas.CreateChild("Cover");
      // The strip reaches from 0.25 to 0.35 of the height and so lies over ButtonOk, anchored at
      // 0.3.
      cover.rect.anchorMin = {0, 0.25f};
      cover.rect.anchorMax = {1, 0.35f};
      cover.rect.size = {0, 0};
      cover.AddGroup().blocksInput = true;
      cover.SetActive(false);
      counter = canvas.AddBehaviour<Counter>();
    });
    scenes.LoadScene("Test");
    scenes.ApplyPendingLoad();
  }
  void TearDown() override { engine::SceneManager::Get().ClearRegistry(); }

  // Must stay above runner: members are built in the order of declaration, and runner is given
  // this stream.
  std::ostringstream out;
  HeadlessRunner runner{out};
  int okPressed = 0;
  Counter* counter = nullptr;
  Draggable* card = nullptr;
};

TEST_F(RunnerTest, ScreenListsVisibleTextButtonsAndPictures) {
  // Only a pressable button gets a number, so ButtonOff shows a dash. Inactive nodes are left out,
  // and so is the card, which has no text, button or picture.
  EXPECT_EQ(runner.ScreenText(),
            "Title: \"Hello there\\nfriend\"\n"
            "[1] ButtonOk \"OK\"\n"
            "[-] ButtonOff \"Off\"\n"
            "Logo <Images/Title/Logo>\n");
}

// A picture that means something (a card, a monster) says so in words for a person reading the screen.
TEST_F(RunnerTest, APicturesAltTextFollowsItsPath) {
  Node* logo = engine::SceneManager::Get().Current()->Find("Logo");
  logo->altText = "Morvantis\r\nlogo";
  EXPECT_NE(runner.ScreenText().find("Logo <Images/Title/Logo> \"Morvantis\\nlogo\"\n"), std::string::npos)
      << runner.ScreenText();
  // The alt text is cut off before its end, so this also shows that expect looks for a part of the
  // screen text.
  EXPECT_EQ(runner.Execute("expect Logo <Images/Title/Logo> \"Morvantis").code, HeadlessRunner::kOk);
}

TEST_F(RunnerTest, AShownPictureThatDoesNotExistIsLoggedOnceAsTheWindowWould) {
  engine::Resources::SetRoots(engine::Resources::DefaultRoots());
  Node* canvas = engine::SceneManager::Get().Current()->Find("Canvas");
  Place(*canvas, "Moon", 0.6f).AddImage().sprite = "Images/Moon/Moon00";  // a rendered picture
  Node& later = Place(*canvas, "Later", 0.65f);
  later.AddImage().sprite = "Images/Nowhere/Later";
  later.SetActive(false);
  LogCapture log;
  for (const char* command : {"screen", "frames 1", "expect OK"}) runner.Execute(command);
  auto count = [&](const std::string& text) {
    return std::count_if(log.errors.begin(), log.errors.end(), [&](const std::string& e) { return e == text; });
  };
  EXPECT_EQ(count("Picture: not found = Images/Title/Logo"), 1);
  EXPECT_EQ(count("Picture: not found = Images/Moon/Moon00"), 0);
  EXPECT_EQ(count("Picture: not found = Images/Nowhere/Later"), 0);  // hidden: not shown yet
  later.SetActive(true);
  runner.Execute("frames 1");
  EXPECT_EQ(count("Picture: not found = Images/Nowhere/Later"), 1);
}

TEST_F(RunnerTest, TapGoesThroughTheHitTestSoACoverBlocksIt) {
  EXPECT_EQ(runner.Execute("tap #1").code, HeadlessRunner::kOk);
  EXPECT_EQ(runner.Execute("tap \"OK\"").code, HeadlessRunner::kOk);
  EXPECT_EQ(runner.Execute("tap Canvas/ButtonOk").code, HeadlessRunner::kOk);
  EXPECT_EQ(okPressed, 3);

  // kFailed is for a target that is there but refuses; one that is not on the screen, as Hidden
  // below, gives kScriptError.
  auto off = runner.Execute("tap ButtonOff");
  EXPECT_EQ(off.code, HeadlessRunner::kFailed);
  EXPECT_NE(off.message.find("not pressable"), std::string::npos);

  engine::SceneManager::Get().Current()->Find("Cover")->SetActive(true);
  EXPECT_NE(runner.ScreenText().find("[-] ButtonOk"), std::string::npos);
  auto blocked = runner.Execute("tap ButtonOk");
  EXPECT_EQ(blocked.code, HeadlessRunner::kFailed);
  EXPECT_NE(blocked.message.find("blocked by Canvas/Cover"), std::string::npos) << blocked.message;
  EXPECT_EQ(okPressed, 3);
  EXPECT_EQ(runner.Execute("tap Hidden").code, HeadlessRunner::kScriptError);  // not on the screen
}

TEST_F(RunnerTest, NumberedTargetsOutliveTheNodesOfTheirScreen) {
  runner.ScreenText();
  // The scene is built anew: #1 is the same button found again, not the freed node of the old screen.
  engine::SceneManager::Get().LoadScene("Test");
  engine::SceneManager::Get().ApplyPendingLoad();
  EXPECT_EQ(runner.Execute("tap #1").code, HeadlessRunner::kOk);
  EXPECT_EQ(okPressed, 1);

  runner.ScreenText();
  engine::SceneManager::Get().Current()->Find("ButtonOk")->Destroy();
  // Destroy does not remove the node at once, so time has to pass first. After that ButtonOff is
  // the only button left, and it cannot be pressed, so #1 finds nothing.
  runner.Advance(1);
  const auto gone = runner.Execute("tap #1");
  EXPECT_EQ(gone.code, HeadlessRunner::kScriptError);
  EXPECT_NE(gone.message.find("no pressable button #1"), std::string::npos) << gone.message;
}

TEST_F(RunnerTest, WaitAndFramesRefuseWhatTheyCannotCount) {
  // 3601 s and 216001 frames lie just past one hour, as 3600 x 60 = 216000. A negative time and a
  // fraction of a frame are refused too.
  for (const char* line : {"wait 1e12", "wait 3601", "frames 1e12", "frames 216001", "wait -1", "frames 1.5"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(runner.Execute(line).code, HeadlessRunner::kScriptError);
  }
  const double before = engine::SceneManager::Get().Current()->Time();
  EXPECT_EQ(runner.Execute("frames 3").code, HeadlessRunner::kOk);
  EXPECT_NEAR(engine::SceneManager::Get().Current()->Time() - before, 3.0 / 60.0, 1e-9);
}

TEST_F(RunnerTest, DragToTheSamePlaceIsAFailureNotAClick) {
  // Press and release would fall on one spot, which reads as a click; the zero click count shows
  // that none reached the card.
  const auto same = runner.Execute("drag Card to Card");
  EXPECT_EQ(same.code, HeadlessRunner::kFailed);
  EXPECT_NE(same.message.find("same place"), std::string::npos) << same.message;
  EXPECT_EQ(card->clicks, 0);
  EXPECT_EQ(runner.Execute("drag Card to Title").code, HeadlessRunner::kOk);
  EXPECT_EQ(card->drags, 1);
  EXPECT_EQ(card->clicks, 0);
}

TEST_F(RunnerTest, IdleWaitsForOneShotSequencesAndInput) {
  counter->StartSequence(counter->Delay());
  const double before = engine::SceneManager::Get().Current()->Time();
  EXPECT_TRUE(runner.Idle());
  const double waited = engine::SceneManager::Get().Current()->Time() - before;
  // The lower bound allows for rounding; the upper one leaves 0.05 s, three frames, for the runner
  // to notice that the sequence has ended.
  EXPECT_GE(waited, 2.0 - 1e-9);
  EXPECT_LT(waited, 2.05);

  // Nothing pressable ever: idle gives up at its limit.
  engine::SceneManager::Get().Current()->Find("Cover")->rect = engine::RectTransform::Stretch();
  engine::SceneManager::Get().Current()->Find("Cover")->SetActive(true);
  EXPECT_FALSE(runner.Idle(1.0));
}

// A script's blocks play what the screen brings: the OK button here says "Done" on its third press.
TEST_F(RunnerTest, BlocksRepeatUntilTheScreenChangesAndTryForgivesARefusedTap) {
  Node* title = engine::SceneManager::Get().Current()->Find("Title");
  engine::SceneManager::Get().Current()->Find("ButtonOk")->button->onClick = [this, title] {
    if (++okPressed == 3) title->label->text = "Done";
  };
  struct Case {
    const char* script;
    int code;
    int presses;
    const char* printed;  // part of what the runner printed, or empty
  };
  for (const Case c : {
           // A pass need not finish once the condition turns: in the second case the third press
           // is the first tap of pass two, and the tap after it no longer runs, so 3 presses and
           // not 4. try forgives a tap that is refused or finds no target, but not an unknown
           // command. quit ends the whole script with kOk, hence one press. Block structure is
           // checked before the first line runs: a missing or stray end gives 0 presses although a
           // tap stands above it.
           Case{"repeat 10 until Done\n  tap ButtonOk\nend\nexpect Done\n", HeadlessRunner::kOk, 3, ""},
           Case{"repeat 10 while Hello\n  tap ButtonOk\n  tap ButtonOk\nend\n", HeadlessRunner::kOk, 3, ""},
           Case{"repeat 2 until Done\n  tap ButtonOk\nend\ntap ButtonOk\n", HeadlessRunner::kFailed, 2,
                "S:1: failed: repeat: Done never stood on the screen after 2 passes"},
           Case{"if Hello\n  tap ButtonOk\nend\nif-not Hello\n  tap ButtonOk\nend\nif Nowhere\n  tap ButtonOk\nend\n",
                HeadlessRunner::kOk, 1, ""},
           Case{"repeat 5 until Done\n  try tap ButtonOff\n  try tap Nobody\n  tap ButtonOk\nend\n", HeadlessRunner::kOk, 3,
                ""},
           Case{"tap ButtonOk\ntry shout\ntap ButtonOk\n", HeadlessRunner::kScriptError, 1, "S:2: script error: try: unknown command shout"},
           Case{"repeat 3 until Done\n  tap ButtonOk\n  quit\nend\ntap ButtonOk\n", HeadlessRunner::kOk, 1, ""},
           Case{"tap ButtonOk\nrepeat 3 until Done\n  tap ButtonOk\n", HeadlessRunner::kScriptError, 0, "S:2: script error: the block has no end"},
           Case{"tap ButtonOk\nend\n", HeadlessRunner::kScriptError, 0, "S:2: script error: end without a block"},
           Case{"repeat many until Done\n  tap ButtonOk\nend\n", HeadlessRunner::kScriptError, 0, "S:1: script error: repeat: needs N"},
       }) {
    okPressed = 0;
    title->label->text = "Hello";
    out.str("");
    std::istringstream script(c.script);
    EXPECT_EQ(runner.RunScript(script, "S"), c.code) << c.script << out.str();
    EXPECT_EQ(okPressed, c.presses) << c.script;
    EXPECT_NE(out.str().find(c.printed), std::string::npos) << c.script << out.str();
  }
}

}  // namespace

