/*
 * Checks the choice of monsters on hand-made data: a small record table answers the lookups, and
 * fixed draw lists or queued rolls take the place of chance, so the results can be worked out by
 * hand. One test feeds draw lists to DrawNormal, one asks MonsterIds for one enemy type after
 * another, and one gives story facts to TournamentSubstitute. Queued rolls are used up in the
 * order of the calls, so the expectations that follow them can't be swapped.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "BattleFixture.h"
#include "game/battle/MonsterChoice.h"
#include "support/LogCapture.h"

namespace {

using EnemyType = MonsterChoice::EnemyType;

// Monsters by id with the given sizes; ids not in the map have no record.
class Monsters {
 public:
  explicit Monsters(std::map<int, int> sizes) {
    for (const auto& [id, size] : sizes) {
      Entity_MonsterData::Param p;
      p.MonsterID = id;
      p.MonsterSize = size;
      records_[id] = p;
    }
  }
  // The returned function keeps a pointer to this object and hands out pointers into its map, so
  // the table must outlive both.
  MonsterChoice::Lookup Lookup() const {
    return [this](int id) -> const Entity_MonsterData::Param* {
      const auto it = records_.find(id);
      return it != records_.end() ? &it->second : nullptr;
    };
  }

 private:
  std::map<int, Entity_MonsterData::Param> records_;
};

// Copies of the returned function share one queue through the shared pointer, so a draw made by
// one copy is gone for the others. A used-up list gives -1, which has no record in these tables.
std::function<int()> Draws(std::deque<int> ids) {
  auto queue = std::make_shared<std::deque<int>>(std::move(ids));
  return [queue] {
    if (queue->empty()) return -1;
    const int id = queue->front();
    queue->pop_front();
    return id;
  };
}

using MonsterChoiceTest = BattleRulesTest;

// Sizes are summed up to the target; a monster that would pass it is left out once one is in, so one large
// monster may exceed it alone. Never more than three.
TEST_F(MonsterChoiceTest, ANormalBattleSumsSizesUpToTheTarget) {
  const Monsters monsters({{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, -4}});
  struct Case {
    const char* what;
    int target;
    std::deque<int> draws;
    std::vector<int> chosen;
  };
  // A monster that would pass the target also ends the drawing: at target 2 with draws 1, 3, 1 the
  // 3 would make 4, and the last 1 is not taken although it would fit. Ids without a record add
  // nothing, but after ten of them in a row the 1 behind them is no longer reached.
  const Case cases[] = {
      {"target 1, a large one first", 1, {3, 1}, {3}},
      {"target 3 with 1, 1, 2", 3, {1, 1, 2}, {1, 1}},
      {"target 3 with 1, 1, 1", 3, {1, 1, 1, 1}, {1, 1, 1}},
      {"target 2 with a medium", 2, {2, 1}, {2}},
      {"target 2 with 1, 3, 1", 2, {1, 3, 1}, {1}},
      {"target 3 with 1 and 2", 3, {1, 2, 1}, {1, 2}},
      {"a size below 1 counts as 1", 3, {4, 5, 4, 1}, {4, 5, 4}},
      {"ids without a record are skipped", 2, {-1, 99, 1, -1, 1}, {1, 1}},
      {"a list that names nothing", 3, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1}, {}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(MonsterChoice::DrawNormal(c.target, Draws(c.draws), monsters.Lookup()), c.chosen) << c.what;
  }
}

TEST_F(MonsterChoiceTest, EachKindBringsItsMonsterAndAMissingOneBringsNone) {
  const Monsters monsters({{1, 1}, {2, 1}, {7, 2}, {8, 2}, {9, 3}, {30, 1}, {31, 1}, {999, 1}, {40, 2}});
  Entity_DungeonEvent::Param row;
  row.MonsterIdBoss = 9;
  row.MonsterIdGod = 7;
  row.MonsterIdMimic = 8;
  row.MonsterIdChase1 = 30;
  row.MonsterIdChase2 = 31;
  row.listMonsterInfo = {{40, 100}};
  const MonsterChoice::TournamentFacts facts;
  auto ids = [&](EnemyType type, const Entity_DungeonEvent::Param* r, int id = -1) {
    return MonsterChoice::MonsterIds(type, r, id, 0, facts, *random, monsters.Lookup());
  };
  EXPECT_EQ(ids(EnemyType::Boss, &row), std::vector<int>{9});
  EXPECT_EQ(ids(EnemyType::Goddess, &row), std::vector<int>{7});
  EXPECT_EQ(ids(EnemyType::Mimic, &row), std::vector<int>{8});
  // One roll for each of the next two calls: 10 picks pursuer 30, 70 picks 31.
  Rolls({10, 70});
  EXPECT_EQ(ids(EnemyType::Cross, &row), std::vector<int>{30}) << "a roll below 50 takes the first pursuer";
  EXPECT_EQ(ids(EnemyType::Cross, &row), std::vector<int>{31});
  EXPECT_EQ(ids(EnemyType::Tutorial, nullptr), std::vector<int>{999}) << "no event record is needed";
  EXPECT_EQ(ids(EnemyType::ScenarioBattle, nullptr, 7), std::vector<int>{7});
  EXPECT_EQ(ids(EnemyType::Tournament, &row), std::vector<int>{40});

  LogCapture log;
  Entity_DungeonEvent::Param empty;  // every id -1, no list
  EXPECT_TRUE(ids(EnemyType::Boss, &empty).empty());
  EXPECT_TRUE(ids(EnemyType::Goddess, &empty).empty());
  EXPECT_TRUE(ids(EnemyType::Mimic, &empty).empty());
  EXPECT_TRUE(ids(EnemyType::Normal, &empty).empty());
  EXPECT_TRUE(ids(EnemyType::Normal, nullptr).empty());
  EXPECT_TRUE(ids(EnemyType::ScenarioBattle, nullptr, 555).empty());
  EXPECT_TRUE(log.HasError("no monster for the boss"));
  Rolls({10, 70});
  EXPECT_EQ(ids(EnemyType::Cross, &empty), std::vector<int>{1}) << "pursuer ids of -1 fall back to monster 1 or 2";
  EXPECT_EQ(ids(EnemyType::Cross, &empty), std::vector<int>{2});
}

TEST_F(MonsterChoiceTest, TournamentOpponentsAreReplacedByTheStory) {
  struct Case {
    int id;
    bool destroyed, working, unlocked;
    int fought;
  };
  // For 635 the destroyed flag goes before the working one: both set give 636, working alone keeps
  // 635, neither gives 637. 625 depends on the unlocked flag, and 17 has no substitute even with
  // all three set.
  const Case cases[] = {
      {635, true, true, false, 636}, {635, false, true, false, 635}, {635, false, false, false, 637},
      {625, false, false, true, 626}, {625, false, false, false, 625}, {17, true, true, true, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonsterChoice::TournamentSubstitute(c.id, {c.destroyed, c.working, c.unlocked}), c.fought) << c.id;
  }
}

}  // namespace
