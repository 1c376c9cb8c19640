/*
 * Drives the tutorial viewer through its own buttons and reads the result from the node tree. Open
 * loads the fixture, shows the viewer on the canvas and steps one frame; the tests then tap
 * buttons and look at which page nodes are active and what the page label says. Closing is tried
 * both over an ordinary scene and in the scene named Tutorial, where it leads to the title
 * instead.
 */
#include "LogCapture.h"
#include "game/battle/TutorialManager.h"
#include "presentation/PresentationFixture.h"

namespace {

class TutorialManagerTest : public PresentationTest {
 protected:
  TutorialManager& Open() {
    Load();
    TutorialManager* viewer = TutorialManager::Show(canvas);
    EXPECT_NE(viewer, nullptr);
    Step(kFrame);
    return *viewer;
  }
  // Collects the index of every active page, so a page left on beside the right one fails the
  // comparison too.
  std::vector<int> Shown(TutorialManager& viewer) {
    std::vector<int> shown;
    // Child order under Pages is the page order, counted from 0, while the label counts from 1:
    // index 9 reads "10 / 10".
    const auto& pages = viewer.GetNode().Find("Pages")->Children();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->IsActiveSelf()) shown.push_back(static_cast<int>(i));
    }
    return shown;
  }
  std::string PageText(TutorialManager& viewer) { return viewer.GetNode().Find("TextPage")->label->text; }
};

TEST_F(TutorialManagerTest, ShowsOnePageAtATimeAndWrapsAroundBothEnds) {
  TutorialManager& viewer = Open();
  ASSERT_EQ(viewer.PageCount(), 10);
  EXPECT_EQ(Shown(viewer), std::vector<int>{0});
  EXPECT_EQ(PageText(viewer), "1 / 10");
  Tap(*viewer.GetNode().Find("ButtonPrevious"));
  EXPECT_EQ(Shown(viewer), std::vector<int>{9}) << "back from the first page is the last";
  EXPECT_EQ(PageText(viewer), "10 / 10");
  Tap(*viewer.GetNode().Find("ButtonNext"));
  EXPECT_EQ(Shown(viewer), std::vector<int>{0}) << "next from the last page is the first";
  Tap(*viewer.GetNode().Find("ButtonNext"));
  EXPECT_EQ(Shown(viewer), std::vector<int>{1});
  EXPECT_EQ(PageText(viewer), "2 / 10");
  EXPECT_TRUE(Played("effect Sounds/SE/ButtonPush"));
}

TEST_F(TutorialManagerTest, CloseRemovesTheViewerOrInTheTutorialSceneLoadsTheTitle) {
  TutorialManager& viewer = Open();
  Tap(*viewer.GetNode().Find("ButtonClose"));
  Step(kFrame);
  EXPECT_EQ(canvas->Find("Tutorial"), nullptr);
  EXPECT_EQ(SceneNow().Name(), "PresentationTest");

  // The lambda holds this flag by reference, so it must outlive the scene load below.
  bool titleLoaded = false;
  engine::SceneManager::Get().Register("Title", [&](engine::Scene&) { titleLoaded = true; });
  // Builds its own Canvas, since the viewer needs a parent to hang on.
  engine::SceneManager::Get().Register("Tutorial", [](engine::Scene& scene) {
    engine::Node& root = scene.Root().CreateChild("Canvas");
    root.rect = engine::RectTransform::Stretch();
    TutorialManager::Show(&root);
  });
  engine::SceneManager::Get().LoadScene("Tutorial");
  // The new scene is looked at after a frame has run.
  Step(kFrame);
  Tap(*SceneNow().Find("ButtonClose"));
  Step(kFrame);
  EXPECT_TRUE(titleLoaded);
}

TEST_F(TutorialManagerTest, WithoutACanvasNothingIsShownAndTheReasonIsLogged) {
  engine::SceneManager::Get().Register("Bare", [](engine::Scene&) {});
  engine::SceneManager::Get().LoadScene("Bare");
  Step(kFrame);
  LogCapture log;
  EXPECT_EQ(TutorialManager::Show(nullptr), nullptr);
  EXPECT_TRUE(log.HasError("no Canvas"));
}

}  // namespace
