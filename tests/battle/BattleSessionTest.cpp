#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "EquipFixture.h"
#include "game/battle/ActionGauge.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CardRow.h"
#include "game/battle/CardUse.h"
#include "game/battle/EnemyPhase.h"
#include "game/data/CharacterData.h"
#include "game/data/DungeonEvent.h"
#include "game/data/MonsterDataTable.h"
#include "game/data/SkillData.h"

namespace {

using EnemyType = DungeonLinks::EnemyType;
using Action = EnemyActionRules::Action;

// The monsters and floors of tests/fixtures/battle, and a player of STR 20, DEX 10, INT 15, MEN 6... with no equipment: physical attack 20, physical defence 10,
// magical attack 15, magical defence 5, evasion 30 (out of battle; a guard raises both defences in it).
// Battles against the shipped monsters (monster 1: HP 18, Def 2, Agi 6, gold 5, exp 4; monster 2: HP 24,
// Mag 2, Agi 2, gold 6, exp 5; monster 12: Atk 22).
class BattleSessionTest : public EquipFixture {
 protected:
  void SetUp() override {
    EquipFixture::SetUp();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/battle",
                                 std::string(MORVANTIS_TEST_FIXTURES) + "/equipment", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    MonsterDataTable::ResetInstance();
    DungeonEvent::ResetInstance();
    BattleLinks::Get() = {};
    LoadLists(Slots({}), "");  // nothing equipped
    PlayerStatus::Subsystems().isInBattle = [this] { return session.state.IsInBattle; };
    PlayerData& player = PlayerData::GetInstance();
    player.playerVit = 10;
    player.playerStr = 20;
    player.playerDex = 10;
    player.playerInt = 15;
    player.playerMen = 5;
    player.playerAgi = 30;
    player.SetPlayerName("アレン");
    player.playerHp = player.PlayerMaxHp();
  }
  void TearDown() override {
    BattleLinks::Get() = {};
    MonsterDataTable::ResetInstance();
    DungeonEvent::ResetInstance();
    EquipFixture::TearDown();
  }
  BattleSession::StartResult Fight(std::vector<int> ids, EnemyType type = EnemyType::Normal,
                                   const Entity_DungeonEvent::Param* floor = nullptr) {
    return session.StartWith(floor, type, false, ids);
  }
  void Hand(std::array<int, 5> ids) {
    for (int i = 0; i < 5; ++i) row.SetCard(i, ids[static_cast<std::size_t>(i)]);
  }
  MonsterInfo& Monster(int i) { return session.state.listMonsterInfo[static_cast<std::size_t>(i)]; }

