/*
 * Plays the title scene through its real layout: the tests load it, tap buttons, step time
 * forward, then check panels, fades, sounds, the saved file and scene changes. LoadTitle comes
 * first in each test, as it sets the pointer that the guard and fade helpers read. Taps can be
 * swallowed by the input guard, while direct calls to the OnClick methods go past it; tests use
 * the latter to reach the manager's own handling of repeated choices. Waits are tied to the fades,
 * so a tap made too early has a different effect.
 */
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "engine/Platform.h"
#include "game/core/PlayerData.h"
#include "game/core/TitleManager.h"
#include "game/data/CharacterData.h"
#include "game/data/LevelData.h"
#include "presentation/PresentationFixture.h"

namespace {

// The real title scene on a fresh data folder, with the town's loads counted.
class TitleManagerTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // Builds the town from its usual layout and counts the loads, so a test can tell one game
    // start from two.
    engine::SceneManager::Get().Register("Town", [this](engine::Scene& scene) {
      ++townLoads;
      engine::LayoutLoader::BuildScene(scene, "Scenes/Town");
    });
    // Records the address instead of opening it, and returns true so the caller sees a success.
    engine::Platform::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener holds a pointer to this fixture, so it is cleared before the fixture goes away.
    engine::Platform::SetUrlOpener({});
    PresentationTest::TearDown();
    // These objects and the play mode outlive the scene; without the resets one test's game state
    // would reach the next.
    PlayerData::ResetInstance();
    CharacterData::ResetInstance();
    LevelData::ResetInstance();
    SettingData::SetReloader({});
    SettingData::SetPlayMode(SettingData::Mode::Story);
  }

  // Loads the title and lets its opening fades finish.
  TitleManager& LoadTitle() {
    engine::SceneManager::Get().LoadScene("Title");
    // The title is looked up a frame after the load request, once the new scene is in place.
    Step(kFrame);
    title = SceneNow().Root().Find("Canvas")->GetBehaviour<TitleManager>();
    EXPECT_NE(title, nullptr);
    Step(1.2);
    return *title;
  }
  // A node by name, or by the end of its path ("PanelOption/ButtonBack").
  engine::Node& Find(const std::string& path) {
    // Names such as ButtonBack occur in several panels, so a path with a slash is matched by its
    // end. The added leading slash makes the first part match a whole name, not the tail of a
    // longer one.
    engine::Node* node = path.find('/') == std::string::npos ? SceneNow().Find(path) : FindEnd(SceneNow().Root(), "/" + path);
    EXPECT_NE(node, nullptr) << path;
    return *node;
  }
  // Searches depth first, a node before its children, and returns the first match or null.
  static engine::Node* FindEnd(engine::Node& node, const std::string& end) {
    if (node.Path().ends_with(end)) return &node;
    for (const auto& child : node.Children()) {
      if (engine::Node* found = FindEnd(*child, end)) return found;
    }
    return nullptr;
  }
  bool GuardShown() { return title->panelInputGuard->IsActiveSelf(); }
  float PageAlpha() { return title->textStory->label->color.a; }
  std::string SceneName() { return SceneNow().Name(); }
  // Reads the file itself and not the store, so a value shows up only once it has been written. A
  // file that cannot be opened gives an empty string.
  std::string SaveFile() {
    std::ifstream in(PrefsStore::FileName());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int Clicks() {
    int n = 0;
    // The comparison adds 1 or 0 for each call. The list is not cleared here, so tests compare
    // with a count taken earlier.
    for (const auto& c : audio->calls) n += c == "effect Sounds/SE/TitleMenuClick";
    return n;
  }
  // Taps the story through every page: each page fades in, waits for a tap, fades out.
  void ReadStory() {
    for (int page = 0; page < 9; ++page) {
      // A tap during the fade in would only complete it. Waiting for full alpha makes each tap
      // turn the page, so one tap per page is enough for all nine.
      StepUntil([&] { return PageAlpha() >= 1.0f; });
      Step(0.15);  // the fade's last tick
      Tap(*title->panelStory);
      // Waiting for zero keeps the next round from taking this page's full alpha for the next
      // page's.
      StepUntil([&] { return PageAlpha() <= 0.0f; });
    }
  }

  // Null until LoadTitle runs and replaced by each further load; it belongs to the scene, not to
  // the fixture.
  TitleManager* title = nullptr;
  int townLoads = 0;
  std::vector<std::string> opened;
};

