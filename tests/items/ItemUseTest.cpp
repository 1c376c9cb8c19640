/*
 * Runs the item rules without a screen: a test describes the place in a Situation, hands it to
 * ItemUse::Use with a table item and the player, and reads the answer from the Outcome. The kind
 * tells whether the item was consumed, refused, handed to the battle, started as a timed use or
 * ignored, and the messages, sound and popup flag are checked beside it. OpenRandomBox is called
 * directly with a chosen roll. The tests share the PlayerData singleton, so the tables with
 * effects on the player reset it before each case.
 */
#include "game/items/ItemUse.h"

#include <gtest/gtest.h>

#include <functional>

#include "ItemFixture.h"
#include "LogCapture.h"
#include "game/core/StringData.h"

namespace {

using Kind = ItemUse::Kind;
using BattleItem = ItemUse::BattleItem;
using SE = SoundManager::SE;
using Situation = ItemUse::Situation;

// The fixture's character 50 has Vit 5: 50 HP at most, level 1 with 10 experience to the next level.
class ItemUseTest : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    // The expected lines below are English literals such as "Healed 30.", and item names are
    // compared through ItemNameEn, so the language has to be fixed here.
    StringData::SetLanguage(StringData::Lang::English);
  }
  static PlayerData& P() { return PlayerData::GetInstance(); }
  // Left out, the Situation is a default one, which the rules treat as the town: no battle, no
  // dungeon and no card row.
  static ItemUse::Outcome Use(int id, const Situation& s = {}) { return ItemUse::Use(Item(id), s, P()); }
  // A battle sets the dungeon flag as well, so cases using this also prove that the battle wins
  // over the dungeon. isValidateBinding has to be true for the flash ball, item 7, to be accepted;
  // the boss flag and the card callback stay at their defaults.
  static Situation InBattle() {
    Situation s;
    s.isInBattle = true;
    s.isInDungeon = true;
    s.isValidateBinding = true;
    return s;
  }
  static Situation InDungeon() {
    Situation s;
    s.isInDungeon = true;
    return s;
  }
  static std::string Text(Str str) { return StringData::Get(str); }
};

// Runs the same ids outside and inside a battle, so only the place can explain a different answer.
// The refusal is compared for refused cases alone; DUMMY_TEXT fills the field in the others.
TEST_F(ItemUseTest, TheTargetDecidesWhereAnItemMayBeUsed) {
  struct Case {
    int id;
    bool inBattle;
    Kind kind;
    Str refusal;
  };
  const Case cases[] = {
      {2, false, Kind::Refused, Str::IWC_DESC_ITEM_FOR_MONSTER},            // all enemies
      {7, false, Kind::Refused, Str::IWC_DESC_ITEM_FOR_MONSTER},            // a random enemy
      {6, false, Kind::Refused, Str::IWC_DESC_ITEM_FOR_PLAYER_IN_BATTLE},   // the player in battle
      {12, false, Kind::Refused, Str::IWC_DESC_ITEM_FOR_PLAYER_IN_BATTLE},
      {2, true, Kind::HandOver, Str::DUMMY_TEXT},
      {7, true, Kind::HandOver, Str::DUMMY_TEXT},
      {6, true, Kind::HandOver, Str::DUMMY_TEXT},
      {12, true, Kind::Consumed, Str::DUMMY_TEXT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.inBattle ? " in battle" : " outside"));
    // A fresh player for each case keeps the effect of one item, such as the attack boost of item
    // 12, from deciding the next.
    PlayerData::ResetInstance();
    const auto outcome = Use(c.id, c.inBattle ? InBattle() : InDungeon());
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == Kind::Refused) {
      EXPECT_EQ(outcome.msg2, Text(c.refusal));
    }
  }
  // A player item is allowed anywhere.
  P().AddDamage(40);
  // 40 damage leaves 10 of 50 HP and the first herb brings that to 40. The player is still 10
  // short, so the second herb is consumed too instead of being refused for full HP.
  EXPECT_EQ(Use(1).kind, Kind::Consumed);
  EXPECT_EQ(Use(1, InBattle()).kind, Kind::Consumed);
}

