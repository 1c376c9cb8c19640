/*
 * Checks the text table at run time: lookup by id and by name, the switch between Japanese and
 * English, and the answers when a name, a row or the whole table is missing. StringData keeps one
 * shared instance, so the fixture first points the preferences and the resource roots at test data
 * and then resets it. A test that changes the roots or the stored language resets it again, so
 * that a new instance reads them. Layout labels and StringLoad are checked against the same table.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/BehaviourRegistry.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"
#include "game/GameSetup.h"
#include "game/core/StringData.h"
#include "game/core/StringLoad.h"

namespace {

// A small text table in a fresh data folder: rows out of order, a Japanese-only row, a format.
class StringDataTest : public ::testing::Test {
 protected:
  // The data folder is set before the store reopens, so no language from an earlier run is read.
  // The instance is reset last, once everything it reads from is in place.
  void SetUp() override {
    data.UseAsDataDir();
    PrefsStore::Reopen();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/core/strings"});
    engine::Resources::ClearCache();
    StringData::ResetInstance();
  }
  // Puts the shipped assets back, with no cached fixture file or text table left for later tests.
  void TearDown() override {
    StringData::ResetInstance();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
  }
  TempDir data;
};

TEST_F(StringDataTest, LooksUpTextsByIdInTheCurrentLanguage) {
  LogCapture log;
  EXPECT_EQ(StringData::GetLanguage(), StringData::Lang::Japanese);  // nothing stored yet
  EXPECT_EQ(StringData::Get(Str::SC_STORY01), "一行目\n二行目");   // "\n" pairs become line breaks
  EXPECT_EQ(StringData::Get(Str::SC_STORY02), "日本語だけ");
  EXPECT_EQ(StringData::Get(Str::SC_STORY03), "三");  // rows are matched by name, not position
  EXPECT_TRUE(log.HasError("row order differs"));
  EXPECT_EQ(StringData::Format(Str::TOWN_BAR__FMT_TALK_INFO, 12), "12の噂");

  StringData::SetLanguage(StringData::Lang::English);
  EXPECT_FALSE(StringData::IsLangJp());
  EXPECT_EQ(StringData::Get(Str::SC_STORY01), "line one\nline two, with a comma");
  EXPECT_EQ(StringData::Get(Str::SC_STORY02), "");  // no fallback to Japanese
  // Get returns the pattern as stored; the placeholder is filled only by Format.
  EXPECT_EQ(StringData::Get("TOWN_BAR__FMT_TALK_INFO"), "Rumour of {0}");
  EXPECT_EQ(StringData::Get(Str::TOWN_PLACE_STREET), "");  // an id without a row
}

TEST_F(StringDataTest, UnknownNamesAndIdsAreLoggedAndAnsweredSafely) {
  LogCapture log;
  // The two ways in fail differently: an unknown name yields the text ダミー, an id out of range
  // yields an empty string.
  EXPECT_EQ(StringData::Get("NO_SUCH_TEXT"), "ダミー");
  EXPECT_TRUE(log.HasError("GetStr invalid name: NO_SUCH_TEXT"));
  EXPECT_EQ(StringData::GetStrByName("ALSO_MISSING"), Str::DUMMY_TEXT);
  EXPECT_TRUE(log.HasError("GetStrByName: not found = ALSO_MISSING"));
  EXPECT_EQ(StringData::GetStrByName("SC_STORY02"), Str::SC_STORY02);
  EXPECT_FALSE(StringData::FindStr("sc_story02").has_value());  // names are exact
  // Ids count from 0, so kStrCount is the first value past the end, and -1 below is the last
  // before the start.
  EXPECT_EQ(StringData::Get(static_cast<Str>(kStrCount)), "");
  EXPECT_TRUE(log.HasError("GetStringData: id is invalidate! " + std::to_string(kStrCount)));
  EXPECT_EQ(StringData::Get(static_cast<Str>(-1)), "");

  StringData::SetText(nullptr, Str::SC_STORY01);
  EXPECT_TRUE(log.HasError("SetText: text is null!"));
  engine::Label label;
  StringData::SetText(&label, Str::SC_STORY03);
  EXPECT_EQ(label.text, "三");
}

TEST_F(StringDataTest, LayoutLabelsAndStringLoadFollowTheLanguage) {
  GameSetup::Install();  // installs the layout text resolver
  EXPECT_EQ(engine::LayoutLoader::ResolveText("SC_STORY03"), "三");
  // Unlike Get, the resolver answers an unknown name with no value at all, so a layout's literal
  // text can be told apart from an id name.
  EXPECT_FALSE(engine::LayoutLoader::ResolveText("NO_SUCH_TEXT").has_value());

  StringData::SetLanguage(StringData::Lang::English);
  EXPECT_EQ(engine::LayoutLoader::ResolveText("SC_STORY03"), "three");
  engine::Node node("Caption");
  node.AddLabel().text = "before";
  // As a layout's {"type": "StringLoad", "stringIdName": ...} creates it.
  auto* load = dynamic_cast<StringLoad*>(node.AddBehaviour(engine::BehaviourRegistry::Get().Create(
      "StringLoad", node, nlohmann::json{{"type", "StringLoad"}, {"stringIdName", "SC_STORY03"}})));
  ASSERT_NE(load, nullptr);
  // The flag is static and so shared by every StringLoad. The test ends with it true; left false,
  // it would keep later Start calls from setting their labels.
  StringLoad::isUpdateOnStart = false;
  load->Start();
  EXPECT_EQ(node.label->text, "before");
  StringLoad::isUpdateOnStart = true;
  load->Start();
  EXPECT_EQ(node.label->text, "three");
}

TEST_F(StringDataTest, MissingTableShowsIdNames) {
  TempDir empty;
  engine::Resources::SetRoots({empty.path()});
  engine::Resources::ClearCache();
  // The fixture's reset came before the roots changed, so a second one is needed for the table to
  // be looked for in the empty folder.
  StringData::ResetInstance();
  LogCapture log;
  // Without a table the id's own name is shown, whereas a missing row in a loaded table gives an
  // empty string.
  EXPECT_EQ(StringData::Get(Str::SC_STORY01), "SC_STORY01");
  EXPECT_TRUE(log.HasError("Excel Data Read Error!"));
}

TEST_F(StringDataTest, LanguageSurvivesARestart) {
  StringData::SetLanguage(StringData::Lang::English);
  // The language has to reach the file before Reopen reads it again; if the write fails, the rest
  // proves nothing.
  ASSERT_TRUE(PrefsStore::Flush(false));
  // A new process: the store reads the file again and the text table is created afresh.
  PrefsStore::Reopen();
  StringData::ResetInstance();
  EXPECT_EQ(StringData::GetLanguage(), StringData::Lang::English);
  EXPECT_EQ(StringData::Get(Str::SC_STORY03), "three");
}

TEST_F(StringDataTest, StoredLanguageOutsideTheTwoFallsBackToJapanese) {
  // 2 and -1 lie just outside the two valid values, and 99 is far off.
  for (int stored : {2, -1, 99}) {
    PrefsStore::SetInt(StringData::LanguageKey, stored);
    StringData::ResetInstance();
    // The capture starts after the reset and still catches the error, so the stored value is read
    // on first use, not by ResetInstance.
    LogCapture log;
    EXPECT_EQ(StringData::GetLanguage(), StringData::Lang::Japanese) << stored;
    EXPECT_TRUE(log.HasError("unknown language " + std::to_string(stored))) << stored;
    EXPECT_EQ(StringData::Get(Str::SC_STORY02), "日本語だけ");
  }
}

}  // namespace