TEST_F(TitleManagerTest, StartsWithItsMusicTheTopMenuAndTheVersion) {
  TitleManager& t = LoadTitle();
  EXPECT_TRUE(Played("music Sounds/BGM/Title loop"));
  EXPECT_EQ(t.panelCurrent, t.panelTop);
  EXPECT_EQ(t.panelTop->group->alpha, 1.0f);
  // Panels out of use are inactive, not just transparent.
  for (engine::Node* hidden : {t.panelOption, t.panelLanguage, t.panelStaffCredit, t.panelStory}) {
    EXPECT_FALSE(hidden->IsActiveSelf()) << hidden->Name();
  }
  EXPECT_FALSE(GuardShown());
  EXPECT_EQ(t.textVersion->label->text, "Ver" + engine::Platform::Version());
  EXPECT_EQ(Find("ButtonStory/Text").label->text, StringData::Get(Str::TM_BUTTON_STORY));
}

TEST_F(TitleManagerTest, FirstChoicePlaysTheStoryAndALaterOneGoesStraightToTown) {
  LoadTitle();
  Tap(Find("ButtonChallenge"));
  EXPECT_TRUE(title->IsStoryRunning());
  // The choice is held in modeStart while the story plays; the game begins in that mode
  // afterwards.
  EXPECT_EQ(title->modeStart, SettingData::Mode::Challenge);
  ReadStory();
  StepUntil([&] { return SceneName() == "Town"; }, 3.0);
  // The flag reads true once the opening has been played. While it is false a mode choice leads
  // through the story, and when it is true the choice goes straight to the town.
  EXPECT_TRUE(TitleManager::IsFirstPlay());
  EXPECT_EQ(townLoads, 1);
  EXPECT_EQ(SettingData::PlayMode(), SettingData::Mode::Challenge);
  // Player data is stored under the name of its mode, so the two games keep separate values.
  EXPECT_TRUE(PrefsStore::HasKey("Challenge.PlayerData.coinCount"));
  EXPECT_FALSE(PrefsStore::HasKey("Story.TitleManager.FirstPlay")) << "the flag is shared by both modes";
  EXPECT_NE(SaveFile().find("TitleManager.FirstPlay : True"), std::string::npos) << "flushed with the player state";

  LoadTitle();  // back at the title: the other mode goes straight to the town
  Tap(Find("ButtonStory"));
  EXPECT_FALSE(title->IsStoryRunning());
  EXPECT_EQ(SettingData::PlayMode(), SettingData::Mode::Story);
  StepUntil([&] { return SceneName() == "Town"; }, 3.0);
  EXPECT_EQ(townLoads, 2);
}