TEST_F(ItemUseTest, EveryEffectOnThePlayerAppliesOrIsRefusedLeavingThePlayerAsItWas) {
  // One row is one use: before prepares a fresh player, and after checks what became of it. A null
  // after skips that check, and an empty se means that no sound is expected.
  struct Case {
    const char* what;
    int id;
    std::function<void(PlayerData&)> before;
    Kind kind;
    std::string msg2;                        // the result line or the refusal
    std::function<bool(PlayerData&)> after;  // the player afterwards
    std::optional<SE> se;
  };
  const auto hp = [](int value) { return [value](PlayerData& p) { return p.PlayerHp() == value; }; };
  const auto none = [](PlayerData&) {};
  // The messages give the amount really gained, not the one in the table: a herb at 45 of 50 HP
  // reports 5, and a scroll worth 3 reports 1 when only one point fits below MaxGp. The life fruit
  // adds 20 percent of 50, so both the maximum and the current HP become 60. Refused boosts must
  // leave the old value alone: an attack boost of 0.35 is neither replaced by 0.2 nor added to.
  const Case cases[] = {
      {"a herb heals 30", 1, [](PlayerData& p) { p.AddDamage(40); }, Kind::Consumed, "Healed 30.", hp(40), SE::HpRecoverry},
      {"a herb heals up to the maximum", 1, [](PlayerData& p) { p.AddDamage(5); }, Kind::Consumed, "Healed 5.", hp(50),
       SE::HpRecoverry},
      {"a herb at full HP", 1, none, Kind::Refused, Text(Str::IWC_ERROR_HP_FULL), hp(50), std::nullopt},
      {"stamina tea heals as HP", 18, [](PlayerData& p) { p.AddDamage(45); }, Kind::Consumed, "Healed 40.", hp(45),
       SE::HpRecoverry},
      {"stamina tea at full HP", 18, none, Kind::Refused, Text(Str::IWC_ERROR_HP_FULL), hp(50), std::nullopt},
      {"an antidote cures poison", 3, [](PlayerData& p) { p.SetPoison(true); }, Kind::Consumed, "Poison gone.",
       [](PlayerData& p) { return !p.isPoison; }, SE::HpRecoverry},
      {"an antidote without poison", 3, none, Kind::Refused, Text(Str::IWC_ERROR_POISON), nullptr, std::nullopt},
      {"softstone cures stone", 4, [](PlayerData& p) { p.SetStone(true); }, Kind::Consumed, "Stone gone.",
       [](PlayerData& p) { return !p.isStone && p.CountStonePhase() == 0; }, SE::HpRecoverry},
      {"softstone without stone", 4, none, Kind::Refused, Text(Str::IWC_ERROR_STONE), nullptr, std::nullopt},
      {"holy water lifts a curse", 5, [](PlayerData& p) { p.SetCurse(true); }, Kind::Consumed, "Curse gone.",
       [](PlayerData& p) { return !p.isCurse; }, SE::HpRecoverry},
      {"holy water without a curse", 5, none, Kind::Refused, Text(Str::IWC_ERROR_CURSE), nullptr, std::nullopt},
      {"an elixir cures everything", 9,
       [](PlayerData& p) {
         // Lost HP, bleeding and confusion together, so curing only one of them would not pass.
         p.AddDamage(30);
         p.SetBleed(true);
         p.SetConfuse();
       },
       Kind::Consumed, "All well.", [](PlayerData& p) { return p.PlayerHp() == 50 && !p.isBleed && !p.isConfuse; },
       SE::HpRecoverry},
      {"an elixir on a healthy player", 9, none, Kind::Refused, Text(Str::IWC_ERROR_RECOVERY_ALL), hp(50), std::nullopt},
      {"a wise fruit raises one level", 8, [](PlayerData& p) { p.playerExp = 3; }, Kind::Consumed, "Up 1.",
       [](PlayerData& p) { return p.PlayerLv() == 2 && p.PlayerExp() == 0; }, SE::LvUp},
      {"a wise fruit at level 99", 8,
       [](PlayerData& p) {
         // The experience is set as well, to show that a refused fruit does not clear it the way a
         // successful one does, where 3 points become 0 at level 2.
         p.playerLv = 99;
         p.playerExp = 1234;
       },
       Kind::Refused, Text(Str::IWC_NO_EFFECT), [](PlayerData& p) { return p.PlayerLv() == 99 && p.PlayerExp() == 1234; },
       std::nullopt},
      {"a power seed gives 20 percent", 12, none, Kind::Consumed, "Attack +20%.",
       [](PlayerData& p) { return p.skillUpPercentAtk == 0.2f; }, SE::HpRecoverry},
      {"a second power seed", 12, [](PlayerData& p) { p.SkillUpAtk(0.35f); }, Kind::Refused, Text(Str::IWC_ERROR_ATK_UP),
       [](PlayerData& p) { return p.skillUpPercentAtk == 0.35f; }, std::nullopt},
      {"a feather gives 15 percent", 13, none, Kind::Consumed, "Evasion +15%.",
       [](PlayerData& p) { return p.skillUpPercentAvoid == 0.15f; }, SE::CardMatch},
      {"a second feather", 13, [](PlayerData& p) { p.SkillUpAvoid(0.15f); }, Kind::Refused, Text(Str::IWC_ERROR_AGI_UP),
       [](PlayerData& p) { return p.skillUpPercentAvoid == 0.15f; }, std::nullopt},
      {"a life fruit adds 20 percent of max HP", 17, none, Kind::Consumed, "Max HP +10.",
       [](PlayerData& p) { return p.skillUpMaxHp == 10 && p.PlayerMaxHp() == 60 && p.PlayerHp() == 60; }, SE::HpRecoverry},
      {"a second life fruit", 17, [](PlayerData& p) { p.SetUpMaxHp(20); }, Kind::Refused,
       Text(Str::BE_PLUS_MAXHP_NO_EFFECT), [](PlayerData& p) { return p.skillUpMaxHp == 10; }, std::nullopt},
      {"a scroll gives 3 growth points", 20, [](PlayerData& p) { p.playerGp = 1; }, Kind::Consumed, "GP +3.",
       [](PlayerData& p) { return p.PlayerGp() == 4; }, SE::HpRecoverry},
      {"a scroll at the growth-point limit", 20, [](PlayerData& p) { p.playerGp = PlayerData::MaxGp; }, Kind::Refused,
       Text(Str::IWC_ERROR_GP_FULL), [](PlayerData& p) { return p.PlayerGp() == PlayerData::MaxGp; }, std::nullopt},
      {"a scroll just below the limit gives what fits", 20, [](PlayerData& p) { p.playerGp = PlayerData::MaxGp - 1; },
       Kind::Consumed, "GP +1.", [](PlayerData& p) { return p.PlayerGp() == PlayerData::MaxGp; }, SE::HpRecoverry},
      {"the doll works by itself", 14, none, Kind::Refused, Text(Str::IWC_DESC_ITEM_FOR_AUTO), nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData::ResetInstance();
    c.before(P());
    // All rows run in battle because the power seed is refused outside one, while items for the
    // player are accepted in either place.
    const auto outcome = Use(c.id, InBattle());
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.msg2, c.msg2);
    EXPECT_EQ(outcome.se, c.se);
    // The popup flag must go with the level-up sound and with no other; an empty se compares
    // unequal to LvUp, so refusals expect false.
    EXPECT_EQ(outcome.isLevelUpPopup, c.se == SE::LvUp);
    if (c.kind == Kind::Consumed) {
      EXPECT_EQ(outcome.msg1, "You used " + Item(c.id).ItemNameEn + ".");
    }
    // An empty std::function tests false, and calling it would throw, hence the check.
    if (c.after) {
      EXPECT_TRUE(c.after(P()));
    }
  }
}