  CardRow row;
  ActionGauge gauge;
  BattleSession session{row, gauge};
  CardUse use{session};
  EnemyPhase enemies{session};
};

TEST_F(BattleSessionTest, ABattleStartsWithItsMonstersTurnCountsAndFiveGaugePoints) {
  const auto start = Fight({1, 2, 12});
  ASSERT_TRUE(start.started);
  EXPECT_EQ(start.message, "穴ネズミが現れた！\n苔スライムが現れた！\n燠火の竜が現れた！");
  ASSERT_EQ(session.state.GetMonsterCount(), 3);
  // evasion 30: agility 6 -> d 24 -> 3; 2 -> 28 -> 3; 8 -> 22 -> 3
  EXPECT_EQ(Monster(0).data.TurnCountMax, 3);
  EXPECT_EQ(Monster(0).data.HpMax, 18);
  EXPECT_EQ(gauge.countGauge, 5);
  EXPECT_TRUE(session.state.IsInBattle);
  EXPECT_TRUE(session.state.isFirstBadStatusSkip);
  EXPECT_EQ(start.bgm, SoundManager::BGM::Battle);

  BattleSession other{row, gauge};
  EXPECT_TRUE(other.StartWith(nullptr, EnemyType::Normal, true, {1}).started);
  EXPECT_EQ(gauge.countGauge, 0) << "a first strike starts the gauge at 0";
  EXPECT_TRUE(other.DecideFirstMove(true).monstersFirst);
  EXPECT_TRUE(other.state.listMonsterInfo[0].data.IsMyTurn());
}

TEST_F(BattleSessionTest, ABattleWithNoMonsterDoesNotStart) {
  Entity_DungeonEvent::Param empty;  // every monster id -1
  for (EnemyType type : {EnemyType::Boss, EnemyType::Goddess, EnemyType::Mimic, EnemyType::Normal}) {
    EXPECT_FALSE(session.Start(&empty, type, false, -1).started);
    EXPECT_FALSE(session.state.IsInBattle);
  }
}

// Hand-computed: a physical card (power 1.0) on monster 1: 20 - 2 = 18, its whole HP; a magical card on
// monster 2: 15 - 2 = 13; each costs its level.
TEST_F(BattleSessionTest, CardsOnMonstersDealTheirDamageAndCostTheirLevel) {
  ASSERT_TRUE(Fight({1, 2}).started);
  Hand({11, 16, 12, 17, 13});
  random->PushInt(0);  // the miss roll of monster 1 (agility 6 can avoid): a hit
  const CardUse::Result slash = use.UseOnMonster(0, 0);
  EXPECT_EQ(slash.kind, CardUse::Kind::Attack);
  ASSERT_EQ(slash.hits.size(), 1u);
  EXPECT_EQ(slash.hits[0].damage, 18);
  EXPECT_TRUE(slash.hits[0].died);
  EXPECT_EQ(slash.hits[0].message, "穴ネズミに斬りかかった！　18のダメージ！");
  EXPECT_EQ(gauge.countGauge, 4);
  EXPECT_EQ(session.state.getGold, 5);
  EXPECT_EQ(session.state.getExp, 4);
  EXPECT_EQ(session.state.listDestroyedMonsterId, std::vector<int>{1});

  const CardUse::Result bolt = use.UseOnMonster(1, 1);  // agility 2 never avoids: no roll
  EXPECT_EQ(bolt.kind, CardUse::Kind::Magic);
  EXPECT_EQ(bolt.hits[0].damage, 13);
  EXPECT_EQ(Monster(1).data.MonsterHp, 24 - 13);
  EXPECT_EQ(gauge.countGauge, 3);

  const CardUse::Result dead = use.UseOnMonster(2, 0);
  EXPECT_EQ(dead.refusal, CardUse::Refusal::NoTarget) << "a dead monster cannot be attacked";
  EXPECT_EQ(use.UseOnMonster(2, 7).refusal, CardUse::Refusal::NoTarget) << "nor one that is not there";
  gauge.SetCountGauge(2);
  const CardUse::Result refused = use.UseOnMonster(4, 1);
  EXPECT_EQ(refused.refusal, CardUse::Refusal::NotEnoughGauge);
  EXPECT_EQ(refused.needed, 3);
  EXPECT_EQ(gauge.countGauge, 2) << "a refused card spends nothing";
}

TEST_F(BattleSessionTest, AGuardCutsMonsterDamageAndAHealRestoresAndCures) {
  ASSERT_TRUE(Fight({12}).started);
  Hand({11, 17, 11, 16, 16});
  // A guard of 30 %: defence 10 x 1.3 = 13 in battle; the wyrm's 22 - 13 = 9, cut by 30 % = 6.3 -> 6.
  const CardUse::Result guard = use.UseOnPlayer(0);
  EXPECT_EQ(guard.kind, CardUse::Kind::Guard);
  EXPECT_FLOAT_EQ(guard.guardPoint, 30.0f);
  EXPECT_EQ(guard.message, "身を固めた！　受けるダメージが30%減る！");
  EXPECT_EQ(enemies.GetCalcDamage(22, static_cast<int>(session.Status().physicalDef), false), 6);
  PlayerData& player = PlayerData::GetInstance();
  player.playerHp = 50;
  player.SetBleed(true);
  player.SetParalysis(true);
  player.SetPoison(true);
  // A level 2 heal: (int)(0.4 x (15 + 5)) = 8; it cures bleeding and paralysis, not poison.
  const CardUse::Result heal = use.UseOnPlayer(1);
  EXPECT_EQ(heal.kind, CardUse::Kind::Heal);
  EXPECT_EQ(heal.healed, 8);
  EXPECT_EQ(player.playerHp, 58);
  EXPECT_FALSE(player.isBleed);
  EXPECT_FALSE(player.isParalysis);
  EXPECT_TRUE(player.isPoison);
  EXPECT_EQ(heal.message, "体力が8回復した！\n出血 麻痺が治った！");
  EXPECT_EQ(player.skillUpPercentDef, 0.0f) << "the next card action ends the guard";
  EXPECT_EQ(gauge.countGauge, 5 - 1 - 2);
  EXPECT_EQ(use.UseOnPlayer(4).refusal, CardUse::Refusal::None) << "a level 1 card with 2 points";
}

TEST_F(BattleSessionTest, VictoryPaysTwiceWhatTheDestroyedMonstersCollected) {
  ASSERT_TRUE(Fight({1, 2}).started);
  std::vector<int> reported;
  BattleLinks::Get().counters.addDestroyMonster = [&reported](int id) {
    reported.push_back(id);
    return false;
  };
  const int gold = PlayerData::GetInstance().coinCount;
  Monster(0).data.MonsterHp = 0;
  session.DestroyedMonster(0, true);
  Monster(1).data.MonsterHp = 0;
  session.DestroyedMonster(1, true);
  EXPECT_EQ(session.Decide(false), BattleSession::Next::Victory);
  const BattleSession::Victory victory = session.Win();
  EXPECT_EQ(victory.exp, 18);
  EXPECT_EQ(victory.gold, 22);
  EXPECT_EQ(victory.winMessage, "苔スライムを倒した！\n経験値18と22ゴールドを手に入れた！");
  EXPECT_EQ(PlayerData::GetInstance().coinCount, gold + 22);
  EXPECT_EQ(reported, (std::vector<int>{1, 2}));
  EXPECT_TRUE(session.state.listDestroyedMonsterId.empty()) << "reported once";
  EXPECT_FALSE(session.state.IsInBattle);
}

// A monster that runs away leaves without counting: no gold, no quest report, not the last destroyed one,
// and a battle whose monsters all ran away ends without a win.
TEST_F(BattleSessionTest, AMonsterThatRunsAwayIsNotCountedAsDestroyed) {
  ASSERT_TRUE(Fight({2, 1}).started);
  Monster(0).data.MonsterHp = 0;
  session.DestroyedMonster(0, true);
  MonsterInfo& runner = Monster(1);  // the rat's other rates are 02 and 08
  runner.data.ActRate01 = 100;
  runner.data.ActRate02 = runner.data.ActRate08 = 0;
  runner.data.SetMyTurn();
  const auto acted = enemies.Act();
  ASSERT_TRUE(acted.has_value());
  EXPECT_EQ(acted->action, Action::RunAway);
  EXPECT_TRUE(acted->ranAway);
  EXPECT_EQ(acted->title, "穴ネズミは逃げ出した！");
  EXPECT_EQ(session.state.GetMonsterCount(), 1);
  EXPECT_EQ(session.state.listDestroyedMonsterId, std::vector<int>{2});
  EXPECT_EQ(session.state.lastDeadMonsterIndex, 0) << "the slime stays the last destroyed";
  EXPECT_EQ(session.state.getGold, 6);

  ASSERT_TRUE(Fight({1}).started);
  Monster(0).data.ActRate02 = Monster(0).data.ActRate08 = 0;
  Monster(0).data.ActRate01 = 100;
  Monster(0).data.SetMyTurn();
  EXPECT_TRUE(enemies.Act()->ranAway);
  EXPECT_TRUE(enemies.AllRanAway());
  EXPECT_TRUE(session.state.listDestroyedMonsterId.empty());
}

TEST_F(BattleSessionTest, TournamentBoutsReportEachKillOnceAndEndAfterTheFifth) {
  const Entity_DungeonEvent::Param* arena = DungeonEvent::GetInstance().GetData(24, 0);
  ASSERT_NE(arena, nullptr);
  std::vector<int> reported;
  BattleLinks::Get().counters.addDestroyMonster = [&reported](int id) {
    reported.push_back(id);
    return false;
  };
  session.state.indexTournamentEnemy = 0;
  ASSERT_TRUE(session.Start(arena, EnemyType::Tournament, false, -1).started);
  for (int bout = 0; bout < 5; ++bout) {
    ASSERT_EQ(session.state.GetMonsterCount(), 1);
    EXPECT_EQ(Monster(0).data.MonsterID, 13 + bout);
    Monster(0).data.MonsterHp = 0;
    session.DestroyedMonster(0, true);
    const BattleSession::Victory victory = session.Win();
    EXPECT_EQ(victory.tournamentNext, bout < 4) << bout;
    EXPECT_EQ(victory.tournamentDone, bout == 4) << bout;
    if (victory.tournamentNext) {
      ASSERT_TRUE(session.StartNextOpponent().started);
    }
  }
  EXPECT_EQ(reported, (std::vector<int>{13, 14, 15, 16, 17}));
}

TEST_F(BattleSessionTest, EscapeNeverFromABossABrightRoomOrATournament) {
  Entity_DungeonEvent::Param bossRoom;
  bossRoom.MonsterIdBoss = 5;
  ASSERT_TRUE(session.Start(&bossRoom, EnemyType::Boss, false, -1).started);
  EXPECT_EQ(session.StartEscape(), BattleSession::EscapeStart::CannotEscape);
  EXPECT_EQ(gauge.countGauge, 5);

  ASSERT_TRUE(Fight({1}).started);  // agility 6 x 3 - evasion 30 < 0: never caught
  gauge.SetCountGauge(2);
  EXPECT_EQ(session.StartEscape(), BattleSession::EscapeStart::NotEnoughGauge);
  gauge.SetCountGauge(3);
  EXPECT_EQ(session.StartEscape(), BattleSession::EscapeStart::Attempt);
  EXPECT_EQ(gauge.countGauge, 0);
  EXPECT_FALSE(session.BattleEscape(false, true)) << "a bright room";
  EXPECT_TRUE(Monster(0).data.IsMyTurn()) << "caught: every monster acts now";
  Monster(0).data.ResetTurn();
  const int turn = PlayerData::GetInstance().playerTurn;
  EXPECT_TRUE(session.BattleEscape(false, false));
  EXPECT_EQ(PlayerData::GetInstance().playerTurn, turn + 1);

  const Entity_DungeonEvent::Param* arena = DungeonEvent::GetInstance().GetData(24, 0);
  ASSERT_TRUE(session.Start(arena, EnemyType::Tournament, false, -1).started);
  EXPECT_FALSE(session.BattleEscape(true, false)) << "not even with the escape item";
}

TEST_F(BattleSessionTest, MergingCostsOnePointAndIsRefusedWithoutIt) {
  ASSERT_TRUE(Fight({1}).started);
  Hand({11, 11, 16, 12, 17});
  gauge.SetCountGauge(0);
  const BattleSession::MergeResult refused = session.Merge(0, 1);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.needed, 1) << "a merge asks for 1 point";
  gauge.SetCountGauge(1);
  const BattleSession::MergeResult merged = session.Merge(0, 1);
  EXPECT_TRUE(merged.done);
  EXPECT_EQ(row.cards[1].CardID, 12);
  EXPECT_FALSE(row.cards[0].IsEmpty()) << "the dragged slot is dealt anew";
  EXPECT_EQ(gauge.countGauge, 0);
  gauge.SetCountGauge(5);
  EXPECT_TRUE(session.Merge(3, 4).done);
  EXPECT_EQ(row.cards[4].CardID, 22) << "a physical and a magical card of level 2: the level 2 skill card";
  row.SetCard(3, 13);
  EXPECT_FALSE(session.Merge(2, 3).done) << "16 onto a level 3 physical card: no merge";
}

