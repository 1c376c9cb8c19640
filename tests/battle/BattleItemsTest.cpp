#include "game/battle/BattleItems.h"

#include <gtest/gtest.h>

#include <vector>

#include "EquipFixture.h"
#include "game/battle/ActionGauge.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CardRow.h"
#include "game/data/DungeonEvent.h"
#include "game/data/MonsterDataTable.h"

namespace {

using EnemyType = DungeonLinks::EnemyType;
using Item = Entity_ItemData::Param;

// The monsters of tests/fixtures/battle (1: HP 18, Def 2, no element; 4: HP 28, Def 3, fire; 5: the
// warden, Atk 12, Def 8, Mag 6, Agi 5; 12: HP 320, Def 14, dragon) against a player of evasion 30.
class BattleItemsTest : public EquipFixture {
 protected:
  void SetUp() override {
    EquipFixture::SetUp();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/battle",
                                 std::string(MORVANTIS_TEST_FIXTURES) + "/equipment", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    MonsterDataTable::ResetInstance();
    DungeonEvent::ResetInstance();
    BattleLinks::Get() = {};
    LoadLists(Slots({}), "");
    PlayerStatus::Subsystems().isInBattle = [this] { return session.state.IsInBattle; };
    PlayerData& player = PlayerData::GetInstance();
    player.playerAgi = 30;
    player.playerHp = player.PlayerMaxHp();
    StringData::SetLanguage(StringData::Lang::English);
  }
  void TearDown() override {
    BattleLinks::Get() = {};
    MonsterDataTable::ResetInstance();
    DungeonEvent::ResetInstance();
    EquipFixture::TearDown();
  }
  void Fight(std::vector<int> ids, EnemyType type = EnemyType::Normal) {
    ASSERT_TRUE(session.StartWith(nullptr, type, false, ids).started);
  }
  Entity_MonsterData::Param& Monster(int i) { return session.state.listMonsterInfo[static_cast<std::size_t>(i)].data; }
  static Item MakeItem(int type, int target, int att, int volume) {
    Item item;
    item.ItemID = 90;
    item.ItemType = type;
    item.ItemTarget = target;
    item.ItemAtt = att;
    item.EffectVolume = volume;
    return item;
  }
  static Item DamageItem(int target, int att, int volume) { return MakeItem(2, target, att, volume); }

  CardRow row;
  ActionGauge gauge;
  BattleSession session{row, gauge};
  BattleItems items{session};
};

TEST_F(BattleItemsTest, BlindingDelaysEveryMonsterOnceAndIsRefusedWhenAllAreHeld) {
  Fight({1, 4, 12});
  Monster(1).MonsterHp = 0;  // a dead one is delayed too
  EXPECT_TRUE(items.IsValidateBinding());
  const auto blinded = items.Blind(MakeItem(7, 3, 0, 0));
  EXPECT_EQ(blinded.turns, 3);  // no turns named: three
  EXPECT_EQ(blinded.message, "The monsters are delayed by 3 turns!");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Monster(i).TurnPlus, 3) << i;
  EXPECT_FALSE(items.IsValidateBinding());

  // A monster already at the turn limit of 7 has its counter pushed back instead.
  Fight({1});
  Monster(0).InitMaxTurn(7);
  Monster(0).TurnCount = 6;
  EXPECT_EQ(items.Blind(MakeItem(7, 3, 0, 2)).turns, 2);
  EXPECT_EQ(Monster(0).MaxTurn(), 7);
  EXPECT_EQ(Monster(0).TurnCount, 4);
}

TEST_F(BattleItemsTest, TheDamageItemHitsByElementAndDefenceAtLeastOne) {
  struct Case {
    int itemAtt;
    int monsterId;
    int power;
    int damage;
  };
  const Case cases[] = {
      {2, 4, 40, 49},   // fire on a fire-weak monster: (int)(1.3 x 40) - 3
      {2, 1, 40, 38},   // fire on one without an element: 40 - 2
      {0, 4, 40, 37},   // no element: 40 - 3
      {5, 12, 30, 25},  // dragon-bane on the dragon: (int)(1.3 x 30) - 14
      {1, 12, 10, 1},   // weaker than the defence: 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.itemAtt) + " on " + std::to_string(c.monsterId));
    Fight({c.monsterId});
    EXPECT_EQ(BattleItems::DamageOf(DamageItem(0, c.itemAtt, c.power), Monster(0)), c.damage);
  }
  Fight({1});
  Monster(0).MonsterDef = 60;
  EXPECT_EQ(BattleItems::DamageOf(DamageItem(0, 0, 50), Monster(0)), 1);
}