// Here the answer depends on where the player is. Sorting the bag for a find and a tournament both
// start from the plain dungeon, so the one extra flag is what turns the accepted stone into a
// refused one.
TEST_F(ItemUseTest, TheTimedUsesAskForTheirPlace) {
  struct Case {
    const char* what;
    int id;
    Situation situation;
    Kind kind;
    Str refusal;
  };
  Situation town;
  Situation organising = InDungeon();
  organising.isInOrganizeForItemFull = true;
  Situation tournament = InDungeon();
  tournament.isInTournament = true;
  // The stone has one refusal for the town and another shared by battle, sorting and tournament.
  // The box is accepted even with the default Situation.
  const Case cases[] = {
      {"the warp stone in town", 16, town, Kind::Refused, Str::BE_WARP_NO_EFFECT_IN_TOWN},
      {"the warp stone in battle", 16, InBattle(), Kind::Refused, Str::BE_WARP_NO_EFFECT_IN_BATTLE},
      {"the warp stone while sorting for a find", 16, organising, Kind::Refused, Str::BE_WARP_NO_EFFECT_IN_BATTLE},
      {"the warp stone in a tournament", 16, tournament, Kind::Refused, Str::BE_WARP_NO_EFFECT_IN_BATTLE},
      {"the warp stone in a dungeon", 16, InDungeon(), Kind::WarpStone, Str::DUMMY_TEXT},
      {"the witch's eye in town", 15, town, Kind::Refused, Str::BE_WITCH_EYE_NO_EFFECT},
      {"the witch's eye in battle", 15, InBattle(), Kind::Refused, Str::BE_WARP_NO_EFFECT_IN_BATTLE},
      {"the witch's eye in a dungeon", 15, InDungeon(), Kind::WitchEye, Str::DUMMY_TEXT},
      {"the random box anywhere", 10, town, Kind::RandomBox, Str::DUMMY_TEXT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = Use(c.id, c.situation);
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == Kind::Refused) {
      EXPECT_EQ(outcome.msg2, Text(c.refusal));
    } else {
      // An accepted timed use carries the item's own ItemComment2En in the field where a refusal
      // puts its reason.
      EXPECT_EQ(outcome.msg2, Item(c.id).ItemComment2En);
    }
  }
}