TEST_F(BattleSessionTest, SpecialCardsComeEveryTenLevelsOfOneKind) {
  ASSERT_TRUE(Fight({12}).started);
  auto counted = [&](int id) {
    CardRow r;
    r.SetCard(0, id);
    return session.AddCountUseCardLv(r.cards[0]);
  };
  EXPECT_EQ(counted(13), CardStatus::Effect::Dummy);
  EXPECT_EQ(counted(14), CardStatus::Effect::Dummy);
  EXPECT_EQ(counted(13), CardStatus::Effect::Slash) << "3 + 4 + 3 = 10";
  EXPECT_EQ(session.state.countUsePhysicalCardLv, 0);
  EXPECT_EQ(counted(19), CardStatus::Effect::Dummy);
  EXPECT_EQ(session.state.countUseMagicCardLv, 4);
  EXPECT_TRUE(session.DealCard(2, CardStatus::Effect::Slash)) << "the first special card: the notice";
  EXPECT_EQ(row.cards[2].CardID, 15);
  EXPECT_TRUE(row.cards[2].IsSpecial);
  EXPECT_FALSE(session.DealCard(3, CardStatus::Effect::Spell)) << "the notice shows once";
  EXPECT_EQ(counted(15), CardStatus::Effect::Dummy);
  gauge.SetCountGauge(0);
  EXPECT_TRUE(use.IsCanAttackCard(row.cards[2])) << "a special card needs no points";
}

}  // namespace

