/*
 * Checks how the game's data tables answer lookups: which row an id, name, level or roll leads to,
 * and what comes back and is logged when nothing matches. Each test runs in a fixture that puts
 * small fixture tables in front of the shipped assets and drops whatever the tables and texts had
 * loaded. The tables are process-wide singletons, so the same resets run again when a test ends.
 * Tests of random picks install a scripted source first, and messages are checked through a log
 * capture that must exist before the call that logs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"
#include "game/core/StringData.h"
#include "game/data/CardData.h"
#include "game/data/CardLevelData.h"
#include "game/data/CharacterData.h"
#include "game/data/CharacterSkill.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/DungeonData.h"
#include "game/data/DungeonEvent.h"
#include "game/data/EquipData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/MaterialCraftData.h"
#include "game/data/MaterialData.h"
#include "game/data/MonsterDataTable.h"
#include "game/data/QuestData.h"
#include "game/data/SkillData.h"
#include "game/data/TableCheck.h"
#include "game/data/TournamentData.h"

namespace {

// Lookups over the small tables of tests/fixtures/data/lookups (texts from the shipped table).
class LookupTest : public ::testing::Test {
 protected:
  // The data directory is set before the store is reopened, so that it opens in the temporary one.
  // The fixture root comes first in the list: its tables hide the shipped ones of the same name,
  // while a table it lacks still comes from the assets.
  void SetUp() override {
    data.UseAsDataDir();
    PrefsStore::Reopen();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/data/lookups", MORVANTIS_ASSETS});
    TableCheck::ResetAll();
    StringData::ResetInstance();
  }
  // Undoes what a test may leave in shared state: a scripted source with its rolls used up, other
  // resource roots, and records changed in place, such as quest counters.
  void TearDown() override {
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    TableCheck::ResetAll();
    StringData::ResetInstance();
  }
  // Queues the values in order and makes them the source of the next draws. Installing moves the
  // ownership away, so the reference is taken before the move; it holds only as long as this
  // source stays installed.
  static engine::ScriptedRandom& Rolls(std::initializer_list<int> values) {
    auto random = std::make_unique<engine::ScriptedRandom>();
    for (int v : values) random->PushInt(v);
    auto& ref = *random;
    engine::Random::Install(std::move(random));
    return ref;
  }
  TempDir data;
};

// Three outcomes occur: null in silence, null with an error, and the first row with an error.
TEST_F(LookupTest, NotFoundGivesNullOrTheFirstRowAsEachTableSays) {
  struct Case {
    const char* what;
    // An untyped pointer lets tables with different row types share one list; only the addresses
    // matter.
    std::function<const void*()> lookup;
    // A function and not a stored pointer, because the row's address is known only once the table
    // is loaded.
    std::function<const void*()> firstRow;  // null: the answer must be null
    const char* log;                        // expected error, or "" for none
  };
  // Id -1 means none and gets null without a message, even from ItemData, CharacterSkill and
  // MaterialData, which give their first row for other unknown ids. The floor in the last two
  // messages is one more than the argument: GetData(3, 5) is reported as floor = 6.
  const Case cases[] = {
      {"CardData", [] { return CardData::GetInstance().GetCardData(99); }, nullptr, ""},
      {"CharacterData", [] { return CharacterData::GetInstance().GetCharacterByIndex(0); }, nullptr, ""},
      {"DungeonData", [] { return DungeonData::GetInstance().GetData(2); }, nullptr, ""},
      {"EquipData", [] { return EquipData::GetInstance().GetItemData(6); }, nullptr, ""},
      {"LevelData", [] { return LevelData::GetInstance().GetData(3); }, nullptr, ""},
      {"QuestData", [] { return QuestData::GetInstance().GetItemData(5); }, nullptr, ""},
      {"QuestData character", [] { return QuestData::GetInstance().GetCharacterQuest(50); }, nullptr, ""},
      {"SkillData weapon", [] { return SkillData::GetInstance().GetWeaponSkill(Entity_EquipData::Param::Type::Axe); }, nullptr, ""},
      {"TournamentData", [] { return TournamentData::GetInstance().GetData(25); }, nullptr, ""},
      {"MaterialCraftData", [] { return MaterialCraftData::GetInstance().GetCraftData(MaterialCraftData::CraftType::Equip, 12); },
       nullptr, "GetCraftMaterialData: invalid materialId = 12"},
      {"MaterialCraftData none", [] { return MaterialCraftData::GetInstance().GetCraftData(MaterialCraftData::CraftType::Item, -1); },
       nullptr, ""},
      {"ItemData none", [] { return ItemData::GetInstance().GetItemData(-1); }, nullptr, ""},
      {"ItemData", [] { return ItemData::GetInstance().GetItemData(9999); },
       [] { return &ItemData::GetInstance().ListItem().front(); }, "GetItemData: invalid itemId = 9999"},
      {"CharacterSkill", [] { return CharacterSkill::GetInstance().GetItemData(9); },
       [] { return &CharacterSkill::GetInstance().ListItem().front(); }, "GetItemData: invalid itemId = 9"},
      {"CharacterSkill none", [] { return CharacterSkill::GetInstance().GetItemData(-1); }, nullptr, ""},
      {"MonsterDataTable", [] { return MonsterDataTable::GetInstance().GetItemData(40); },
       [] { return &MonsterDataTable::GetInstance().ListItem().front(); }, "GetItemData: invalid itemId = 40"},
      {"SkillData", [] { return SkillData::GetInstance().GetItemData(40); },
       [] { return &SkillData::GetInstance().ListItem().front(); }, "GetItemData: invalid itemId = 40"},
      {"MaterialData", [] { return MaterialData::GetInstance().GetMaterialData(8); },
       [] { return &MaterialData::GetInstance().ListItem().front(); }, "GetMaterialData: invalid itemId = 8"},
      {"MaterialData none", [] { return MaterialData::GetInstance().GetMaterialData(-1); }, nullptr, ""},
      {"DungeonAreaTable", [] { return DungeonAreaTable::GetInstance().GetData(3, 5); },
       [] { return &DungeonAreaTable::GetInstance().List().front(); }, "GetData is not found: dungeonId = 3, floor = 6"},
      {"DungeonEvent", [] { return DungeonEvent::GetInstance().GetData(2, 0); },
       [] { return &DungeonEvent::GetInstance().List().front(); }, "GetData is not found: dungeonId = 2, floor = 1"},
  };
  for (const auto& c : cases) {
    // Loading comes before the capture starts, so a message from loading is not counted against
    // the lookup.
    TableCheck::LoadAll();
    LogCapture log;
    const void* found = c.lookup();
    // Addresses are compared, so a copy with equal contents would not pass.
    EXPECT_EQ(found, c.firstRow ? c.firstRow() : nullptr) << c.what;
    if (*c.log != '\0') {
      // Comparing the whole list demands exactly one message with exactly this text.
      EXPECT_EQ(log.errors, std::vector<std::string>{c.log}) << c.what;
    } else {
      EXPECT_TRUE(log.errors.empty()) << c.what;
    }
  }
}

TEST_F(LookupTest, MatchesFindTheRightRow) {
  // Floors are counted from 0 by callers and from 1 in the table.
  const auto* area = DungeonAreaTable::GetInstance().GetData(3, 0);
  // Stops the test on null, since the following checks read through the pointer.
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->DataFileName, "ThreeA");
  EXPECT_EQ(DungeonEvent::GetInstance().GetData(3, 0)->Rope, 7);
  // The first recipe whose CraftItemId is 12, past one with CraftMaterialId 12.
  const auto* recipe = MaterialCraftData::GetInstance().GetCraftData(MaterialCraftData::CraftType::Item, 12);
  ASSERT_NE(recipe, nullptr);
  // The requested craft type decides which column is searched. The first row makes a material with
  // the same number 12, so the match has to be the second row, index 1.
  EXPECT_EQ(recipe, &MaterialCraftData::GetInstance().ListItem()[1]);
  EXPECT_EQ(SkillData::GetInstance().GetWeaponSkill(Entity_EquipData::Param::Type::Sword)->Id, 6);
  // Characters by any of their names, in any letter case.
  EXPECT_EQ(CharacterData::GetInstance().GetCharacterByNameId("sefi")->Id, 51);
  EXPECT_EQ(CharacterData::GetInstance().GetCharacterByNameId("chara_second_name_51")->Id, 51);
  EXPECT_EQ(CharacterData::GetInstance().GetCharacterByNameId("Chara_Name_50")->Id, 50);
  EXPECT_EQ(CharacterData::GetInstance().GetCharacterByNameId("nobody"), nullptr);
  EXPECT_EQ(CharacterData::GetInstance().GetCharacterByNameId(""), nullptr);  // though 50 has no second name
  // The search goes by the quest's character, 51, and not by the quest's own id, 7.
  EXPECT_EQ(QuestData::GetInstance().GetCharacterQuest(51)->Id, 7);
}

// A non-null answer from a lookup does not prove that the id is real: GetItemData(9999) gives the
// first item, while Exists(9999) is false. Code that has to tell the two apart must ask Exists.
TEST_F(LookupTest, ExistsIsExactWhereLookupsFallBackToTheFirstRow) {
  LogCapture log;
  EXPECT_TRUE(ItemData::GetInstance().IsExistItemId(12));
  EXPECT_FALSE(ItemData::GetInstance().Exists(9999));
  EXPECT_FALSE(MonsterDataTable::GetInstance().Exists(40));
  EXPECT_FALSE(SkillData::GetInstance().Exists(40));
  EXPECT_FALSE(CharacterSkill::GetInstance().Exists(9));
  EXPECT_FALSE(MaterialData::GetInstance().Exists(8));
  EXPECT_TRUE(MaterialData::GetInstance().Exists(9));
  EXPECT_FALSE(EquipData::GetInstance().Exists(6));
  EXPECT_FALSE(CharacterData::GetInstance().Exists(52));
  EXPECT_FALSE(QuestData::GetInstance().Exists(5));
  EXPECT_TRUE(log.errors.empty());  // an exists check never logs
}

TEST_F(LookupTest, CardBandsSkillCardsAndGrowthPoints) {
  auto& bands = CardLevelData::GetInstance();
  const auto& rows = bands.List();
  struct Band {
    int param;
    std::size_t row;
  };
  // 9 is still in row 0, 10 opens row 1, and 29 is already in row 2. Values outside the bands go
  // to row 2 as well, so -1 does not get the first row and 1000 does not get null.
  for (const Band b : {Band{0, 0}, Band{9, 0}, Band{10, 1}, Band{29, 2}, Band{30, 2}, Band{-1, 2}, Band{1000, 2}}) {
    EXPECT_EQ(bands.GetData(b.param), &rows[b.row]) << b.param;
  }
  EXPECT_EQ(CardData::GetSkillCardId(0), 21);
  EXPECT_EQ(CardData::GetSkillCardId(3), 23);
  EXPECT_EQ(CardData::GetSkillCardId(9), 25);

  auto& levels = LevelData::GetInstance();
  // Indexed by grow type, so type 1 gives 6 points. The types at both ends, 0 and 6, give 0.
  const int expected[] = {0, 6, 2, 3, 4, 2, 0};  // level 2 for GrowType 0 (None) .. 5, then 6
  for (int type = 0; type <= 6; ++type) EXPECT_EQ(levels.GetGrowPointByGrowTypeAndLevel(type, 2), expected[type]) << type;
  // GetData(3) is null in this fixture, and the points for such a level come out as 0.
  EXPECT_EQ(levels.GetGrowPointByGrowTypeAndLevel(1, 3), 0);  // no row
  EXPECT_EQ(levels.GetNextExperienceByLevelUp(1), 30);
  // The answer is 0 here, so a comparison such as gained >= needed would hold at once; a caller
  // has to treat 0 apart.
  EXPECT_EQ(levels.GetNextExperienceByLevelUp(99), 0);
}

TEST_F(LookupTest, QuestProgressStringRoundTrip) {
  auto& quests = QuestData::GetInstance();
  EXPECT_EQ(quests.GetStringKeyAmountList(), "4:0,7:0,9:0");
  // Quest 7 gets a count other than 0 first, so that the lone 7 in the text below would show up if
  // it reset the count.
  quests.GetItemData(7)->SetCountKeyAmount(1);
  {
    LogCapture log;
    // Piece by piece: 4:2 sets quest 4 to 2; x:1 has no numeric id and is logged; 7 has no amount;
    // 8:3 names no quest of this table; 9:-2:1 has one part too many; the last amount is too large
    // for an int and is logged. A bad piece does not stop the reading, as the last one is still
    // reached.
    quests.InitGetKeyAmount("4:2,x:1,7,8:3,9:-2:1,9:99999999999");
    EXPECT_TRUE(log.HasError("InitGetKeyAmount: exception = x:1"));
    EXPECT_TRUE(log.HasError("InitGetKeyAmount: exception = 9:99999999999"));
  }
  EXPECT_EQ(quests.GetStringKeyAmountList(), "4:2,7:1,9:0");  // unmentioned and bad pieces change nothing
  const std::string saved = quests.GetStringKeyAmountList();
  // Clearing the amounts first proves that the saved string brings them back, and not that the old
  // ones were still there.
  quests.InitAllKeyAmount();
  EXPECT_EQ(quests.GetStringKeyAmountList(), "4:0,7:0,9:0");
  quests.InitGetKeyAmount(saved);
  EXPECT_EQ(quests.GetStringKeyAmountList(), saved);
}

// Both ends of a day range count as inside: 3 to 7 is open on 3 and on 7, closed on 2 and on 8.
// Quest 4 starts on 12 and has no end, so day 99999 is still open.
TEST_F(LookupTest, QuestDaysRequesterAndTexts) {
  auto& quests = QuestData::GetInstance();
  const auto* fromTwelve = quests.GetItemData(4);
  EXPECT_FALSE(fromTwelve->IsUnlock(11, 1));
  EXPECT_TRUE(fromTwelve->IsUnlock(12, 1));
  EXPECT_TRUE(fromTwelve->IsUnlock(99999, 1));
  const auto* threeToSeven = quests.GetItemData(7);
  EXPECT_FALSE(threeToSeven->IsUnlock(2, 1));
  EXPECT_TRUE(threeToSeven->IsUnlock(3, 1) && threeToSeven->IsUnlock(7, 1));
  EXPECT_FALSE(threeToSeven->IsUnlock(8, 1));
  EXPECT_TRUE(quests.GetItemData(9)->IsUnlock(0, 1));  // an empty range: from day 0
  // A character quest names its requester through the character table.
  EXPECT_EQ(threeToSeven->strRequesterName, Str::CHARA_NAME_51);
  EXPECT_EQ(fromTwelve->strName, Str::QUEST_NAME_001);
}

TEST_F(LookupTest, RecipesAndWeightedPicks) {
  const auto& recipe = MaterialCraftData::GetInstance().ListItem()[0];  // (7,2), (-1,5), (9,1)
  // The slot with id -1 is left out and the others close up: three slots give two entries, and
  // index 1 is material 9.
  ASSERT_EQ(recipe.List().size(), 2u);
  EXPECT_EQ(recipe.GetCraftInfo(1)->materialId, 9);
  // An index past the end or below zero gives null; there is no fallback to the first entry here.
  EXPECT_EQ(recipe.GetCraftInfo(2), nullptr);
  EXPECT_EQ(recipe.GetCraftInfo(-1), nullptr);
  EXPECT_EQ(recipe.Type(), Entity_MaterialCraftData::CraftType::Material);
  EXPECT_EQ(MaterialCraftData::GetInstance().ListItem()[1].Type(), Entity_MaterialCraftData::CraftType::Item);
  // Amount times unit price over the used slots, 20 + 25 = 45. The amount 5 in the empty slot adds
  // nothing.
  EXPECT_EQ(recipe.GetPrice(), 2 * 10 + 1 * 25);

  const auto* floor = DungeonEvent::GetInstance().GetData(3, 0);  // monsters 1:40, 2:60
  // A roll belongs to the first entry whose running total is above it. 0 and 39 are below 40 and
  // give monster 1; 40 and 99 are below 40 + 60 = 100 and give monster 2. These four are the edges
  // of both bands.
  Rolls({0, 39, 40, 99});
  EXPECT_EQ(floor->GetRandomNormalMonster(), 1);
  EXPECT_EQ(floor->GetRandomNormalMonster(), 1);
  EXPECT_EQ(floor->GetRandomNormalMonster(), 2);
  EXPECT_EQ(floor->GetRandomNormalMonster(), 2);
  LogCapture log;
  Entity_DungeonEvent::Param shortList;
  // The weights add up to only 50, so a roll of 50 finds no entry.
  shortList.listMonsterInfo = {{5, 30}, {6, 20}};
  Rolls({50, 0});
  EXPECT_EQ(shortList.GetRandomNormalMonster(), 5);  // past the end: the first entry
  EXPECT_TRUE(log.HasError("GetRandomId: not found id! percent=50 count=2"));
  EXPECT_EQ(shortList.GetRandomMaterial(), -1);  // an empty list gives none
  EXPECT_TRUE(log.HasError("GetRandomId: empty list!"));
  EXPECT_EQ(shortList.GetMonsterByIndex(1), 6);
  // Index 2 is one past the end. The answer is the fixed id 1, which is not in this list, unlike a
  // failed roll, which gives the list's first entry.
  EXPECT_EQ(shortList.GetMonsterByIndex(2), 1);
  EXPECT_TRUE(log.HasError("GetMonsterByIndex: invalidate index = 2"));
}

// Two stages: first a single table without rows, then all the others gone too. Either is enough
// for LoadAll to return false, and lookups that would fall back to a row must cope with having
// none.
TEST_F(LookupTest, AMissingOrEmptyTableIsAStartUpErrorAndLookupsAnswerNull) {
  TempDir empty;
  std::filesystem::create_directories(empty.path() / "Data");
  // The temporary stream closes at the end of the statement, so the header is on disk before
  // loading starts.
  std::ofstream(empty.path() / "Data" / "ItemData.csv") << "ItemID,ItemName\n";
  engine::Resources::SetRoots({empty.path(), MORVANTIS_ASSETS});
  TableCheck::ResetAll();
  // The shipped tables fill in everything but the item table, which is empty here.
  LogCapture log;
  EXPECT_FALSE(TableCheck::LoadAll());
  EXPECT_TRUE(log.HasError("Tables: Data/ItemData is missing or has no rows"));
  EXPECT_EQ(ItemData::GetInstance().GetItemData(3), nullptr);  // no first row to fall back to
  EXPECT_FALSE(ItemData::GetInstance().LoadProblems().empty());

  engine::Resources::SetRoots({empty.path()});
  // Without this reset the tables just loaded from the assets could still answer.
  TableCheck::ResetAll();
  EXPECT_FALSE(TableCheck::LoadAll());
  EXPECT_TRUE(log.HasError("Excel Data Read Error!"));
  EXPECT_EQ(MonsterDataTable::GetInstance().GetItemData(1), nullptr);
  // Values outside the bands end at the last row elsewhere; with no rows at all the answer has to
  // be null.
  EXPECT_EQ(CardLevelData::GetInstance().GetData(5), nullptr);
}

}  // namespace