TEST_F(ItemUseTest, MonsterItemsGoToTheBattleOnlyWhenItCanTakeThem) {
  // The kind is HandOver for all three, so battleItem is what tells the battle which effect to
  // carry out.
  EXPECT_EQ(Use(2, InBattle()).battleItem, BattleItem::Damage);
  EXPECT_EQ(Use(6, InBattle()).battleItem, BattleItem::Escape);
  EXPECT_EQ(Use(7, InBattle()).battleItem, BattleItem::Blinding);

  Situation delayed = InBattle();
  delayed.isValidateBinding = false;  // every living monster is already held back
  const auto blinded = Use(7, delayed);
  EXPECT_EQ(blinded.kind, Kind::Refused);
  EXPECT_EQ(blinded.msg2, Text(Str::BE_STOP_TURN_NO_EFFECT));

  // The sealing tag: only in a running battle, only against the last boss not yet weakened.
  EXPECT_EQ(Use(19, InDungeon()).msg2, Text(Str::IWC_DESC_ITEM_FOR_MONSTER));
  // InBattle leaves the boss flag unset, so the tag passes the check for a battle and is stopped
  // by the next one, with a different message than in the dungeon.
  EXPECT_EQ(Use(19, InBattle()).msg2, Text(Str::BE_WARP_NO_EFFECT_IN_BATTLE));
  Situation boss = InBattle();
  boss.isCanUseItemLastBossWeakening = true;
  EXPECT_EQ(Use(19, boss).kind, Kind::HandOver);
  EXPECT_EQ(Use(19, boss).battleItem, BattleItem::BossWeakening);

  // A table row that aims a monster item at the player, or a type outside the list, does nothing.
  LogCapture log;
  // Nothing is kept apart from Refused: it answers a table row that makes no sense, and the log
  // names the trouble. The capture has to exist before these uses, or their errors would be
  // missed.
  EXPECT_EQ(Use(23, InBattle()).kind, Kind::Nothing);
  EXPECT_TRUE(log.HasError(ItemUse::TargetPlayerLog));
  EXPECT_EQ(Use(22, InBattle()).kind, Kind::Nothing);
  EXPECT_TRUE(log.HasError("invalid item type? 25"));
  EXPECT_EQ(Use(21, InBattle()).kind, Kind::Nothing);  // a heal aimed at the player in battle only
}