namespace {

// Each action of a monster with a scripted random source: the Ember Wyrm (attack 22, magic 18, 320 HP,
// hurt by 20) against defence 10, magic defence 5 and evasion 30; only the tested rate is 100.
TEST_F(BattleSessionTest, EachMonsterActionDoesWhatItSaysToThePlayer) {
  struct Case {
    const char* what;
    Action action;
    int evasionRoll;  // -1: the action takes no evasion roll
    int hp;           // the player's HP after it
    const char* message;
  };
  const Case cases[] = {
      {"card level down", Action::CardLevelDown, -1, 100, "カードのレベルが下がった！"},
      {"curse", Action::Curse, -1, 100, "アレンは呪われた！　20ターン後に命を落とす！"},
      {"bleeding attack", Action::BleedAttack, 50, 88, "アレンは12のダメージを受け、血が流れ出した！"},
      {"stone", Action::Stone, 50, 100, "アレンの体が石になり始めた！　10ターンごとに石化が進む！"},
      {"paralysis", Action::Paralysis, 50, 100, "アレンは体がしびれて動けない！"},
      {"poison", Action::Poison, 50, 100, "アレンは毒に侵された！"},
      {"heal", Action::Heal, -1, 100, "燠火の竜の体力が20回復した！"},
      {"spell: 18 - 5", Action::Spell, 50, 87, "アレンは13のダメージを受けた！"},
      {"critical: 22 - (int)(10 x 0.25)", Action::CriticalAttack, 50, 80, "アレンは20のダメージを受けた！"},
      {"attack: 22 - 10", Action::Attack, 50, 88, "アレンは12のダメージを受けた！"},
      {"an evaded attack", Action::Attack, 29, 100, "アレンは攻撃をかわした！"},
      {"an evaded poison", Action::Poison, 0, 100, "アレンは攻撃をかわした！"},
  };
  for (const Case& c : cases) {
    PlayerData& player = PlayerData::GetInstance();
    player.RecoveryResurrection();
    ASSERT_TRUE(Fight({12}).started);
    Hand({12, 16, 25, 0, 11});
    auto& wyrm = Monster(0).data;
    for (int i = 1; i <= 10; ++i) {
      int* rates[] = {&wyrm.ActRate01, &wyrm.ActRate02, &wyrm.ActRate03, &wyrm.ActRate04, &wyrm.ActRate05,
                      &wyrm.ActRate06, &wyrm.ActRate07, &wyrm.ActRate08, &wyrm.ActRate09, &wyrm.ActRate10};
      *rates[i - 1] = i == EnemyActionRules::RateIndex(c.action) ? 100 : 0;
    }
    wyrm.MonsterHp = wyrm.HpMax - 20;
    wyrm.SetMyTurn();
    const int index = EnemyActionRules::RateIndex(c.action);
    const int chooseRolls = index == 0 ? 10 : 11 - index;
    for (int i = 0; i < chooseRolls; ++i) random->PushInt(0);
    if (c.evasionRoll >= 0) random->PushInt(c.evasionRoll);
    const auto acted = enemies.Act();
    ASSERT_TRUE(acted.has_value()) << c.what;
    EXPECT_EQ(acted->action, c.action) << c.what;
    EXPECT_EQ(random->PendingInts(), 0u) << c.what << ": the rolls taken";
    EXPECT_EQ(player.playerHp, c.hp) << c.what;
    EXPECT_EQ(acted->message, c.message) << c.what;
    EXPECT_EQ(acted->evaded, c.evasionRoll >= 0 && c.evasionRoll < 30) << c.what;
    if (acted->evaded) continue;
    switch (c.action) {
      case Action::CardLevelDown:
        EXPECT_EQ(row.cards[0].CardID, 11) << "level 2 -> 1";
        EXPECT_EQ(row.cards[2].CardID, 24);
        EXPECT_EQ(row.cards[4].CardID, 11) << "level 1 stays";
        break;
      case Action::Curse:
        EXPECT_TRUE(player.isCurse);
        EXPECT_EQ(player.countCurse, 20);
        break;
      case Action::BleedAttack:
        EXPECT_TRUE(player.isBleed);
        break;
      case Action::Stone:
        EXPECT_TRUE(player.isStone);
        break;
      case Action::Paralysis:
        EXPECT_TRUE(player.isParalysis);
        break;
      case Action::Poison:
        EXPECT_TRUE(player.isPoison);
        break;
      case Action::Heal:
        EXPECT_EQ(wyrm.MonsterHp, wyrm.HpMax) << "36 offered, 20 taken";
        EXPECT_EQ(acted->healed, 20);
        break;
      default:
        break;
    }
    EXPECT_EQ(wyrm.TurnCount, 0) << c.what << ": the counter empties after acting";
  }
}

}  // namespace

