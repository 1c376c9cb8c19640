/*
 * Checks the rules that single records apply to their own fields: a monster's turn delay, health
 * and drops, the slot and type tests of equipment, and the labels that equipment, characters,
 * skills and quests build for display. The monster and equipment rules are tested on records
 * filled in by hand, without tables. The label tests use a fixture that resets tables and texts
 * around each test, because they look texts up there and change records inside the singletons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"
#include "game/core/StringData.h"
#include "game/data/CharacterData.h"
#include "game/data/CharacterSkill.h"
#include "game/data/Entity_EquipData.h"
#include "game/data/Entity_MonsterData.h"
#include "game/data/QuestData.h"
#include "game/data/TableCheck.h"

namespace {

using Monster = Entity_MonsterData::Param;
using Equip = Entity_EquipData::Param;

// TurnCountMax and TurnPlus together may not exceed 7. AddMaxTurn puts what fits of the delay into
// TurnPlus, takes the rest off TurnCount down to 0, and returns the turns really applied. With max
// 5, count 3 and delay 4, two go to TurnPlus, two bring the counter to 1, and the result is 4.
TEST(MonsterRecordTest, TurnDelayIsCappedAtSeven) {
  struct Case {
    int max, plus, count, delay;
    int wantPlus, wantCount, wantResult;
  };
  const Case cases[] = {
      {5, 0, 3, 4, 2, 1, 4},  // two turns fit, two come off the counter
      {5, 0, 1, 4, 2, 0, 3},  // the counter cannot pay the rest
      {3, 0, 2, 2, 2, 2, 2},  // within the cap
      {7, 0, 0, 1, 0, 0, 0},  // nothing fits and nothing to take
      {4, 2, 5, 3, 3, 3, 3},  // one turn fits on top of the earlier delay
  };
  for (const auto& c : cases) {
    Monster m;
    m.TurnCountMax = c.max;
    m.TurnPlus = c.plus;
    m.TurnCount = c.count;
    // This call has to come first, as it changes the two fields checked after it.
    EXPECT_EQ(m.AddMaxTurn(c.delay), c.wantResult) << c.max << "/" << c.count;
    EXPECT_EQ(m.TurnPlus, c.wantPlus) << c.max << "/" << c.count;
    EXPECT_EQ(m.TurnCount, c.wantCount) << c.max << "/" << c.count;
  }
  Monster m;
  // The cap holds for the starting value too: 9 is cut to 7.
  m.InitMaxTurn(9);
  EXPECT_EQ(m.TurnCountMax, 7);
}

TEST(MonsterRecordTest, BattleCopyHealthAndDrops) {
  Monster sheet;
  sheet.MonsterHp = 30;
  sheet.MonsterDef = 10;
  sheet.TurnCount = 4;
  auto random = std::make_unique<engine::ScriptedRandom>();
  // CreateCopy draws one number and keeps it in the copy, so the drop is settled when the copy is
  // made and later questions about it agree.
  random->PushInt(42);
  engine::Random::Install(std::move(random));
  Monster copy = sheet.CreateCopy();
  // The script held a single roll. The usual source is put back at once, since this test has no
  // fixture to do it.
  engine::Random::Install(std::make_unique<engine::SeededRandom>());
  EXPECT_EQ(copy.DropItemRandomPercent, 42);
  EXPECT_EQ(copy.HpMax, 30);
  // The sheet's counter of 4 is not carried over; a copy starts at 0.
  EXPECT_EQ(copy.TurnCount, 0);
  // AddHp returns the points really gained, which HpMax limits: none at 30 of 30, and all 12 after
  // health has dropped to 0.
  EXPECT_EQ(copy.AddHp(5), 0);  // already full
  copy.AddDamage(50);
  EXPECT_EQ(copy.MonsterHp, 0);
  EXPECT_TRUE(copy.IsDead());
  EXPECT_EQ(copy.AddHp(12), 12);
  // 10 less 35% is 6.5, which comes out as 7.
  copy.AddDownDefPercent(0.35f);
  EXPECT_EQ(copy.DefCalced(), 7);
  // A reduction above 100% stops at 0 and does not turn the defence negative.
  copy.AddDownDefPercent(2.0f);
  EXPECT_EQ(copy.DefCalced(), 0);

  // Bands are cumulative in column order (item 30, equipment 20, material 10, stone 5), even without an id.
  struct Drop {
    int itemId, roll;
    const char* want;
  };
  // The upper limits are 30, 50, 60 and 65. Roll 10 without an item id passes over the item and,
  // being below 50, gives the equipment. 50 is the first roll for the material, 60 the first for
  // the stone, and 65 the first that drops nothing.
  for (const Drop d : {Drop{-1, 10, "equip"}, Drop{3, 10, "item"}, Drop{3, 30, "equip"}, Drop{3, 49, "equip"},
                       Drop{3, 50, "material"}, Drop{3, 60, "crystal"}, Drop{3, 65, "none"}}) {
    Monster m;
    m.DropItemId = d.itemId;
    m.DropItemRate = 30;
    m.DropEquipId = 5;
    m.DropEquipRate = 20;
    m.DropMaterialId = 2;
    m.DropMaterialRate = 10;
    m.DropCrystalRate = 5;
    m.DropItemRandomPercent = d.roll;
    // Asked in column order; the first yes decides.
    const std::string got = m.IsHaveDropItem()       ? "item"
                            : m.IsHaveDropEquip()    ? "equip"
                            : m.IsHaveDropMaterial() ? "material"
                            : m.IsHaveDropCrystal()  ? "crystal"
                                                     : "none";
    EXPECT_EQ(got, d.want) << d.itemId << " roll " << d.roll;
    EXPECT_EQ(m.IsHaveDropTreasure(), got != "none");
  }
}

// Type and hand together decide the slot. Type 4 held as Sub goes to the shield slot and still
// counts as a physical weapon, while type 9 goes there even with Main and is no weapon of either
// kind.
TEST(EquipRecordTest, TypePredicatesAndMonsterAttribute) {
  struct Case {
    int type;
    Equip::HandType hand;
    bool weaponSlot, shieldSlot, physical, magical, armor;
  };
  const Case cases[] = {
      {5, Equip::HandType::Main, true, false, true, false, false},
      {4, Equip::HandType::Sub, false, true, true, false, false},
      {1, Equip::HandType::TwoHand, true, false, true, false, false},
      {8, Equip::HandType::Main, true, false, false, true, false},
      {23, Equip::HandType::Main, true, false, false, true, false},
      {9, Equip::HandType::Main, false, true, false, false, false},
      {14, Equip::HandType::Main, false, false, false, false, true},
      {0, Equip::HandType::Main, false, false, false, false, false},
      {30, Equip::HandType::Main, false, false, false, false, false},  // out of range: matches nothing
  };
  for (const auto& c : cases) {
    Equip e;
    e.EquipType = c.type;
    e.TypeHand = c.hand;
    EXPECT_EQ(e.IsWeaponSlotItem(), c.weaponSlot) << c.type;
    EXPECT_EQ(e.IsShieldSlotItem(), c.shieldSlot) << c.type;
    EXPECT_EQ(e.IsPhysicalWeapon(), c.physical) << c.type;
    EXPECT_EQ(e.IsMagicalWeapon(), c.magical) << c.type;
    EXPECT_EQ(e.IsArmor(), c.armor) << c.type;
  }
  Equip e;
  using M = Entity_MonsterData::Param::AttrType;
  e.Attr = 1;  // Light
  EXPECT_EQ(e.GetValidateMonsterType(), M::Light);
  e.Attr = 4;  // Ice
  EXPECT_EQ(e.GetValidateMonsterType(), M::Ice);
  // A value with no matching monster type gives None.
  e.Attr = 9;
  EXPECT_EQ(e.GetValidateMonsterType(), M::None);
  // One special function can cover several resistances: 6 answers for both poison and curse.
  e.SpecialFunc = 6;
  EXPECT_TRUE(e.IsResistPoison() && e.IsResistCurse());
}

// Records whose texts come from the text table (the fixture's few rows).
class RecordTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.UseAsDataDir();
    PrefsStore::Reopen();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/data/lookups", MORVANTIS_ASSETS});
    TableCheck::ResetAll();
    StringData::ResetInstance();
    // Asking for the instance after the roots are set has the texts ready before the test body
    // starts.
    StringData::GetInstance();
  }
  // Tests write into records owned by the tables, such as friendship and rewards, so these are
  // dropped together with the roots.
  void TearDown() override {
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    TableCheck::ResetAll();
    StringData::ResetInstance();
  }
  TempDir data;
};

TEST_F(RecordTextTest, SpecialFunctionLabels) {
  Equip e;
  // The error messages below begin with this name.
  e.NameJp = "剣";
  e.SpecialFunc = 1;
  // The fraction is cut off and not rounded: 25.9 is shown as 25.
  e.SpecialFuncParam = 25.9f;
  EXPECT_EQ(e.SpecialFuncName(), "毒耐性 25%");
  e.SpecialFunc = 9;
  e.SpecialFuncParam = 3.0f;
  EXPECT_EQ(e.SpecialFuncName(), "力+3");
  e.SpecialFunc = 0;
  EXPECT_EQ(e.SpecialFuncName(), "なし");
  LogCapture log;
  // An unknown function, like an unknown type further down, still yields a placeholder label, so
  // the caller has a text to show; the error tells which item is at fault.
  e.SpecialFunc = 13;
  EXPECT_EQ(e.SpecialFuncName(), "ダミー");
  EXPECT_TRUE(log.HasError("剣 's SpecialFunc is invalidate!"));
  e.EquipType = 24;
  EXPECT_EQ(e.TypeName(), "ダミー");
  EXPECT_TRUE(log.HasError("剣 's EquipType is invalidate!"));
}

TEST_F(RecordTextTest, CharacterNamesAndSkillTexts) {
  auto* aren = CharacterData::GetInstance().GetCharacterByIndex(50);
  ASSERT_NE(aren, nullptr);
  EXPECT_EQ(aren->BarName(), "旅人");  // never befriended
  // One point of friendship is enough to replace the general word with the name.
  aren->friendship = 1;
  EXPECT_EQ(aren->BarName(), "アレン");
  EXPECT_TRUE(aren->IsUnlockedCharacter());  // character 50 always counts
  EXPECT_FALSE(CharacterData::GetInstance().GetCharacterByIndex(51)->IsUnlockedCharacter());
  EXPECT_TRUE(aren->Hours[8] && aren->Hours[20] && !aren->Hours[21]);

  auto& skills = CharacterSkill::GetInstance();
  EXPECT_EQ(skills.GetItemData(2)->Desc(), "杖装備時魔攻+5");
  EXPECT_FLOAT_EQ(skills.GetItemData(2)->BoostPercent(), 5.0f);
  EXPECT_FLOAT_EQ(skills.GetItemData(1)->BoostPercent(), 20.0f);
}

TEST_F(RecordTextTest, QuestTexts) {
  auto* quest = QuestData::GetInstance().GetItemData(4);
  ASSERT_NE(quest, nullptr);
  // Changes the table's own record, so that the parts of the text have known values: material 7 is
  // 苔 and item 3 is 薬草.
  quest->KeyMaterialId = 7;
  quest->RewardItemId = 3;
  quest->RewardAmount = 2;
  const engine::Color red{1, 0, 0, 1};
  const engine::Color green{0, 1, 0, 1};
  // Each colour channel becomes two hex digits with alpha last, so {1, 0, 0, 1} is FF0000FF. Each
  // filled-in value gets a tag of its own.
  EXPECT_EQ(quest->GetDesc(red, green, red, green),
            "<color=#00FF00FF>一</color>で<color=#FF0000FF>苔</color>を<color=#FF0000FF>3</color>個。"
            "報酬<color=#FF0000FF>薬草</color>×<color=#00FF00FF>2</color>");
  EXPECT_EQ(quest->RewardDesc(), "薬草×2");
  // The item reward stays set, which is what shows the precedence: gold hides the item, and the
  // stones set below hide both.
  quest->RewardGold = 50;
  EXPECT_EQ(quest->NameRewardItem(), "金貨");
  EXPECT_EQ(quest->RewardDesc(), "金貨50枚");
  quest->RewardStone = 3;
  EXPECT_EQ(quest->NameRewardItem(), "魔石");  // stones win over gold
  EXPECT_EQ(quest->RewardDesc(), "魔石3個");
  quest->KeyMonsterId = 40;  // unknown: no name, not the first monster's
  EXPECT_EQ(quest->NameMonster(), "");
  EXPECT_EQ(quest->GetClearText(), "「苔集め」達成");
  EXPECT_EQ(QuestData::GetInstance().GetItemData(7)->RewardDesc(), "魂の移し替え");
}

}  // namespace