TEST_F(TitleManagerTest, RepeatedModeChoicesStartOneGameAndTapsDuringTheMoveAreSwallowed) {
  TitleManager& t = LoadTitle();
  // With the flag set, both choices below would go straight to the town, so a second load would
  // show up in townLoads.
  TitleManager::SetFirstPlay(true);
  // Direct calls bypass the guard, so it is the manager itself that must ignore the second choice.
  t.OnClickChallengeMode();
  t.OnClickStoyMode();  // a second choice while the town loads
  EXPECT_TRUE(GuardShown());
  Tap(Find("ButtonStory"));  // the guard takes it
  StepUntil([&] { return SceneName() == "Town"; }, 3.0);
  EXPECT_EQ(townLoads, 1);
  EXPECT_EQ(SettingData::PlayMode(), SettingData::Mode::Challenge);

  // The same while the opening story is about to play: the first choice holds.
  TitleManager::SetFirstPlay(false);
  TitleManager& again = LoadTitle();
  again.OnClickStoyMode();
  again.OnClickChallengeMode();
  // A request for a replay must not replace the story already under way, or the chosen mode would
  // be lost at its end.
  again.StartShowStory(false);
  EXPECT_EQ(again.modeStart, SettingData::Mode::Story);
  Step(0.3);
  EXPECT_EQ(again.panelCurrent, again.panelStory);
  // Still the one load from the first half: no game has started while the story plays.
  EXPECT_EQ(townLoads, 1);
}

TEST_F(TitleManagerTest, APanelSwitchBlocksInputUntilTheLastPanelHasFadedIn) {
  TitleManager& t = LoadTitle();
  Tap(Find("ButtonOption"));
  EXPECT_TRUE(GuardShown());
  // Part way through the switch: the option panel has begun to fade in but is not yet full, hence
  // the strict bounds on both sides.
  Step(0.25);
  EXPECT_GT(t.panelOption->group->alpha, 0.0f);
  EXPECT_LT(t.panelOption->group->alpha, 1.0f);
  Tap(Find("PanelOption/ButtonBack"));  // swallowed by the guard
  EXPECT_EQ(t.panelCurrent, t.panelOption);
  // The alpha at the moment of interruption is the ceiling for the next check; a fade out that
  // restarted from 1 would exceed it.
  const float reached = t.panelOption->group->alpha;
  // Called directly, because a tap would be stopped by the guard.
  t.OnClickLanguage();  // a second switch before the first has ended
  Step(kFrame);
  EXPECT_LE(t.panelOption->group->alpha, reached) << "the option panel fades out from where it was";
  // By now the first switch would have ended. It must not lift the guard while the second is still
  // running.
  Step(0.3);
  EXPECT_TRUE(GuardShown()) << "still fading the language panel in";
  StepUntil([&] { return !GuardShown(); });
  EXPECT_EQ(t.panelLanguage->group->alpha, 1.0f);
  EXPECT_FALSE(t.panelOption->IsActiveSelf());
  EXPECT_FALSE(t.panelTop->IsActiveSelf());

  t.SwitchPanel(t.panelLanguage);  // to the panel already shown: nothing happens
  EXPECT_FALSE(GuardShown());
  // Long enough for a full switch, so a panel that wrongly faded out against itself would show
  // here.
  Step(0.6);
  EXPECT_TRUE(t.panelLanguage->IsActiveSelf());
  EXPECT_EQ(t.panelLanguage->group->alpha, 1.0f);
}

TEST_F(TitleManagerTest, FadesOfNoLengthOrWithoutATickJumpToTheirEnd) {
  // Covers a tick of zero, a length of zero and both negative. Each round loads the title again,
  // so the changed fields do not carry over.
  for (const auto& [interval, tick] : {std::pair{0.5f, 0.0f}, std::pair{0.0f, 0.1f}, std::pair{-1.0f, -0.1f}}) {
    SCOPED_TRACE(testing::Message() << interval << " s, tick " << tick);
    TitleManager& t = LoadTitle();
    t.intervalFadeMenu = interval;
    t.intervalTick = tick;
    t.OnClickOption();
    // Two frames are far shorter than the half second of the first case, so full alpha here means
    // a jump, not a finished fade.
    Step(2 * kFrame);
    EXPECT_EQ(t.panelOption->group->alpha, 1.0f);
    EXPECT_FALSE(t.panelTop->IsActiveSelf());
    EXPECT_FALSE(GuardShown());
  }
}