namespace {

// Designer texts are formats: a stray or out-of-range placeholder stays as text, nothing breaks.
TEST_F(BattleSessionTest, CardTextsWithStrayPlaceholdersAreShownAsTheyStand) {
  ASSERT_TRUE(Fight({1}).started);
  Hand({11, 16, 21, 11, 16});
  CardStatus odd = row.cards[0];
  odd.CardDescJp = "{0}と{1}と{7}と{と}";
  odd.CardNameJp = "{9}";
  EXPECT_EQ(use.CardInfoMessage(odd, CardUse::Target::Enemy, 0), "{9}：18と93と{7}と{と}");
  row.cards[0].CardCommentJp = "{2}{0}{";
  random->PushInt(0);
  const CardUse::Result hit = use.UseOnMonster(0, 0);
  EXPECT_EQ(hit.hits.at(0).message, "{2}穴ネズミ{");
  EXPECT_EQ(use.CardInfoMessage(odd, CardUse::Target::Enemy, 5), "{9}：") << "no monster there: no numbers";
}

// A skill card whose weapon has no skill is refused without spending anything and describes itself by
// its own name.
TEST_F(BattleSessionTest, ASkillCardWithoutAWeaponSkillIsRefused) {
  ASSERT_TRUE(Fight({1}).started);
  Hand({21, 11, 11, 11, 11});
  // A skill table without a single weapon skill.
  engine::Resources::SetText("Data/SkillData", ".csv",
                             "Id,NameJp,NameEn,DescJp,DescEn,DescShortJp,DescShortEn,targetType,skillType,SkillUpRate,"
                             "addSkillType,AddSkillTypeRate,WeaponId,EffectPath,DescShort2Jp,DescShort2En\n");
  SkillData::ResetInstance();
  ASSERT_EQ(CardUse::WeaponSkill(), nullptr);
  const CardUse::Result result = use.UseOnMonster(0, 0);
  EXPECT_EQ(result.refusal, CardUse::Refusal::NoWeaponSkill);
  EXPECT_EQ(gauge.countGauge, 5);
  EXPECT_EQ(session.state.countUseSkillCardLv, 0);
  EXPECT_EQ(use.CardInfoMessage(row.cards[0], CardUse::Target::Enemy, 0), "技巧 Lv1：");
  engine::Resources::ClearCache();
  SkillData::ResetInstance();
}

}  // namespace