TEST_F(ItemUseTest, TheWhetstoneRaisesACardWhenTheRowCan) {
  // With levelUpCard unset there is no row to ask, and the use must end in a refusal instead of
  // calling an empty function.
  Situation s = InBattle();
  EXPECT_EQ(Use(11, s).msg2, Text(Str::IWC_ERROR_CARD_LEVEL));  // no card row
  int asked = 0;
  s.levelUpCard = [&asked](int levels) {
    // Notes how many levels were requested, then says no: the row's answer decides between refusal
    // and consumption, and one whetstone asks for one level.
    asked = levels;
    return false;
  };
  EXPECT_EQ(Use(11, s).kind, Kind::Refused);
  EXPECT_EQ(asked, 1);
  s.levelUpCard = [](int) { return true; };
  const auto raised = Use(11, s);
  EXPECT_EQ(raised.kind, Kind::Consumed);
  EXPECT_EQ(raised.se, SE::CardMatch);
}

// The roll is passed in as 0, 1 or 2, so no random source is needed. The player is not reset
// between the parts, which is why level and HP are set by hand on the way.
TEST_F(ItemUseTest, TheRandomBoxLevelsUpHealsOrLeavesOneHpButNeverKills) {
  const auto& box = Item(10);
  // 0: a level (or nothing at the top).
  P().AddDamage(10);
  auto outcome = ItemUse::OpenRandomBox(box, 0, P());
  EXPECT_EQ(outcome.kind, Kind::Consumed);
  EXPECT_EQ(P().PlayerLv(), 2);
  EXPECT_EQ(outcome.msg2, Text(Str::IWC_LEVELUP));
  EXPECT_TRUE(outcome.isLevelUpPopup);
  // At level 99 the same roll has nothing to give: the message says so and no sound is set.
  P().playerLv = 99;
  outcome = ItemUse::OpenRandomBox(box, 0, P());
  EXPECT_EQ(outcome.msg2, Text(Str::IWC_NO_EFFECT));
  EXPECT_FALSE(outcome.se.has_value());
  // Puts the level back so that the remaining rolls run on a low-level player again.
  P().playerLv = 1;

  // 1: everything restored.
  P().SetPoison(true);
  outcome = ItemUse::OpenRandomBox(box, 1, P());
  EXPECT_FALSE(P().isPoison);
  EXPECT_EQ(P().PlayerHp(), 50);
  EXPECT_EQ(outcome.se, SE::HpRecoverry);

  // 2: a blow down to exactly 1 HP, also from 1 HP.
  for (int start : {50, 2, 1}) {
    SCOPED_TRACE(start);
    // Writes the HP straight to the field. From 50 the blow takes 49, from 2 it takes 1 and from 1
    // it takes nothing, yet sound and message must be the same each time.
    P().playerHp = start;
    outcome = ItemUse::OpenRandomBox(box, 2, P());
    EXPECT_EQ(P().PlayerHp(), 1);
    EXPECT_FALSE(P().IsDead());
    EXPECT_EQ(outcome.se, SE::Monster_Cut);
    EXPECT_EQ(outcome.msg2, StringData::Format(Str::IWC_HP_1, P().PlayerName()));
  }
}

}  // namespace
