/*
 * Checks the exploration rules directly, with no dungeon screen: how an area's commands spread
 * over four buttons, how dungeon names read, which hint a fork shows, how rest and springs turn
 * out, and which picture names are accepted. The layout tests take commands from the area table or
 * build their own, then compare the command a button shows with the one its press sends. Tests
 * that depend on language, player state or the random source run on the fixture, which resets the
 * shared singletons around each test; the plain TEST cases do without it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/StringData.h"
#include "game/dungeon/AreaButtonLayout.h"
#include "game/dungeon/ExplorationRules.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Cmd = DungeonArea::Command;
using Kind = DungeonArea::TypeArea;
using Sprite = AreaButtonLayout::Sprite;

// Returns a copy of the first table row that matches. A kind missing from the table gives
// value-initialised sets and no failure here, so the caller's expectations have to notice it.
AreaButtonLayout::CmdSets SetsOf(Kind kind) {
  for (const auto& data : DungeonArea::listAreaData()) {
    if (data.area == kind) return data.cmdSet;
  }
  return {};
}

// The command each of the four buttons sends, through the layout and the index mapping: the button shows
// a slot's caption and its press sends the button's index, which must lead back to that slot's command.
std::array<Cmd, 4> Pressed(const AreaButtonLayout::CmdSets& sets) {
  std::array<Cmd, 4> out{};
  // The sets need at least one command: Plan gives no value for a count of 0, and the loop
  // dereferences the result.
  const auto plan = AreaButtonLayout::Plan(AreaButtonLayout::CountCommands(sets));
  for (int index = 0; index < 4; ++index) {
    const auto& button = (*plan)[static_cast<std::size_t>(index)];
    const auto slot = AreaButtonLayout::SlotForIndex(sets, index);
    // A hidden button or an index without a slot counts as NONE, so the result always has four
    // entries to compare.
    out[static_cast<std::size_t>(index)] = button.shown && slot ? sets[static_cast<std::size_t>(*slot)].command : Cmd::NONE;
    // Two routes to a slot are compared here: the one whose caption the button shows and the one
    // its index maps to. With only slot 1 filled, index 2 must lead back to slot 1. Buttons
    // without a slot, or with an empty one, have nothing to compare.
    if (button.shown && button.slot >= 0 && sets[static_cast<std::size_t>(button.slot)].command != Cmd::NONE) {
      EXPECT_EQ(out[static_cast<std::size_t>(index)], sets[static_cast<std::size_t>(button.slot)].command)
          << "button " << index + 1 << " shows one command and sends another";
    }
  }
  return out;
}

TEST(AreaButtonLayoutTest, TwoThreeAndFourCommandsGiveTheirShapesAndEachPressSendsTheShownCommand) {
  const DungeonArea::CmdSet a{Cmd::EVENT_MERCHANT_BUY_ITEM, Str::DUMMY_TEXT};
  const DungeonArea::CmdSet b{Cmd::EVENT_MERCHANT_BUY_EQUIP, Str::DUMMY_TEXT};
  const DungeonArea::CmdSet c{Cmd::EVENT_IGNORE, Str::DUMMY_TEXT};
  const DungeonArea::CmdSet d{Cmd::EVENT_GANESHAYA_LIFE, Str::DUMMY_TEXT};
  using Sets = AreaButtonLayout::CmdSets;
  struct Case {
    const char* what;
    Sets sets;
    std::array<bool, 4> shown;
    // Only buttons 1 and 3 are compared, as both are shown in every case. Button 1 turns from Wide
    // to Half at three commands, button 3 only at four.
    Sprite first, third;
    // In these rows a Half button has its caption at 17 and a Wide one at 0.
    float firstX, thirdX;
    std::array<Cmd, 4> pressed;
  };
  const Case cases[] = {
      {"corridor: go over a wide back", SetsOf(Kind::Straight), {true, false, true, false}, Sprite::Wide,
       Sprite::Wide, 0, 0, {Cmd::GO, Cmd::NONE, Cmd::BACK, Cmd::NONE}},
      {"stairs", SetsOf(Kind::Down), {true, false, true, false}, Sprite::Wide, Sprite::Wide, 0, 0,
       {Cmd::DOWN, Cmd::NONE, Cmd::BACK, Cmd::NONE}},
      {"fork: left | right over a wide back", SetsOf(Kind::Branch), {true, true, true, false}, Sprite::Half,
       Sprite::Wide, 17, 0, {Cmd::LEFT, Cmd::RIGHT, Cmd::BACK, Cmd::NONE}},
      {"three event choices", Sets{{a, b, c, {}}}, {true, true, true, false}, Sprite::Half, Sprite::Wide, 17, 0,
       {a.command, b.command, c.command, Cmd::NONE}},
      {"four event choices", Sets{{a, b, c, d}}, {true, true, true, true}, Sprite::Half, Sprite::Half, 17, 17,
       {a.command, b.command, c.command, d.command}},
      {"a first slot left empty still puts the second on button 3", Sets{{{}, c, {}, {}}}, {true, false, true, false},
       Sprite::Wide, Sprite::Wide, 0, 0, {Cmd::NONE, Cmd::NONE, c.command, Cmd::NONE}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const auto plan = AreaButtonLayout::Plan(AreaButtonLayout::CountCommands(k.sets));
    // Must stay fatal: the lines below dereference the plan, and so does Pressed.
    ASSERT_TRUE(plan);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ((*plan)[i].shown, k.shown[i]) << "button " << i + 1;
    EXPECT_EQ((*plan)[0].sprite, k.first);
    EXPECT_EQ((*plan)[2].sprite, k.third);
    EXPECT_EQ((*plan)[0].captionX, k.firstX);
    EXPECT_EQ((*plan)[2].captionX, k.thirdX);
    EXPECT_EQ(Pressed(k.sets), k.pressed);
  }
}

TEST(AreaButtonLayoutTest, NoCommandLeavesTheButtonsAndOutOfRangeIndicesSendNothing) {
  EXPECT_FALSE(AreaButtonLayout::Plan(0));
  const auto corridor = SetsOf(Kind::Straight);
  // Index 3 is a real button that a corridor keeps hidden; -1, 4 and 100 lie outside the four.
  for (int index : {-1, 3, 4, 100}) {
    EXPECT_FALSE(AreaButtonLayout::SlotForIndex(corridor, index)) << index;
  }
  // Every area kind offers Back, and on every kind its button sends it.
  for (const auto& data : DungeonArea::listAreaData()) {
    // Pressed also compares shown and sent commands, so this loop runs that check over the whole
    // area table.
    const auto pressed = Pressed(data.cmdSet);
    EXPECT_NE(std::find(pressed.begin(), pressed.end(), Cmd::BACK), pressed.end()) << DungeonArea::AreaName(data.area);
  }
}

class ExplorationRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data directory is switched first, so that PrefsStore reopens with the temporary one
    // already in place.
    dir.UseAsDataDir();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    PrefsStore::Reopen();
    StringData::ResetInstance();
    // English is set explicitly because the name test compares English text and switches to
    // Japanese halfway.
    StringData::SetLanguage(StringData::Lang::English);
    PlayerData::ResetInstance();
  }
  void TearDown() override {
    // Replaces the scripted source a test may have installed, so its leftover draws don't reach
    // the next test.
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    PlayerData::ResetInstance();
    StringData::ResetInstance();
    PrefsStore::Reopen();
  }
  // Outlives TearDown, since the fixture's members are destroyed after it; the last
  // PrefsStore::Reopen still runs while this object exists.
  TempDir dir;
};

TEST_F(ExplorationRulesTest, DungeonNameForms) {
  Entity_DungeonData::Param dungeon;
  dungeon.NameEn = "Mossy Cellar";
  dungeon.Id = 1;
  // The floor counts from 0, so 0 reads B1F and 2 reads B3F; with IsUpStair the B is dropped.
  EXPECT_EQ(ExplorationRules::DungeonName(dungeon, 0), "Mossy Cellar B1F");
  EXPECT_EQ(ExplorationRules::DungeonName(dungeon, 2), "Mossy Cellar B3F");
  dungeon.IsUpStair = true;
  EXPECT_EQ(ExplorationRules::DungeonName(dungeon, 2), "Mossy Cellar 3F");
  dungeon.Id = 17;  // the battle tutorial's ground: the name alone
  EXPECT_EQ(ExplorationRules::DungeonName(dungeon, 2), "Mossy Cellar");

  dungeon.NameEn = "Novice Cup";
  // The Id is still 17 here, yet the round is added: the name-alone form belongs to DungeonName.
  // Rounds run from 0 to 4, and an index on either side gives no name.
  EXPECT_EQ(ExplorationRules::DungeonNameInTournament(dungeon, 0), "Novice Cup Round 1");
  EXPECT_EQ(ExplorationRules::DungeonNameInTournament(dungeon, 4), "Novice Cup Final");
  EXPECT_FALSE(ExplorationRules::DungeonNameInTournament(dungeon, 5));
  EXPECT_FALSE(ExplorationRules::DungeonNameInTournament(dungeon, -1));
  StringData::SetLanguage(StringData::Lang::Japanese);
  // NameEn stays filled in, so the result shows that the language picks the field.
  dungeon.NameJp = "見習い闘技会";
  EXPECT_EQ(ExplorationRules::DungeonNameInTournament(dungeon, 3), "見習い闘技会 準決勝");
}

// Being unmapped is decided before the comparison with the previous area. Way 7 with old 7 is
// Hatena while unmapped and Check once mapped; the row with -1 twice also matches, but stays
// Hatena because it is unmapped.
TEST(ExplorationHintTest, AForkShowsUnseenWaysAndTheWayJustComeFrom) {
  using Hint = ExplorationRules::Hint;
  struct Case {
    int way;
    bool mapped;
    int old;
    Hint hint;
  } const cases[] = {
      {7, false, -1, Hint::Hatena}, {7, false, 7, Hint::Hatena},  // unseen wins, even as the previous area
      {7, true, 7, Hint::Check},    {7, true, 3, Hint::None},     {7, true, -1, Hint::None},
      {-1, false, -1, Hint::Hatena},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ExplorationRules::BranchHint(k.way, k.mapped, k.old), k.hint)
        << "way " << k.way << " mapped " << k.mapped << " old " << k.old;
  }
}

TEST_F(ExplorationRulesTest, RestRollsItsPercentAndSpringsHealOrPoison) {
  auto random = std::make_unique<engine::ScriptedRandom>();
  // Install takes ownership, so this raw pointer is good only while the source stays installed.
  auto* rolls = random.get();
  engine::Random::Install(std::move(random));
  // Each RollRest takes one draw and succeeds when it is below the percentage: at 70, draws 0 and
  // 69 rest, 70 and 99 do not.
  for (int roll : {0, 69}) rolls->PushInt(roll);
  EXPECT_TRUE(ExplorationRules::RollRest(70.0f));
  EXPECT_TRUE(ExplorationRules::RollRest(70.0f));
  for (int roll : {70, 99}) rolls->PushInt(roll);
  EXPECT_FALSE(ExplorationRules::RollRest(70.0f));
  EXPECT_FALSE(ExplorationRules::RollRest(70.0f));

  PlayerData& player = PlayerData::GetInstance();
  player.SetBleed(true);
  player.SetParalysis(true);
  player.SetCurse(true);
  // HP is set low so that any healing by the spring would show.
  player.playerHp = 1;
  const auto recovery = ExplorationRules::DrinkSpring(player, static_cast<int>(DungeonArea::TypeSpring::Recovery));
  EXPECT_EQ(recovery.message, Str::DM_SPRING_RECOVERY);
  EXPECT_EQ(recovery.se, SoundManager::SE::HpRecoverry);
  EXPECT_FALSE(player.isBleed || player.isParalysis || player.isPoison);
  EXPECT_TRUE(player.isCurse) << "a spring leaves the curse";
  EXPECT_EQ(player.playerHp, 1) << "a spring cures, it does not heal";

  // The recovery spring left isPoison false, so the flag checked below comes from this drink.
  const auto poison = ExplorationRules::DrinkSpring(player, static_cast<int>(DungeonArea::TypeSpring::Poison));
  EXPECT_EQ(poison.message, Str::DM_SPRING_POISON);
  EXPECT_EQ(poison.se, SoundManager::SE::Monster_Poison);
  EXPECT_TRUE(player.isPoison);

  // Capture starts before the call that logs. An unknown type gives no message and SE::Max, and
  // reports its number.
  LogCapture log;
  const auto unknown = ExplorationRules::DrinkSpring(player, 7);
  EXPECT_FALSE(unknown.message);
  EXPECT_EQ(unknown.se, SoundManager::SE::Max);
  EXPECT_TRUE(log.HasError("unknown spring type 7"));
}

TEST(ExplorationPictureTest, AreaPicturesComeFromPlainTableNamesOnly) {
  // The folder name appears twice, as the directory and as the prefix of the file name.
  EXPECT_EQ(ExplorationRules::AreaPicturePath("Cellar", "Za"), "Images/Stage/Cellar/Cellar_Za");
  LogCapture log;
  // Separators, dots, spaces, braces and an empty name are each refused; the second argument is a
  // plain name, so the folder alone causes the refusal.
  for (const char* folder : {"../Title", "/etc", "Cellar/..", "Cel lar", "Cellar\\x", "", "Cellar{1}"}) {
    EXPECT_FALSE(ExplorationRules::AreaPicturePath(folder, "A")) << folder;
  }
  // The folder is valid here, which shows that the second name is held to the rule as well.
  EXPECT_FALSE(ExplorationRules::AreaPicturePath("Cellar", "../A"));
  EXPECT_TRUE(log.HasError("refused picture name"));
}

}  // namespace