namespace {

// Skill cards use the weapon's skill (here the bare hands', type 6), each case with its own skill row.
// Hand-computed with physical attack 20, STR 20, DEX 10, magical attack 15: the skill cards of levels 1 to 4
// have power 0.6, 0.8, 1.0, 1.2 and hit counts 1 to 4. Every rolled monster (agility above 3 x power) takes
// a miss roll per hit; 0 is a hit.
TEST_F(BattleSessionTest, SkillCardsHitByTheirTargetRulesAndAddTheirExtraEffects) {
  struct Case {
    const char* what;
    const char* skill;  // targetType,skillType,SkillUpRate,addSkillType,AddSkillTypeRate
    std::vector<int> monsters;
    int card;
    int target;
    std::vector<int> rolls;
    std::vector<int> damages;  // per hit, in order; -1 a miss
    std::vector<int> hitMonsters;
    const char* lastMessage;
    const char* extra;
  };
  const Case cases[] = {
      // boost (int)(1.0 x 20) = 20: 40 - 2 = 38, 2 x 38 / 3 = 25 kills the rat (18): no second or third hit
      {"single barrage stops when the target dies", "0,1,1.0,3,0", {1, 2}, 23, 0, {0}, {25}, {0},
       "穴ネズミに25のダメージ！", ""},
      // boost (int)(0.6 x 10) = 6: rat 0.6 x 26 = 15.6 - 2 -> 13, 26 / 3 = 8; slime 15.6 - 4 -> 11, 22 / 3 = 7
      {"all: one hit on each living monster", "1,0,1.0,0,0", {1, 2}, 21, 1, {0, 0}, {8, 7}, {0, 1},
       "苔スライムに7のダメージ！", ""},
      // boost 20: slime 40 - 4 = 36 x 2 = 72, rat 38 x 2 = 76; the third pick finds nobody
      {"random: picks among the living and stops when none is left", "2,2,1.0,0,0", {1, 2}, 23, 0, {1, 0, 0, 0},
       {72, 76}, {1, 0}, "穴ネズミに76のダメージ！", ""},
      {"a miss", "0,1,1.0,0,0", {1}, 23, 0, {991}, {-1}, {0}, "穴ネズミは攻撃をかわした！", ""},
      // 1 x 1.5 x 15 x 1.2 = 27 - magic 18 = 9
      {"thunder: magical attack against the monster's magic", "0,4,1.5,0,0", {12}, 24, 0, {0}, {9}, {0},
       "雷が燠火の竜を打つ！　9のダメージ！", ""},
      // boost (int)(0.8 x 20) = 16: 0.8 x 36 = 28.8 - 14 -> 14, 28 / 3 = 9; (int)(0.8 x 9) = 7 %: roll 6 takes
      {"defence down by power x rate", "0,1,1.0,1,0.25", {12}, 22, 0, {0, 6}, {9}, {0}, "燠火の竜に9のダメージ！",
       "魔物の防御が20%下がった！"},
      {"defence down misses its 7 %", "0,1,1.0,1,0.25", {12}, 22, 0, {0, 7}, {9}, {0}, "燠火の竜に9のダメージ！", ""},
      // turn length 3 (evasion 30 - agility 8 = 22) + 2 = 5, within 7
      {"turn stop by (int) rate", "0,1,1.0,2,2.9", {12}, 22, 0, {0, 0}, {9}, {0}, "燠火の竜に9のダメージ！",
       "魔物の動きが2ターン止まった！"},
  };
  const std::string header =
      "Id,NameJp,NameEn,DescJp,DescEn,DescShortJp,DescShortEn,targetType,skillType,SkillUpRate,addSkillType,"
      "AddSkillTypeRate,WeaponId,EffectPath,DescShort2Jp,DescShort2En\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Resources::SetText("Data/SkillData", ".csv",
                               header + "7,拳技,Fists,d,d,s,s," + c.skill + ",6,Effects/Hit1,s2,s2\n");
    SkillData::ResetInstance();
    ASSERT_TRUE(Fight(c.monsters).started);
    Hand({c.card, 11, 11, 11, 11});
    for (int roll : c.rolls) random->PushInt(roll);
    const CardUse::Result result = use.UseOnMonster(0, c.target);
    ASSERT_EQ(result.kind, CardUse::Kind::Skill);
    EXPECT_EQ(result.startMessage, "アレンは拳技を放った！");
    ASSERT_EQ(result.hits.size(), c.damages.size());
    for (std::size_t i = 0; i < result.hits.size(); ++i) {
      EXPECT_EQ(result.hits[i].damage, c.damages[i]) << "hit " << i;
      EXPECT_EQ(result.hits[i].monster, c.hitMonsters[i]) << "hit " << i;
    }
    EXPECT_EQ(result.hits.back().message, c.lastMessage);
    EXPECT_EQ(result.hits.back().extraLines, c.extra);
    EXPECT_EQ(random->PendingInts(), 0u) << "the rolls taken";
    EXPECT_EQ(result.allDead, session.state.IsDeadAllMonsters());
    EXPECT_EQ(gauge.countGauge, 5 - (c.card - 20)) << "the card's level is charged";
  }
  // After the defence-down case the wyrm's defence is 14 - (int)(0.2 x 14) = 12.
  engine::Resources::SetText("Data/SkillData", ".csv", header + "7,拳技,Fists,d,d,s,s,0,1,1.0,1,0.25,6,,s2,s2\n");
  SkillData::ResetInstance();
  ASSERT_TRUE(Fight({12}).started);
  Hand({22, 11, 11, 11, 11});
  random->PushInt(0);
  random->PushInt(0);
  use.UseOnMonster(0, 0);
  EXPECT_FLOAT_EQ(Monster(0).data.DownDefPercent, 0.2f);
  EXPECT_EQ(Monster(0).data.DefCalced(), 12);
  engine::Resources::ClearCache();
  SkillData::ResetInstance();
}