TEST_F(TitleManagerTest, ChoosingALanguageSavesItAtOnceAndRefreshesTheTitle) {
  TitleManager& t = LoadTitle();
  Tap(Find("PanelTop/ButtonLanguage"));
  Step(0.6);
  // The current language has its name in the highlight colour and the other one is white; the two
  // swap after the tap below.
  EXPECT_EQ(t.textJapanese->label->color, t.colorTextLanguageName);
  EXPECT_EQ(t.textEnglish->label->color, (engine::Color{1, 1, 1, 1}));
  const int clicks = Clicks();
  Tap(Find("ButtonEnglish"));
  EXPECT_EQ(Clicks(), clicks + 1);
  // The test does not flush the store itself, so finding the entry in the file shows that the
  // choice wrote it.
  EXPECT_NE(SaveFile().find("StringData.Language : 1 : System.Int32"), std::string::npos) << "in the file at once";
  EXPECT_EQ(t.textEnglish->label->color, t.colorTextLanguageName);
  EXPECT_EQ(t.textJapanese->label->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(t.textLanguage->label->text, "Language");
  EXPECT_EQ(Find("ButtonStory/Text").label->text, "Story") << "the other labels follow the language too";
  Tap(Find("PanelLanguage/ButtonBack"));
  Step(0.6);
  EXPECT_EQ(t.panelCurrent, t.panelTop) << "back to where the language panel was opened from";

  // The second round opens the language panel from the options, so the back button has to return
  // there and not to the top.
  Tap(Find("ButtonOption"));
  Step(0.6);
  Tap(Find("PanelOption/ButtonLanguage"));
  Step(0.6);
  Tap(Find("ButtonJapanese"));
  // No wait is needed after the choice: picking a language switches no panel, so the guard stays
  // down and the tap gets through.
  Tap(Find("PanelLanguage/ButtonBack"));
  Step(0.6);
  EXPECT_EQ(t.panelCurrent, t.panelOption);
  EXPECT_EQ(Find("ButtonTutorial/Text").label->text, StringData::Get(Str::TM_BUTTON_TUTORIAL));
  EXPECT_TRUE(StringData::IsLangJp());
}

TEST_F(TitleManagerTest, TapsShortenTheStoryFadesAndTheReplayReturnsToTheTop) {
  TitleManager& t = LoadTitle();
  Tap(Find("ButtonOption"));
  Step(0.6);
  Tap(Find("ButtonOpening"));
  EXPECT_TRUE(t.IsStoryRunning());
  // Taps are tried only once isUseSkip is set. By then the title image is clear, the sepia
  // background is full and the first page has its text.
  StepUntil([&] { return t.isUseSkip; });
  EXPECT_EQ(t.imageTitle->image->color.a, 0.0f);
  EXPECT_EQ(t.imageBGSepia->image->color.a, 1.0f);
  EXPECT_TRUE(t.imageBottomHide->IsActiveSelf());
  EXPECT_EQ(t.textStory->label->text, StringData::Get(Str::SC_STORY01));

  Step(0.3);  // page 1 fading in: a tap shows it whole
  ASSERT_LT(PageAlpha(), 1.0f);
  Tap(*t.panelStory);
  // Much shorter than the rest of the fade, so full alpha here comes from the tap.
  Step(0.11);
  EXPECT_EQ(PageAlpha(), 1.0f);
  Step(3.0);
  EXPECT_EQ(PageAlpha(), 1.0f) << "a page waits for its tap";
  Tap(*t.panelStory);  // the next tap starts the fade out
  Step(0.3);
  EXPECT_LT(PageAlpha(), 1.0f);
  EXPECT_GT(PageAlpha(), 0.0f);
  Tap(*t.panelStory);  // a tap during the fade out ends it...
  // The text changes only after the old page has gone, so this marks the start of the second page.
  StepUntil([&] { return t.textStory->label->text == StringData::Get(Str::SC_STORY02); });
  Step(0.3);
  EXPECT_GT(PageAlpha(), 0.0f);
  EXPECT_LT(PageAlpha(), 1.0f) << "...but does not also cut the next page's fade in";

  // Page 2 was left untapped so that its fade in could be watched; it is read here, and the loop
  // takes the remaining seven.
  StepUntil([&] { return PageAlpha() >= 1.0f; });
  Step(0.15);
  Tap(*t.panelStory);
  StepUntil([&] { return PageAlpha() <= 0.0f; });
  for (int page = 2; page < 9; ++page) {  // pages 3 to 9
    StepUntil([&] { return PageAlpha() >= 1.0f; });
    Step(0.15);
    Tap(*t.panelStory);
    StepUntil([&] { return PageAlpha() <= 0.0f; });
  }
  StepUntil([&] { return !t.IsStoryRunning(); }, 3.0);
  Step(0.6);
  // The replay was started from the options panel but ends at the top menu.
  EXPECT_EQ(t.panelCurrent, t.panelTop);
  EXPECT_EQ(t.panelTop->group->alpha, 1.0f);
  EXPECT_EQ(t.imageTitle->image->color.a, 1.0f);
  EXPECT_FALSE(t.imageBottomHide->IsActiveSelf());
  EXPECT_FALSE(TitleManager::IsFirstPlay()) << "a replay does not count as the first play";
  EXPECT_EQ(townLoads, 0);
  EXPECT_EQ(SceneName(), "Title");
}

TEST_F(TitleManagerTest, LinksOpenTheAddressesOfTheTextTable) {
  TitleManager& t = LoadTitle();
  Tap(Find("ButtonOption"));
  Step(0.6);
  const int clicks = Clicks();
  // The taps follow each other without a wait, since opening a link switches no panel and raises
  // no guard. Their order is the order expected in the recorded list.
  for (const char* button : {"ButtonPrivacyPolicy", "ButtonMail", "ButtonSocial"}) Tap(Find(button));
  EXPECT_EQ(opened, (std::vector<std::string>{StringData::Get(Str::TW_PRIVACY_POLICY_URL), StringData::Get(Str::TW_MAIL_URL),
                                              StringData::Get(Str::TW_TWITTER_TELVOR_URL)}));
  // The addresses come from the text table, so this also catches an entry that the platform would
  // refuse to open.
  for (const auto& url : opened) EXPECT_TRUE(engine::Platform::IsOpenableUrl(url)) << url;
  EXPECT_EQ(Clicks(), clicks + 3);
  EXPECT_EQ(t.panelCurrent, t.panelOption);
}

TEST_F(TitleManagerTest, TheStaffCreditAndTheHowToPlayPagesOpenFromTheOptions) {
  TitleManager& t = LoadTitle();
  Tap(Find("ButtonOption"));
  Step(0.6);
  Tap(Find("ButtonStaffCredit"));
  Step(0.6);
  EXPECT_EQ(t.panelCurrent, t.panelStaffCredit);
  EXPECT_EQ(Find("TextStaffCredit").label->text, StringData::Get(Str::TM_STAFF_CREDIT_DESC));
  Tap(Find("PanelStaffCredit/ButtonBack"));
  Step(0.6);
  EXPECT_EQ(t.panelCurrent, t.panelOption);
  // The how-to-play pages open as a node of their own and not through a panel switch, so one frame
  // is enough and panelCurrent stays on the options.
  Tap(Find("ButtonTutorial"));
  Step(kFrame);
  engine::Node* viewer = SceneNow().Find("Tutorial");
  // The tap below needs the viewer's close button, so the test stops here if the viewer did not
  // open.
  ASSERT_NE(viewer, nullptr);
  Tap(Find("Tutorial/ButtonClose"));
  Step(kFrame);
  EXPECT_EQ(SceneNow().Find("Tutorial"), nullptr);
  EXPECT_EQ(t.panelCurrent, t.panelOption);
}

}  // namespace
