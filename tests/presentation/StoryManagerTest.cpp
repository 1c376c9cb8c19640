/*
 * Plays short stories made of panels and checks which panel is shown, when the cover is up and
 * when the title scene is reached. Build describes the panels once as JSON, makes the nodes from
 * it and hands the same JSON to the story behaviour. Each test then steps time or taps the skip
 * area. A fade runs about 5% over its nominal length, which the step sizes allow for.
 */
#include "PresentationFixture.h"
#include "game/presentation/SceneFadeManager.h"
#include "game/presentation/StoryManager.h"

namespace {

// A story scene built in code: panels P1.. with the given settings, the skip area and the fader.
class StoryManagerTest : public PresentationTest {
 protected:
  void Build(nlohmann::json panels, const std::vector<std::string>& extra = {}) {
    // The lambda copies its inputs because it is kept in build and run by Load, and not at this
    // point.
    build = [panels, extra](engine::Node& c) {
      for (const auto& p : panels) {
        engine::Node& panel = c.CreateChild(p["panel"].get<std::string>());
        panel.rect = engine::RectTransform::Stretch();
      }
      for (const auto& name : extra) c.CreateChild(name);
      engine::Node& skip = c.CreateChild("Skip");
      // Covers the whole canvas, so a tap on it stands for a tap anywhere on the story.
      skip.rect = engine::RectTransform::Stretch();
      skip.AddButton();
      engine::LayoutLoader::Instantiate("Prefabs/UI/SceneFadeManager", c);
      c.AddBehaviour<StoryManager>(nlohmann::json{{"skip", "Skip"}, {"panels", panels}});
    };
    titleLoaded = false;
    // A bare scene under the title's name: its builder only records that the story got there.
    engine::SceneManager::Get().Register("Title", [this](engine::Scene&) { titleLoaded = true; });
    Load();
    // Points into the loaded story scene, so it must not be used once the title has replaced that
    // scene.
    story = SceneNow().Root().Find("Canvas")->GetBehaviour<StoryManager>();
  }
  bool Shown(const char* name) {
    engine::Node* n = canvas->Find(name);
    // A panel that no longer exists counts as not shown, the same as a hidden one.
    return n != nullptr && n->IsActiveSelf();
  }
  StoryManager* story = nullptr;
  bool titleLoaded = false;
};

TEST_F(StoryManagerTest, AnEmptyListGoesToTheTitleAtOnce) {
  Build(nlohmann::json::array());
  Step(2 * kFrame);
  EXPECT_TRUE(titleLoaded);
}

TEST_F(StoryManagerTest, AutomaticPanelsFadeInStayFadeOutThenTitle) {
  Build(nlohmann::json::array({{{"panel", "P1"}, {"fadeIn", 1}, {"show", 2}, {"fadeOut", 0.5}},
                               {{"panel", "P2"}, {"fadeIn", 0}, {"show", 1}, {"fadeOut", 0.5}}}));
  EXPECT_TRUE(Shown("P1"));
  EXPECT_FALSE(Shown("P2"));
  // P1 needs 1.05 + 2 + 0.525 = 3.575 s. This step and the next reach 3.6 s, just after the change
  // to P2.
  Step(1.05 + 2.0 + 0.5);  // fade in, show, fade out (0.525)
  Step(0.05);
  EXPECT_FALSE(Shown("P1"));
  EXPECT_TRUE(Shown("P2")) << "no fade-in: shown at once";
  EXPECT_EQ(SceneFadeManager::GetInstance()->GetCoverAlpha(), 0.0f) << "P2 stays under the cover P1 faded out to";
  EXPECT_FALSE(titleLoaded);
  // P2 has no fade-in, so it ends after 1 + 0.525 s, inside the 1.6 s given here.
  Step(1.0 + 0.6);
  EXPECT_TRUE(titleLoaded);
}

TEST_F(StoryManagerTest, ATapShortensOnlyTheFadeAndAManualPanelWaitsForIt) {
  Build(nlohmann::json::array({{{"panel", "P1"}, {"fadeIn", 1}, {"autoNext", false}, {"fadeOut", 0.5}}}));
  SceneFadeManager* fader = SceneFadeManager::GetInstance();
  Step(0.2);
  Tap(*canvas->Find("Skip"));
  Step(0.06);
  EXPECT_FALSE(fader->IsCoverShown()) << "the fade-in jumped to its end";
  Step(5.0);
  EXPECT_TRUE(Shown("P1")) << "a manual panel waits for a tap";
  // This tap starts a fade-out of 0.525 s: the check after 0.3 s falls inside it, the one after
  // 0.6 s beyond it.
  Tap(*canvas->Find("Skip"));
  Step(0.3);
  EXPECT_TRUE(Shown("P1")) << "the fade-out after a tap is not skipped";
  EXPECT_FALSE(titleLoaded);
  Step(0.3);
  EXPECT_TRUE(titleLoaded);  // the scene (and its panel) is gone
}

TEST_F(StoryManagerTest, AClosingPanelWithItsOwnButtonsStays) {
  Build(nlohmann::json::array({{{"panel", "P1"}, {"fadeIn", 0.5}, {"lastInput", "Credits"}}}), {"Credits"});
  EXPECT_FALSE(Shown("Credits"));
  // Far longer than any fade, to show that this panel has no time limit. By then the closing
  // buttons have replaced the skip area.
  Step(30.0);
  EXPECT_FALSE(titleLoaded);
  EXPECT_TRUE(Shown("P1"));
  EXPECT_TRUE(Shown("Credits"));
  EXPECT_FALSE(Shown("Skip"));
  story->OnClickCredits();
  Step(1.1);
  EXPECT_TRUE(titleLoaded);
}

}  // namespace