// The magic boost and a skill aimed at the player itself hit nobody; the boost adds its level's INT for the
// battle. The description fills the skill's marks from the card.
TEST_F(BattleSessionTest, SelfSkillsAndTheSkillDescription) {
  const std::string header =
      "Id,NameJp,NameEn,DescJp,DescEn,DescShortJp,DescShortEn,targetType,skillType,SkillUpRate,addSkillType,"
      "AddSkillTypeRate,WeaponId,EffectPath,DescShort2Jp,DescShort2En\n";
  engine::Resources::SetText("Data/SkillData", ".csv",
                             header + "7,集中,Focus,知力+{0} [CP] [CPxA] [CPxB] [AC] [B] [CPxC],d,s,s,0,3,1.5,0,2.5,6,,s2,s2\n");
  SkillData::ResetInstance();
  ASSERT_TRUE(Fight({12}).started);
  Hand({23, 22, 11, 11, 11});
  // Level 2: power 0.8, 2 hits; 0.8 x 1.5 x 100 = 120, 0.8 x 2.5 x 100 = 200, (int)2.5 = 2, (int)(0.8 x 9) = 7;
  // the boost of level 2 is 5.
  EXPECT_EQ(use.CardInfoMessage(row.cards[1], CardUse::Target::Enemy, 0), "技巧 Lv2:集中：知力+5 0.8 120 200 2 2 7");
  const int magic = session.Status().magicalAtk;
  const CardUse::Result boost = use.UseOnMonster(0, 0);
  EXPECT_EQ(boost.kind, CardUse::Kind::MagicBoost);
  EXPECT_EQ(boost.boost, 15);
  EXPECT_EQ(boost.message, "魔力が15上がった！");
  EXPECT_TRUE(boost.hits.empty());
  EXPECT_EQ(PlayerData::GetInstance().skillUpPercentMagic, 15.0f);
  EXPECT_GT(session.Status().magicalAtk, magic);
  EXPECT_EQ(gauge.countGauge, 2);

  engine::Resources::SetText("Data/SkillData", ".csv", header + "7,構え,Stance,d,d,s,s,3,1,1.0,0,0,6,,s2,s2\n");
  SkillData::ResetInstance();
  const CardUse::Result self = use.UseOnMonster(1, 0);
  EXPECT_EQ(self.kind, CardUse::Kind::SelfSkill);
  EXPECT_TRUE(self.hits.empty());
  EXPECT_EQ(Monster(0).data.MonsterHp, Monster(0).data.HpMax);
  EXPECT_EQ(gauge.countGauge, 0);
  engine::Resources::ClearCache();
  SkillData::ResetInstance();
}

}  // namespace

