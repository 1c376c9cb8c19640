/*
 * Turns a battle's state into text and reads it back, checking that nothing is lost and that
 * damaged text is repaired or not resumed. Each test starts from FullState; the text tests pass it
 * through ToText and ReadText, and two of them change lines in between with Edited. ReadText finds
 * its monsters through Lookup, so expected values come from the small table here and not from the
 * game's data. It returns the state together with a list of problems, and the tests check both.
 * The last test goes through PrefsStore instead and looks at the stored keys, values and types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/BattleSaveData.h"

namespace {

using EnemyType = DungeonLinks::EnemyType;
using Loaded = BattleSaveData::Loaded;

// Three monsters of their own (the saved form is read against whatever table holds them): a slow slime,
// a quick bat and a fast wolf.
const std::map<int, Entity_MonsterData::Param>& Records() {
  // Built on the first call and kept until the program ends, because Lookup hands out pointers
  // into this map. It is const, so those pointers stay valid.
  static const std::map<int, Entity_MonsterData::Param> records = [] {
    std::map<int, Entity_MonsterData::Param> r;
    // Six ints in a row, in the order id, HP, attack, defence, magic, agility; a swapped pair
    // would still compile. The HP given here is the full HP of the record. A repeated id would
    // replace the earlier record.
    auto add = [&r](int id, int hp, int atk, int def, int mag, int agi) {
      Entity_MonsterData::Param m;
      m.MonsterID = id;
      m.MonsterName = "m" + std::to_string(id);
      m.MonsterHp = hp;
      m.MonsterAtk = atk;
      m.MonsterDef = def;
      m.MonsterMag = mag;
      m.MonsterAgi = agi;
      r[id] = m;
    };
    add(2, 70, 25, 5, 5, 2);
    add(3, 48, 22, 6, 5, 22);
    add(7, 120, 40, 12, 9, 60);
    return r;
  }();
  return records;
}

// Gives null for an id without a record, which is how ReadText can tell that a saved monster such
// as 44 or 9999 is unknown. A hit points into Records() and is not a copy.
const Entity_MonsterData::Param* Lookup(int id) {
  const auto found = Records().find(id);
  return found != Records().end() ? &found->second : nullptr;
}

// The agility is subtracted from this when a turn length must be worked out anew: agility 2 gives
// 45 - 2 = 43 and a length of 4, agility 30 gives 15 and a length of 2.
constexpr float kEvasion = 45.0f;

// Builds a monster in mid-fight from its record and the given HP and turn values. The id must be
// 2, 3 or 7, as the record is copied straight through Lookup's pointer.
MonsterInfo Monster(int id, int hp, int turnCount, int turnMax, int turnPlus) {
  MonsterInfo info;
  info.data = *Lookup(id);
  // The record's HP has to become the maximum before the next line overwrites it with the current
  // HP. Monster(3, 31, ...) ends with 31 of 48; in the other order it would have 31 of 31.
  info.data.HpMax = info.data.MonsterHp;
  info.data.MonsterHp = hp;
  info.data.TurnCount = turnCount;
  info.data.TurnCountMax = turnMax;
  info.data.TurnPlus = turnPlus;
  return info;
}

// A boss battle in the middle of its end scene: three monsters with counters, a delay, a lowered
// defence and halved stats, the totals, the destroyed list and every flag off its default.
BattleState FullState() {
  BattleState s;
  s.IsInBattle = true;
  s.enemyType = EnemyType::Boss;
  // Three entries are the most that are read back. The first monster stays in the list with HP 0
  // after its death; lastDeadMonsterIndex names it by position and listDestroyedMonsterId by its
  // id.
  s.listMonsterInfo = {Monster(2, 0, 0, 4, 0), Monster(3, 31, 2, 2, 1), Monster(7, 120, 1, 1, 0)};
  s.listMonsterInfo[1].data.DownDefPercent = 0.3f;
  s.listMonsterInfo[1].data.DropItemRandomPercent = 57;
  // Differs from the record's 40, so a reader that refilled the stats from the table would fail
  // the comparison. The 40 comes back only in the case where the saved attack is missing.
  s.listMonsterInfo[2].data.MonsterAtk = 20;  // halved by a skill
  // A repaired turn length is worked out from this saved 30 and not from the record's 60, which is
  // why that case below expects 2 turns.
  s.listMonsterInfo[2].data.MonsterAgi = 30;
  // The slot is the place in the list, and the reader is expected to number its entries the same
  // way.
  for (int i = 0; i < 3; ++i) s.listMonsterInfo[static_cast<std::size_t>(i)].slot = i;
  s.lastDeadMonsterIndex = 0;
  s.getGold = 12;
  s.getExp = 17;
  s.listDestroyedMonsterId = {2};
  s.labelStart = "";
  s.labelEnd = "Boss01End";
  s.indexTournamentEnemy = 2;
  s.isTournamentRewardGet = true;
  // Three different values, so that mixed-up counters would show. 9 is also the top of the range:
  // it reads back without a report, while 15 is cut to 9 and reported.
  s.countUsePhysicalCardLv = 7;
  s.countUseMagicCardLv = 3;
  s.countUseSkillCardLv = 9;
  s.isSpecialCardShow = true;
  return s;
}

// The saved text with some values replaced ("key=value"; an empty value removes the key).
std::string Edited(const std::string& text, const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    // The text must end with a newline, since the next line starts one past the newline found
    // here.
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Cut at the first equals sign, so a value may hold further ones.
    const std::string key = line.substr(0, line.find('='));
    bool replaced = false;
    // The loop goes on after a match: a key listed twice in the edits gets one line for each
    // non-empty value, in place of the old line.
    for (const auto& [k, v] : edits) {
      if (k != key) continue;
      replaced = true;
      if (!v.empty()) out += k + "=" + v + "\n";
    }
    if (!replaced) out += line + "\n";
  }
  for (const auto& [k, v] : edits) {
    // Adds the edits whose key the text did not hold at all. The search in the original text keeps
    // a key that was removed or replaced above from being appended as well.
    if (out.find(k + "=") == std::string::npos && !v.empty() && text.find(k + "=") == std::string::npos) {
      out += k + "=" + v + "\n";
    }
  }
  return out;
}

// Ids in list order, so comparing them catches an entry that moved as well as one that was lost.
std::vector<int> Ids(const BattleState& s) {
  std::vector<int> ids;
  for (const MonsterInfo& info : s.listMonsterInfo) ids.push_back(info.data.MonsterID);
  return ids;
}

TEST(BattleSaveDataTest, AFullBattleReadsBackAsItWasSaved) {
  const BattleState saved = FullState();
  const Loaded loaded = BattleSaveData::ReadText(BattleSaveData::ToText(saved), Lookup, kEvasion);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
  EXPECT_TRUE(loaded.isInBattle);
  EXPECT_TRUE(loaded.flagWasSet);
  const BattleState& s = loaded.state;
  EXPECT_TRUE(s.IsInBattle);
  EXPECT_EQ(s.enemyType, EnemyType::Boss);
  // Has to be an ASSERT: the loop below indexes three entries and must not run on a shorter list.
  ASSERT_EQ(s.GetMonsterCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& a = saved.listMonsterInfo[static_cast<std::size_t>(i)].data;
    const auto& b = s.listMonsterInfo[static_cast<std::size_t>(i)].data;
    EXPECT_EQ(b.MonsterID, a.MonsterID);
    EXPECT_EQ(b.MonsterHp, a.MonsterHp);
    EXPECT_EQ(b.HpMax, a.HpMax);
    EXPECT_EQ(b.TurnCount, a.TurnCount);
    EXPECT_EQ(b.TurnCountMax, a.TurnCountMax);
    EXPECT_EQ(b.TurnPlus, a.TurnPlus);
    EXPECT_EQ(b.DropItemRandomPercent, a.DropItemRandomPercent);
    EXPECT_EQ(b.MonsterAtk, a.MonsterAtk);
    EXPECT_EQ(b.MonsterDef, a.MonsterDef);
    EXPECT_EQ(b.MonsterMag, a.MonsterMag);
    EXPECT_EQ(b.MonsterAgi, a.MonsterAgi);
    // Compared exactly, though 0.3f has no exact binary form: the text must carry enough digits to
    // give the same float again.
    EXPECT_EQ(b.DownDefPercent, a.DownDefPercent);
    EXPECT_EQ(s.listMonsterInfo[static_cast<std::size_t>(i)].slot, i);
  }
  EXPECT_EQ(s.lastDeadMonsterIndex, 0);
  EXPECT_EQ(s.getGold, 12);
  EXPECT_EQ(s.getExp, 17);
  EXPECT_EQ(s.listDestroyedMonsterId, std::vector<int>{2});
  EXPECT_EQ(s.labelStart, "");
  EXPECT_EQ(s.labelEnd, "Boss01End");
  EXPECT_EQ(s.indexTournamentEnemy, 2);
  EXPECT_TRUE(s.isTournamentRewardGet);
  EXPECT_EQ(s.countUsePhysicalCardLv, 7);
  EXPECT_EQ(s.countUseMagicCardLv, 3);
  EXPECT_EQ(s.countUseSkillCardLv, 9);
  EXPECT_TRUE(s.isSpecialCardShow);
  EXPECT_FALSE(s.IsInScenarioBattle);
  EXPECT_FALSE(s.isFirstBadStatusSkip) << "saved between a turn end and the next bad-status step: it is due";
  EXPECT_EQ(s.dungeonEvent, nullptr);
}

// The text form splits at line ends only: a value's carriage returns are its own.
TEST(BattleSaveDataTest, ALabelEndingInCarriageReturnsReadsBackWhole) {
  BattleState saved = FullState();
  saved.labelEnd = "Boss01End\r\r";
  const std::string text = BattleSaveData::ToText(saved);
  const Loaded loaded = BattleSaveData::ReadText(text, Lookup, kEvasion);
  EXPECT_EQ(loaded.state.labelEnd, "Boss01End\r\r");
  // Saving the loaded state again must give the same text, which covers every value that ToText
  // writes and not the label alone.
  EXPECT_EQ(BattleSaveData::ToText(loaded.state), text);
}

TEST(BattleSaveDataTest, NoRunningBattleStillRestoresItsValues) {
  BattleState ended = FullState();
  ended.IsInBattle = false;
  const Loaded loaded = BattleSaveData::ReadText(BattleSaveData::ToText(ended), Lookup, kEvasion);
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_FALSE(loaded.isInBattle);
  EXPECT_FALSE(loaded.flagWasSet);
  EXPECT_FALSE(loaded.state.IsInBattle);
  // These values outlast the battle. A reader that returned a fresh state whenever no battle runs
  // would lose them.
  EXPECT_TRUE(loaded.state.isSpecialCardShow);
  EXPECT_EQ(loaded.state.indexTournamentEnemy, 2);

  const Loaded nothing = BattleSaveData::ReadText("", Lookup, kEvasion);
  EXPECT_TRUE(nothing.problems.empty());
  EXPECT_FALSE(nothing.isInBattle);
  EXPECT_EQ(nothing.state.GetMonsterCount(), 0);
  // -1 names no monster, whereas 0 would stand for the first entry.
  EXPECT_EQ(nothing.state.lastDeadMonsterIndex, -1);
}

// The won find after a battle: read back as saved, absent in older saves; a damaged one (an unknown kind,
// a missing or negative id, a monster without a record, a find beside a running battle) is reported and
// dropped, never read as another find.
TEST(BattleSaveDataTest, AWonFindReadsBackOrIsDropped) {
  using Drop = TreasureRules::Drop;
  using Find = TreasureRules::DropFind;
  BattleState ended = FullState();
  // The battle has to be over here, as a find beside a running battle is dropped and reported.
  ended.IsInBattle = false;
  ended.pendingDrop = {Drop::Equip, 14, 3};
  const std::string text = BattleSaveData::ToText(ended);
  // Pins the written form first, so that the edits below replace a line that is really there.
  ASSERT_NE(text.find("Battle.PendingDrop=equip:14:3\n"), std::string::npos);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    Find expected;
    bool reported;
  };
  // A find is written as kind:id:monster. Only the monster can be checked against a record, since
  // ReadText is given no item table: in "material:6:7" it looks up 7, and in "item:1:44" the 44
  // fails. An expected {} stands for no find.
  const std::vector<Case> cases = {
      {"as saved", {}, {Drop::Equip, 14, 3}, false},
      {"an item", {{"Battle.PendingDrop", "item:1:2"}}, {Drop::Item, 1, 2}, false},
      {"a material", {{"Battle.PendingDrop", "material:6:7"}}, {Drop::Material, 6, 7}, false},
      {"stones carry no id", {{"Battle.PendingDrop", "stone:9:7"}}, {Drop::Crystal, 0, 7}, false},
      {"an older save without the key", {{"Battle.PendingDrop", ""}}, {}, false},
      {"an unknown kind", {{"Battle.PendingDrop", "gem:1:2"}}, {}, true},
      {"a kind alone", {{"Battle.PendingDrop", "item"}}, {}, true},
      {"no monster", {{"Battle.PendingDrop", "item:1"}}, {}, true},
      {"a negative id", {{"Battle.PendingDrop", "item:-1:2"}}, {}, true},
      {"an id that is not a number", {{"Battle.PendingDrop", "item:x:2"}}, {}, true},
      {"stray text after the monster", {{"Battle.PendingDrop", "item:1:2:9"}}, {}, true},
      {"a monster without a record", {{"Battle.PendingDrop", "item:1:44"}}, {}, true},
      {"beside a running battle", {{"", "1"}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case edits the same untouched text, so the cases do not build on one another.
    const Loaded loaded = BattleSaveData::ReadText(Edited(text, c.edits), Lookup, kEvasion);
    EXPECT_EQ(loaded.state.pendingDrop, c.expected);
    EXPECT_EQ(!loaded.problems.empty(), c.reported);
  }
}

// Damaged saves: each case edits the full battle's text and says what must come back. A repaired value
// is always reported; nothing may crash or bring back another monster.
TEST(BattleSaveDataTest, DamagedSavesAreRepairedOrNotResumed) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    bool resumed;
    std::vector<int> ids;
    std::function<void(const BattleState&)> check;
    bool reported = true;  // a repair is reported; an absent value quietly takes its default
  };
  const std::vector<int> all = {2, 3, 7};
  // Uses at() so that a list shorter than expected throws and fails the test instead of reading
  // past its end. The checks below hold this lambda by reference, so it must be declared before
  // the cases and outlive them.
  auto m = [](const BattleState& s, int i) -> const Entity_MonsterData::Param& {
    return s.listMonsterInfo.at(static_cast<std::size_t>(i)).data;
  };
  const std::vector<Case> cases = {
      {"an unknown id in the middle drops that entry; the others keep their order",
       {{"Battle.orgMonsterDataId.01", "44"}, {"Battle.LastEnemyIndex", "2"}}, true, {2, 7},
       [&m](const BattleState& s) {
         EXPECT_EQ(s.lastDeadMonsterIndex, 1);  // the saved entry 2 is entry 1 now
         // 120 is the HP of monster 7, so entry 1 is the old entry 2 and not the dropped one,
         // which had 31.
         EXPECT_EQ(m(s, 1).MonsterHp, 120);
         // Slots close the gap too: monster 7 was saved in slot 2 and now has slot 1.
         EXPECT_EQ(s.listMonsterInfo[1].slot, 1);
       }},
      {"the last destroyed monster was the dropped entry", {{"Battle.orgMonsterDataId.00", "-1"}}, true, {3, 7},
       [](const BattleState& s) { EXPECT_EQ(s.lastDeadMonsterIndex, -1); }},
      {"a last index outside the list names none", {{"Battle.LastEnemyIndex", "5"}}, true, all,
       [](const BattleState& s) { EXPECT_EQ(s.lastDeadMonsterIndex, -1); }},
      {"a monster count above three reads three entries", {{"Battle.MonsterCount", "5"}}, true, all, {}},
      {"a negative monster count reads none: nothing to resume", {{"Battle.MonsterCount", "-2"}}, false, {}, {}},
      {"every id unknown: nothing to resume",
       {{"Battle.orgMonsterDataId.00", "0"}, {"Battle.orgMonsterDataId.01", "x"}, {"Battle.orgMonsterDataId.02", "9999"}},
       false, {}, {}},
      {"a missing id drops its entry", {{"Battle.orgMonsterDataId.02", ""}}, true, {2, 3}, {}},
      {"a turn length of 0 is worked out from the agility (45 - 2 = 43: 4)", {{"Battle.TurnCountMax.00", "0"}}, true,
       all, [&m](const BattleState& s) { EXPECT_EQ(m(s, 0).TurnCountMax, 4); }},
      {"a turn length above 7 as well (45 - 30 = 15: 2)", {{"Battle.TurnCountMax.02", "12"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 2).TurnCountMax, 2); }},
      {"a delay past the cap of seven turns", {{"Battle.TurnPlus.01", "9"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 1).TurnPlus, 5); }},
      {"a turn count past the turn length", {{"Battle.TurnCount.01", "40"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 1).TurnCount, 3); }},
      {"a maximum HP of 0 becomes the table's; HP stays within it",
       {{"Battle.Monstermaxhp.01", "0"}, {"Battle.Monsterhp.01", "500"}}, true, all,
       [&m](const BattleState& s) {
         // The maximum must be repaired before the HP is held to it: 0 becomes the record's 48,
         // then 500 is cut to 48. The other way round, 500 would be cut to 0 and the monster would
         // come back dead.
         EXPECT_EQ(m(s, 1).HpMax, 48);
         EXPECT_EQ(m(s, 1).MonsterHp, 48);
       }},
      {"HP above the maximum", {{"Battle.Monsterhp.02", "121"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 2).MonsterHp, 120); }},
      {"negative HP", {{"Battle.Monsterhp.01", "-5"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 1).MonsterHp, 0); }},
      {"HP that is not a number", {{"Battle.Monsterhp.02", "lots"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 2).MonsterHp, 0); }},
      {"a missing attack is the table's", {{"Battle.Monsteratk.02", ""}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 2).MonsterAtk, 40); }, false},
      {"a negative defence", {{"Battle.Monsterdef.00", "-3"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 0).MonsterDef, 0); }},
      {"a defence cut that is not a number or above 1",
       {{"Battle.DownDefPercent.01", "nan"}, {"Battle.DownDefPercent.02", "2.5"}}, true, all,
       [&m](const BattleState& s) {
         // NaN is neither below 0 nor above 1, so a range check alone would let it through; it
         // becomes 0, while 2.5 is cut to the nearest limit.
         EXPECT_EQ(m(s, 1).DownDefPercent, 0.0f);
         EXPECT_EQ(m(s, 2).DownDefPercent, 1.0f);
       }},
      {"a drop roll outside 0..99", {{"Battle.DropItemRandomPercent.01", "-40"}}, true, all,
       [&m](const BattleState& s) { EXPECT_EQ(m(s, 1).DropItemRandomPercent, 0); }},
      {"an unknown battle kind is not resumed", {{"Battle.EnemyType", "12"}}, false, all, {}},
      {"a battle flag of 2 is not resumed", {{"", "2"}}, false, all, {}},
      {"a flag stored as text", {{"", "True"}}, false, all, {}},
      {"totals below 0", {{"Battle.GetGold", "-9"}, {"Battle.GetExp", "x"}}, true, all,
       [](const BattleState& s) {
         EXPECT_EQ(s.getGold, 0);
         EXPECT_EQ(s.getExp, 0);
       }},
      {"special-card counters above 9", {{"Battle.CountUseMagicCardLv", "15"}}, true, all,
       [](const BattleState& s) { EXPECT_EQ(s.countUseMagicCardLv, 9); }},
      {"a tournament index past the five bouts", {{"Battle.indexTournamentEnemy", "40"}}, true, all,
       [](const BattleState& s) { EXPECT_EQ(s.indexTournamentEnemy, 5); }},
      {"a damaged destroyed list keeps its ids", {{"Battle.listDestroyedMonsterId", "2,x,-1,,3"}}, true, all,
       [](const BattleState& s) { EXPECT_EQ(s.listDestroyedMonsterId, (std::vector<int>{2, 3})); }},
      {"a flag that is not True or False", {{"Battle.SpecialCardDescShow", "maybe"}}, true, all,
       [](const BattleState& s) { EXPECT_FALSE(s.isSpecialCardShow); }},
      {"without the due mark (an older save) the next bad-status step is skipped", {{"Battle.BadStatusDue", ""}},
       true, all, [](const BattleState& s) { EXPECT_TRUE(s.isFirstBadStatusSkip); }, false},
      {"a scenario's battle is a scenario battle whatever its flag says",
       {{"Battle.EnemyType", "9"}, {"Battle.IsInScenarioBattle", "False"}, {"Battle.SkillOldType", "x"}}, true, all,
       [](const BattleState& s) { EXPECT_TRUE(s.IsInScenarioBattle); }, false},
  };
  const std::string text = BattleSaveData::ToText(FullState());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded loaded = BattleSaveData::ReadText(Edited(text, c.edits), Lookup, kEvasion);
    // The flag in the result and the one in the state must agree, or a caller would get a
    // different answer depending on which it reads.
    EXPECT_EQ(loaded.isInBattle, c.resumed);
    EXPECT_EQ(loaded.state.IsInBattle, c.resumed);
    // Works both ways: a case marked as not reported also fails when a problem turns up.
    EXPECT_EQ(!loaded.problems.empty(), c.reported);
    // Not resumed does not mean an empty list: with an unknown battle kind all three monsters are
    // still read.
    EXPECT_EQ(Ids(loaded.state), c.ids);
    for (const MonsterInfo& info : loaded.state.listMonsterInfo) {
      // These limits must hold after every repair, and for cases without a check of their own they
      // are the main test of the values.
      EXPECT_GE(info.data.HpMax, 1);
      EXPECT_GE(info.data.MonsterHp, 0);
      EXPECT_LE(info.data.MonsterHp, info.data.HpMax);
      EXPECT_GE(info.data.TurnCountMax, 1);
      // Length and delay together stay within seven turns: monster 3 has a length of 2, so a saved
      // delay of 9 is cut to 5.
      EXPECT_LE(info.data.MaxTurn(), 7);
      // A saved count of 40 for monster 3 falls to 3, its length of 2 plus its delay of 1.
      EXPECT_LE(info.data.TurnCount, info.data.MaxTurn());
    }
    // Calling an empty std::function throws, and some cases leave theirs empty.
    if (c.check) c.check(loaded.state);
  }
}

// The store holds every value under the play mode's prefix with the types of the saved form; the battle
// flag is the prefix alone.
class BattleSaveStoreTest : public BattleRulesTest {};

TEST_F(BattleSaveStoreTest, TheStoreHoldsTheKeysOfTheSavedForm) {
  BattleSaveData::Save(FullState());
  const std::string file = PrefsStore::Serialize();
  // Each entry reads key : value : type, so a value stored under another type fails as well.
  // Monster entries are numbered from 00, which makes 31 the HP of the second one, and the boss
  // kind is stored as the number 4.
  for (const char* entry : {"Story. : 1 : System.Int32", "Story.Battle.EnemyType : 4 : System.Int32",
                            "Story.Battle.Monsterhp.01 : 31 : System.Int32",
                            "Story.Battle.DownDefPercent.01 : 0.3 : System.Single",
                            "Story.Battle.isTournamentRewardGet : True : System.Boolean",
                            "Story.Battle.listDestroyedMonsterId : 2 : System.String",
                            "Story.Battle.labelEnd : Boss01End : System.String",
                            "Story.Battle.SkillDisableTurn : 0 : System.Int32",
                            "Story.Battle.MonsterCount : 3 : System.Int32"}) {
    EXPECT_NE(file.find(entry), std::string::npos) << entry << "\nin " << file;
  }
  EXPECT_TRUE(BattleSaveData::LoadBattleFlag());
  // Changes the flag on its own, after the whole battle was stored, and the next load must see it.
  BattleSaveData::SaveBattleFlag(false);
  EXPECT_FALSE(BattleSaveData::LoadBattleFlag());
  EXPECT_FALSE(PrefsStore::HasKey("Challenge."));  // the other play mode has no battle
}

}  // namespace
