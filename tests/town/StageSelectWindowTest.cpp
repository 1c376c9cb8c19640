/*
 * Checks the dungeon list window and the split of a town message into speaker and text. The window
 * tests unlock dungeons, load the prefab, open the window and read names, levels and the page
 * number back from its nodes. Dungeon table, dungeon progress and resource roots are shared by the
 * whole process, so the fixture swaps them in before a test and puts them back after it.
 */
#include "game/town/StageSelectWindowController.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/LayoutLoader.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/DungeonManager.h"
#include "game/town/MessageSpeaker.h"
#include "presentation/PresentationFixture.h"

namespace {

TEST(StageSelectPagingTest, EightDungeonsAPage) {
  struct Case {
    int count, pages;
  };
  // The count is divided by eight and rounded up, so 8 still fit on one page and 9 need two. An
  // empty list counts as one page, so the display reads 1/1 and not 1/0.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{7, 1}, Case{8, 1}, Case{9, 2}, Case{16, 2}, Case{17, 3}}) {
    EXPECT_EQ(StageSelectWindowController::MaxPage(c.count), c.pages) << c.count;
  }
}

TEST(MessageSpeakerTest, TheNameBeforeTheQuoteGoesOnThePlate) {
  struct Case {
    const char* message;
    const char* name;
    const char* text;
  };
  // The split needs a line break followed by an opening quote, with something before it. The break
  // itself is dropped, while the quotes stay in the text.
  for (const Case c : {Case{"マルタ\n「いらっしゃい」", "マルタ", "「いらっしゃい」"},
                       Case{"Marta\n\"Welcome.\"", "Marta", "\"Welcome.\""},
                       Case{"朝の大通り。", "", "朝の大通り。"},
                       Case{"\n「名のない声」", "", "\n「名のない声」"},       // a separator at the start names nobody
                       Case{"一行目\n二行目", "", "一行目\n二行目"}}) {  // a line break alone is no speaker
    const MessageSpeaker::Parts parts = MessageSpeaker::Split(c.message);
    EXPECT_EQ(parts.name, c.name) << c.message;
    EXPECT_EQ(parts.text, c.text) << c.message;
  }
}

// The list window from its prefab, over the dungeon table of tests/fixtures/town/list: ids 1 to 10 with
// levels 1,3,3,7,2,9,4,5,6,8, a tournament (24) and the sealed sanctum (27, level 2).
class StageSelectWindowTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // The roots have to change before the cache is cleared and the instances are reset, or the old
    // table could be picked up again.
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/town/list", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    DungeonData::ResetInstance();
    DungeonManager::ResetInstance();
    build = [this](engine::Node& root) {
      window = engine::LayoutLoader::Instantiate("Prefabs/Town/StageSelectWindow", root);
    };
  }
  void TearDown() override {
    // A test may have put in a callback that refers to its own local variable, which is gone by
    // now, so the link is emptied first.
    DungeonLinks::Get().battle.resetCardAll = {};
    PresentationTest::TearDown();
    DungeonManager::ResetInstance();
    DungeonData::ResetInstance();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
  }
  // Unlocks before loading and opening, so the list is filled from the finished set of dungeons.
  // The window pointer is null until Load has run the build step.
  StageSelectWindowController& Open(std::initializer_list<int> unlocked) {
    for (int id : unlocked) DungeonManager::GetInstance().AddDungeon(id);
    Load();
    auto* list = window->GetBehaviour<StageSelectWindowController>();
    list->OpenWindow(nullptr);
    return *list;
  }
  // The name and level of each shown button, "-" for a hidden one.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (int i = 1; i <= 8; ++i) {
      engine::Node* button = window->Find("ButtonStage" + std::to_string(i));
      shown.push_back(button->IsActiveSelf() ? button->Find("TextName")->label->text + " " +
                                                   button->Find("TextLevel")->label->text
                                             : "-");
    }
    return shown;
  }
  bool Visible(const char* name) { return window->Find(name)->IsActiveSelf(); }
  std::string Page() { return window->Find("TextPage")->label->text; }

  engine::Node* window = nullptr;
};

TEST_F(StageSelectWindowTest, AnEmptyListIsOnePageWithNothingToPress) {
  Open({});
  EXPECT_EQ(Shown(), std::vector<std::string>(8, "-"));
  EXPECT_EQ(Page(), "1/1");
  EXPECT_FALSE(Visible("ButtonPageL"));
  EXPECT_FALSE(Visible("ButtonPageR"));
  // The quest tab waits for the quest list.
  EXPECT_FALSE(window->Find("ButtonTabQuest")->button->interactable);
}

TEST_F(StageSelectWindowTest, PagesOfEightByLevelWithClearedMarks) {
  // The expected strings hold the English words for level and cleared, so the language must be
  // fixed before the window opens.
  StringData::SetLanguage(StringData::Lang::English);
  DungeonManager::GetInstance().AddClearedDungeon(2);
  // Ten table dungeons, the tournament (never listed) and one id the table does not hold.
  auto& list = Open({1, 2, 3, 4, 5, 6, 7, 8, 24, 9, 10, 99});
  // The highest level comes first, and equal levels keep the order of unlocking: 2 and 3 are both
  // level 3. A cleared dungeon shows its mark instead of the level but keeps its place. Of the
  // twelve ids ten are listed, eight here and two on the next page.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Maze 6 Level 9", "Maze 10 Level 8", "Maze 4 Level 7",
                                               "Maze 9 Level 6", "Maze 8 Level 5", "Maze 7 Level 4",
                                               "Maze 2 Cleared", "Maze 3 Level 3"}));
  EXPECT_EQ(Page(), "1/2");
  EXPECT_FALSE(Visible("ButtonPageL"));
  EXPECT_TRUE(Visible("ButtonPageR"));
  Tap(*window->Find("ButtonPageR"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Maze 5 Level 2", "Maze 1 Level 1", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(Page(), "2/2");
  EXPECT_TRUE(Visible("ButtonPageL"));
  EXPECT_FALSE(Visible("ButtonPageR"));
  // Called directly, because the hidden button can't be tapped.
  list.OnClickPageR();  // past the last page it stays
  EXPECT_EQ(Page(), "2/2");
  // Buttons count from 0 here, so button 1 on the second page is 8 + 1 = 9, the last entry.
  EXPECT_EQ(list.GetDungeonIndex(1), 9);
  Tap(*window->Find("ButtonPageL"));
  EXPECT_EQ(Page(), "1/2");
}

TEST_F(StageSelectWindowTest, TheSealedSanctumOnlyTellsItsDoorIsShut) {
  int resets = 0;
  // Counts card resets, so a tap that went on towards entering the dungeon would show up in the
  // number.
  DungeonLinks::Get().battle.resetCardAll = [&resets] { ++resets; };
  Open({27});
  Tap(*window->Find("ButtonStage1"));
  Step(kFrame);
  EXPECT_NE(SceneNow().Root().Find("DialogOk"), nullptr);
  EXPECT_EQ(resets, 0);
  EXPECT_TRUE(window->IsActiveSelf());
  // A button id with no dungeon behind it does nothing.
  LogCapture log;
  window->GetBehaviour<StageSelectWindowController>()->OnClickDungeon(5);
  EXPECT_TRUE(log.HasError("no dungeon behind button 5"));
}

}  // namespace