namespace {

// After an item or an equipment change the same player turn goes on: the waiting message comes back
// without the bad-status step, which belongs to the start of a turn (poison would bite and the counters
// run down once per item, and a death there went unnoticed).
TEST_F(BattleSessionTest, AnActionWithinATurnTakesNoBadStatusStep) {
  ASSERT_TRUE(Fight({2}).started);
  PlayerData& player = PlayerData::GetInstance();
  player.SetBleed(true);
  session.StartPlayerTurn();  // the battle's first turn skips the step
  session.EndPlayerTurn();
  ASSERT_EQ(session.Decide(false), BattleSession::Next::PlayerTurn);
  const int hp = player.playerHp;
  const int turns = player.countBleed;
  session.StartPlayerTurn();
  EXPECT_LT(player.playerHp, hp) << "a new turn: the bleeding costs HP";
  EXPECT_NE(player.countBleed, turns) << "and its counter runs";
  const int after = player.playerHp;
  const int counter = player.countBleed;
  session.state.isPlayerTurn = false;  // an item use has the input
  const BattleSession::PlayerTurnStart resumed = session.ResumePlayerTurn();
  EXPECT_EQ(resumed.message, "苔スライムが様子をうかがっている。");
  EXPECT_EQ(player.playerHp, after);
  EXPECT_EQ(player.countBleed, counter);
  EXPECT_FALSE(resumed.isDead);
  EXPECT_TRUE(session.state.isPlayerTurn) << "the turn-end button works again";
  player.playerHp = 0;
  EXPECT_TRUE(session.ResumePlayerTurn().isDead);
  EXPECT_FALSE(session.state.isPlayerTurn);
}

// The next tournament opponent comes in by the same start steps as the first: against the single monster
// 635 the floor's start scene runs first.
TEST_F(BattleSessionTest, TheNextTournamentOpponentGetsTheStartSceneOfMonster635) {
  std::ifstream file(std::string(MORVANTIS_TEST_FIXTURES) + "/battle/Data/MonsterData.csv");
  std::string header;
  std::getline(file, header);
  engine::Resources::SetText("Data/MonsterData", ".csv",
                             header + "\n13,Mon_A,見習い剣士,2,0,60,10,6,0,8,0,15,0,0,0,0,0,0,0,0,0,20,-1,0,-1,0,-1,0,0,A,3\n"
                                      "635,Mon_B,老獅子,3,0,160,18,12,10,9,0,25,0,0,0,0,0,0,0,0,0,60,-1,0,-1,0,-1,0,0,B,3\n");
  MonsterDataTable::ResetInstance();
  // 635 is kept while character 16's quest is under way.
  std::ifstream characters(std::string(MORVANTIS_TEST_FIXTURES) + "/equipment/Data/CharacterData.csv");
  std::string table((std::istreambuf_iterator<char>(characters)), std::istreambuf_iterator<char>());
  std::string pc16 = table.substr(table.find("\n51,") + 1);
  pc16 = pc16.substr(0, pc16.find('\n'));
  pc16.replace(0, 2, "16");
  pc16.replace(pc16.find("PC051"), 5, "PC016");
  engine::Resources::SetText("Data/CharacterData", ".csv", table + (table.back() == '\n' ? "" : "\n") + pc16 + "\n");
  CharacterData::ResetInstance();
  PlayerData::Subsystems().isWorkingCharacterQuest = [](int id) { return id == 16; };
  Entity_DungeonEvent::Param arena;
  arena.DungeonId = 26;
  arena.BossScenarioLabelStart = "ArenaLion";
  arena.listMonsterInfo = {{13, 50}, {635, 50}};
  session.state.indexTournamentEnemy = 0;
  const auto first = session.Start(&arena, EnemyType::Tournament, false, -1);
  ASSERT_TRUE(first.started);
  EXPECT_FALSE(first.startScenario) << "not against 13";
  session.state.indexTournamentEnemy = 1;  // the first bout won
  const auto next = session.StartNextOpponent();
  ASSERT_TRUE(next.started);
  EXPECT_EQ(Monster(0).data.MonsterID, 635);
  EXPECT_TRUE(next.startScenario);
  PlayerData::Subsystems().isWorkingCharacterQuest = nullptr;
  engine::Resources::ClearCache();
  MonsterDataTable::ResetInstance();
  CharacterData::ResetInstance();
}

}  // namespace