TEST_F(BattleItemsTest, AllTargetsHitEveryLivingMonsterAndARandomTargetOne) {
  Fight({4, 1, 12});
  Monster(2).MonsterHp = 0;
  auto all = items.UseDamage(DamageItem(0, 2, 20));
  EXPECT_EQ(all.targetSlot, -1);
  ASSERT_EQ(all.hits.size(), 2u);  // the dead dragon is passed over
  EXPECT_EQ(all.hits[0].damage, 23);  // (int)(1.3 x 20) - 3 on the fire-weak imp
  EXPECT_FALSE(all.hits[0].died);
  EXPECT_EQ(Monster(0).MonsterHp, 5);
  EXPECT_EQ(all.hits[1].damage, 18);  // 20 - 2 on the rat: its whole HP
  EXPECT_TRUE(all.hits[1].died);
  EXPECT_EQ(all.hits[1].message, StringData::Format(Str::BE_FMT_SKILL_DAMAGE_FIRE, Monster(1).Name(), 18));
  EXPECT_EQ(session.state.getGold, 5);  // the rat's gold, collected as a card's kill would

  // A random target: only the drawn living monster is hit, with the plain message for no element.
  Fight({1, 4, 12});
  random->PushInt(2);
  auto one = items.UseDamage(DamageItem(3, 0, 20));
  ASSERT_EQ(one.hits.size(), 1u);
  EXPECT_EQ(one.hits[0].monster, 2);
  EXPECT_EQ(one.targetSlot, session.state.listMonsterInfo[2].slot);
  EXPECT_EQ(one.hits[0].message, StringData::Format(Str::BE_FMT_ATTACK_DAMAGE, Monster(2).Name(), 6));
  EXPECT_EQ(Monster(0).MonsterHp, 18);
  EXPECT_EQ(Monster(1).MonsterHp, 28);

  // Nobody left to hit: nothing happens.
  for (int i = 0; i < 3; ++i) Monster(i).MonsterHp = 0;
  EXPECT_TRUE(items.UseDamage(DamageItem(3, 0, 20)).hits.empty());
}

TEST_F(BattleItemsTest, TheEscapeItemGetsAwayExceptFromBossesBrightRoomsAndTournaments) {
  Fight({1});
  Monster(0).MonsterAgi = 50;  // caught every time by a normal attempt
  ASSERT_TRUE(BattleItems::IsForceEscape(session));
  EXPECT_FALSE(session.BattleEscape(false, false));
  Fight({1});
  Monster(0).MonsterAgi = 50;
  EXPECT_TRUE(session.BattleEscape(BattleItems::IsForceEscape(session), false));
  Fight({1});
  EXPECT_FALSE(session.BattleEscape(BattleItems::IsForceEscape(session), true)) << "a bright room";
  Fight({5}, EnemyType::Boss);
  EXPECT_FALSE(BattleItems::IsForceEscape(session));
  EXPECT_FALSE(session.BattleEscape(BattleItems::IsForceEscape(session), false));
  Fight({13}, EnemyType::Tournament);
  EXPECT_FALSE(session.BattleEscape(BattleItems::IsForceEscape(session), false)) << "a tournament bout";
  EXPECT_TRUE(Monster(0).IsMyTurn()) << "a failed escape lets the monsters act";
}

TEST_F(BattleItemsTest, TheSealingTagHalvesTheLastBossOnceAndOnlyInItsRoom) {
  Fight({5}, EnemyType::Boss);
  EXPECT_FALSE(items.IsCanUseItemLastBossWeakening(false));
  EXPECT_FALSE(items.WeakenLastBoss(false));
  EXPECT_EQ(Monster(0).MonsterAtk, 12);
  ASSERT_TRUE(items.IsCanUseItemLastBossWeakening(true));
  EXPECT_TRUE(items.WeakenLastBoss(true));
  EXPECT_EQ(Monster(0).MonsterAtk, 6);
  EXPECT_EQ(Monster(0).MonsterDef, 4);
  EXPECT_EQ(Monster(0).MonsterMag, 3);
  EXPECT_EQ(Monster(0).MonsterAgi, 2);
  EXPECT_FALSE(items.IsCanUseItemLastBossWeakening(true)) << "a second use";
  EXPECT_FALSE(items.WeakenLastBoss(true));
  EXPECT_EQ(Monster(0).MonsterAtk, 6);

  session.state.IsInBattle = false;
  Monster(0).MonsterAgi = 5;
  EXPECT_FALSE(items.IsCanUseItemLastBossWeakening(true)) << "no battle running";
}

}  // namespace
