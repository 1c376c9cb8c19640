/*
 * Pins down the small helpers of Lib: colour and number text, tolerant number parsing, percent
 * rolls, button captions and picture lookup. Most cases sit in tables that pair an input with its
 * result and, where it matters, with whether an error is logged. Tests that replace something
 * global, the random source or the resource roots, put a working one back afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Resources.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"

namespace {

TEST(Lib, ColorStrings) {
  struct Case {
    engine::Color color;
    const char* expected;
  };
  // Each channel is clamped to 0..1, scaled to 255 and written as two hex digits, alpha last.
  const Case cases[] = {
      {{1, 1, 1, 1}, "#FFFFFFFF"},
      {{1, 0, 0, 1}, "#FF0000FF"},
      {{0.5f, 0.5f, 0.5f, 1}, "#7F7F7FFF"},  // 127.5 truncated
      {{2.0f, -1.0f, 0.0f, 1}, "#FF0000FF"},  // out of range clamped, not wrapped
  };
  for (const auto& c : cases) EXPECT_EQ(Lib::GetColorString(c.color), c.expected);
  EXPECT_EQ(Lib::GetStringWithColorTag("炎", {1, 0, 0, 1}), "<color=#FF0000FF>炎</color>");
}

TEST(Lib, IntListTextRoundTrip) {
  const std::vector<int> list{3, 1, 20};
  EXPECT_EQ(Lib::GetStringByIntList(list), "3,1,20");
  EXPECT_EQ(Lib::GetStringByIntList(std::vector<int>{}), "");
  const std::array<int, 3> array{-1, 0, 7};
  EXPECT_EQ(Lib::GetStringByIntList(array), "-1,0,7");

  // The old entry must be gone afterwards: parsing replaces the list and does not append.
  std::vector<int> back{99};
  Lib::SetIntListByString(back, "3,1,20");
  EXPECT_EQ(back, list);
}

TEST(Lib, IntListFromText) {
  struct Case {
    const char* text;
    std::vector<int> expected;
    bool logs;
  };
  // Empty pieces are skipped silently, while a piece that is no int is skipped with an error.
  // 99999999999 counts as damaged because it does not fit an int.
  const Case cases[] = {
      {"", {}, false},
      {"5", {5}, false},
      {"1,,2", {1, 2}, false},
      {",1,", {1}, false},
      {"1,x,2", {1, 2}, true},  // a damaged piece is dropped, the rest kept
      {"1,99999999999,2", {1, 2}, true},
  };
  for (const auto& c : cases) {
    LogCapture log;
    std::vector<int> list{42};
    Lib::SetIntListByString(list, c.text);
    EXPECT_EQ(list, c.expected) << c.text;
    EXPECT_EQ(!log.errors.empty(), c.logs) << c.text;
  }
}

// Unlike the list form, an array keeps positions: the n-th piece goes to the n-th slot, and an
// empty, damaged or absent piece leaves 0 there.
TEST(Lib, IntArrayFromText) {
  struct Case {
    const char* text;
    std::array<int, 5> expected;
  };
  const Case cases[] = {
      {"7,8", {7, 8, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0}},
      {"1,2,3,4,5,6,7", {1, 2, 3, 4, 5}},  // surplus ignored
      {",3,,4", {0, 3, 0, 4, 0}},          // empty pieces keep their place
      {"1,bad,3", {1, 0, 3, 0, 0}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // Filled with 9 so that a slot the parser failed to write would show.
    std::array<int, 5> array{9, 9, 9, 9, 9};
    Lib::SetIntListByString(array, c.text);
    EXPECT_EQ(array, c.expected) << c.text;
  }
}

TEST(Lib, StringToInt) {
  struct Case {
    const char* text;
    int expected;
    bool logs;
  };
  // The whole text must be one number, with blanks allowed around it and a sign in front. Empty or
  // blank text is 0 without an error; "12abc" is 0 with one, not 12. Both int limits parse, and
  // one past the upper limit is an error.
  const Case cases[] = {
      {"12", 12, false},         {" -3 ", -3, false},         {"+4", 4, false},
      {"", 0, false},            {"   ", 0, false},            {"2147483647", 2147483647, false},
      {"-2147483648", INT32_MIN, false},
      {"abc", 0, true},          {"12abc", 0, true},          {"1 2", 0, true},
      {"-", 0, true},            {"--1", 0, true},            {"99999999999", 0, true},
      {"2147483648", 0, true},   {"1.5", 0, true},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Lib::StringToInt(c.text), c.expected) << c.text;
    EXPECT_EQ(log.HasError("StringToInt: exception "), c.logs) << c.text;
  }
}

// Swaps the global random source for a scripted one whose draws a test queues in advance.
class LibRandom : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    // Install takes ownership, so the raw pointer is taken first. It stays usable until TearDown
    // installs another source.
    random = scripted.get();
    engine::Random::Install(std::move(scripted));
  }
  void TearDown() override { engine::Random::Install(std::make_unique<engine::SeededRandom>()); }
  engine::ScriptedRandom* random = nullptr;
};

TEST_F(LibRandom, PercentRollIsDrawBelowPercent) {
  struct Case {
    int percent;
    int draw;
    bool hit;
  };
  // A roll hits when the draw is below the percentage: at 30, 29 hits and 30 misses. Hence 0
  // percent fails even on the lowest draw and 100 succeeds on 99.
  const Case cases[] = {{0, 0, false}, {100, 99, true}, {30, 29, true}, {30, 30, false}, {1, 0, true}};
  for (const auto& c : cases) {
    random->PushInt(c.draw);
    EXPECT_EQ(Lib::IsPercent100(c.percent), c.hit) << c.percent << " draw " << c.draw;
    // Each roll uses up one draw, so the second function needs its own copy.
    random->PushInt(c.draw);
    EXPECT_EQ(Lib::IsHitPercent(c.percent), c.hit);
  }
}

TEST_F(LibRandom, RandomValueBelowMaxAndZeroForNoRange) {
  random->PushInt(7);
  EXPECT_EQ(Lib::GetRandomValue(10), 7);
  random->PushInt(500);
  EXPECT_EQ(Lib::GetRandomValue(10), 9);  // the draw stays inside [0, max)
  EXPECT_EQ(Lib::GetRandomValue(0), 0);
  EXPECT_EQ(Lib::GetRandomValue(-5), 0);
  // Both queued draws have been used.
  EXPECT_EQ(random->PendingInts(), 0u);
}

TEST(Lib, ButtonEnableColoursItsCaption) {
  engine::Node button("Button");
  button.AddButton();
  // The caption is a child node with its own label, and it is that label whose colour changes with
  // the button's state.
  button.CreateChild("Caption").AddLabel();
  Lib::SetButtonEnable(&button, false);
  EXPECT_FALSE(button.button->interactable);
  EXPECT_EQ(button.FindChild("Caption")->label->color, Const::colorButtonTextDisable);
  Lib::SetButtonEnable(&button, true);
  EXPECT_TRUE(button.button->interactable);
  EXPECT_EQ(button.FindChild("Caption")->label->color, Const::colorButtonTextEnable);
  Lib::SetButtonEnable(nullptr, true);  // no button: nothing happens
}

TEST(Lib, NewLineText) {
  EXPECT_EQ(Lib::AddNewLineText("", "b"), "b");
  EXPECT_EQ(Lib::AddNewLineText("a", "b"), "a\nb");
}

}  // namespace

namespace {

// Pictures shown at three times their size are shipped dense ("Name@3x.png"); the game asks for "Name".
TEST(Lib, LoadSpriteFindsPlainAndDensePicturesAndRefusesUnsafePaths) {
  TempDir root;
  std::filesystem::create_directories(root.path() / "Images/Monster");
  std::ofstream(root.path() / "Images/Monster/Plain.png") << "x";
  std::ofstream(root.path() / "Images/Monster/Dense@3x.png") << "x";
  // The roots are global, so they are saved here and restored at the end for the tests that
  // follow.
  const auto saved = engine::Resources::Roots();
  engine::Resources::SetRoots({root.path()});
  LogCapture log;
  EXPECT_EQ(Lib::LoadSprite("Images/Monster/Plain"), "Images/Monster/Plain");
  // The answer is the name as asked for, without the "@3x" of the file that was found.
  EXPECT_EQ(Lib::LoadSprite("Images/Monster/Dense"), "Images/Monster/Dense");
  EXPECT_FALSE(Lib::LoadSprite("Images/Monster/Missing"));
  EXPECT_FALSE(Lib::LoadSprite("../Images/Monster/Plain"));
  EXPECT_TRUE(log.HasError("LoadSprite: no image = Images/Monster/Missing"));
  engine::Resources::SetRoots(saved);
}

}  // namespace
