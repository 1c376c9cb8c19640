#include "game/data/TableCheck.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/Const.h"
#include "game/core/ContentReport.h"
#include "game/core/Lib.h"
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
#include "game/data/ScenarioData.h"
#include "game/data/SkillData.h"
#include "game/data/TournamentData.h"

namespace {

// Floor settings that keep a generated floor connected: a main route of three areas or more, and a
// side route for the stairs on every floor but the last.
constexpr int MinAreaMinusSpread = 15;
constexpr int MinDeadEndMinusSpread = 2;
constexpr int MaxLevel = 99;
constexpr int MaxFloors = 999;
// The item window shows the materials of ids 1..20 and 21..40 on its two tabs; other ids are held unseen.
constexpr int MaxMaterialId = 40;
// The dungeon merchant's stock of items.
constexpr int MerchantItemIds[] = {1, 2, 3, 4, 5};
// The tournament floor's monster list holds the opponents in the order they are met.
constexpr std::size_t TournamentOpponents = 5;
// The weapon the battle tutorial hands out.
constexpr int TutorialWeaponId = 1010;

// The lookups are of unrelated classes, so fn has to accept any of them, as a lambda with an auto
// parameter does. A table left out here would miss both the emptiness test in LoadAll and the
// passing on of its load problems in Check.
template <class Fn>
void ForEachLookup(Fn fn) {
  fn(CardData::GetInstance());
  fn(CardLevelData::GetInstance());
  fn(CharacterData::GetInstance());
  fn(CharacterSkill::GetInstance());
  fn(DungeonAreaTable::GetInstance());
  fn(DungeonData::GetInstance());
  fn(DungeonEvent::GetInstance());
  fn(EquipData::GetInstance());
  fn(ItemData::GetInstance());
  fn(LevelData::GetInstance());
  fn(MaterialCraftData::GetInstance());
  fn(MaterialData::GetInstance());
  fn(MonsterDataTable::GetInstance());
  fn(QuestData::GetInstance());
  fn(ScenarioData::GetInstance());
  fn(SkillData::GetInstance());
  fn(TournamentData::GetInstance());
}


// A floor's rarity list as the draws read it: an empty list means rarity 1.
std::vector<int> RarityLevels(const std::string& text) {
  std::vector<int> levels;
  Lib::SetIntListByString(levels, text);
  // The result is therefore never empty, which lets CheckDungeons dereference max_element of it
  // without a test.
  if (levels.empty()) levels.push_back(1);
  return levels;
}

// The comma goes in front of each level but the first, so the levels 1 and 3 become "1,3" with
// nothing trailing.
std::string JoinLevels(const std::vector<int>& levels) {
  std::string out;
  for (const int level : levels) out += (out.empty() ? "" : ",") + std::to_string(level);
  return out;
}

// Reports problems against the rows of one loaded table.
template <class Lookup>
class RowReport {
 public:
  RowReport(Lookup& lookup, ContentReport& report) : lookup_(lookup), report_(report) {}
  // The row is the 0-based index into Rows(), not a line number; RowLine does the conversion, so
  // callers must not convert it themselves.
  void Add(std::size_t row, const std::string& message) {
    report_.Add(lookup_.FileName(), lookup_.RowLine(row), message);
  }
  template <class Key, class KeyOf>
  void Unique(const std::string& what, KeyOf keyOf) {
    std::map<Key, int> first;
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto [it, inserted] = first.emplace(keyOf(rows[i]), lookup_.RowLine(i));
      if (!inserted) Add(i, "duplicate " + what + " (first on line " + std::to_string(it->second) + ")");
    }
  }
  // Both bounds are allowed values: with 0..3 a cell of 3 passes and a cell of 4 is reported.
  void Range(std::size_t row, const char* column, int value, int lo, int hi) {
    if (value < lo || value > hi) {
      Add(row, std::string(column) + ": " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi));
    }
  }
  // An id that must name a row of another table; -1 is "none" when allowed.
  template <class Target>
  void Ref(std::size_t row, const char* column, int id, Target& target, const char* table, bool noneAllowed = true) {
    // When "none" is not allowed, -1 goes on to the lookup like any other id.
    if (noneAllowed && id == -1) return;
    if (!target.Exists(id)) {
      Add(row, std::string(column) + ": " + table + " " + std::to_string(id) + " does not exist");
    }
  }
  // The name of a text id; empty is allowed unless required.
  void Text(std::size_t row, const char* column, const std::string& name, bool required = true) {
    // An empty name ends the check whether it is required or not, so it is never also reported as
    // an unknown text id.
    if (name.empty()) {
      if (required) Add(row, std::string(column) + ": text id name is empty");
      return;
    }
    if (!StringData::FindStr(name)) Add(row, std::string(column) + ": text id " + name + " does not exist");
  }
  const std::vector<typename Lookup::Param>& Rows() const { return lookup_.RowsForCheck(); }

 private:
  // Only references are kept, so the table and the report must both outlive this object. The check
  // functions meet this by using shared table instances and their caller's report.
  Lookup& lookup_;
  ContentReport& report_;
};

// Lets callers leave out the table's type, which is deduced from the argument.
template <class Lookup>
RowReport<Lookup> For(Lookup& lookup, ContentReport& report) {
  return RowReport<Lookup>(lookup, report);
}

void CheckCards(ContentReport& report) {
  auto rows = For(CardData::GetInstance(), report);
  rows.Unique<int>("CardID", [](const auto& r) { return r.CardID; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& card = rows.Rows()[i];
    rows.Range(i, "CardLevel", card.CardLevel, 1, CardData::MaxLevel);
    rows.Range(i, "CardEffect", card.CardEffect, 0, 3);
  }
  // The dealer and the card row use the fixed ids 11..25: physical, magic, skill, levels 1..5 each.
  for (int id = CardData::CARD_ID_PHYSICS_LV1; id <= CardData::CARD_ID_SKILL_LV5; ++id) {
    const auto* card = CardData::GetInstance().GetCardData(id);
    // The ids run in groups of one card kind, each starting again at level 1: 11 gives 0 % 5 + 1 =
    // 1, 15 gives 4 % 5 + 1 = 5, and 16, the first magic card, gives 5 % 5 + 1 = 1.
    const int level = (id - CardData::CARD_ID_PHYSICS_LV1) % CardData::MaxLevel + 1;
    if (card == nullptr) {
      report.Add(CardData::GetInstance().FileName(), 0, "card " + std::to_string(id) + " is missing");
    } else if (card->CardLevel != level) {
      report.Add(CardData::GetInstance().FileName(), 0,
                 "card " + std::to_string(id) + " must have CardLevel " + std::to_string(level));
    }
  }
}

void CheckCardLevels(ContentReport& report) {
  auto rows = For(CardLevelData::GetInstance(), report);
  // Starting from 0 means the first band's bound must be at least 1.
  int previous = 0;
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& band = rows.Rows()[i];
    if (band.ParamSum <= previous) rows.Add(i, "ParamSum: bands must rise (previous bound " + std::to_string(previous) + ")");
    // Each band is compared with the one just before it, even if that one was reported. With
    // bounds 10, 50, 20, 30 only the 20 is reported, because 30 rises again from it; equal
    // neighbours are reported too.
    previous = band.ParamSum;
    const float sum = band.LV1Percent + band.LV2Percent + band.LV3Percent;
    // The shares are floats, so three values meant to make 100 may miss it by a rounding error.
    // The margin of 0.01 lets that pass, while a real slip such as 99.9 is still reported.
    if (sum < 99.99f || sum > 100.01f) {
      rows.Add(i, "LV1Percent + LV2Percent + LV3Percent is " + TextFormat::ToText(sum) + ", not 100");
    }
  }
}

void CheckCharacters(ContentReport& report) {
  auto rows = For(CharacterData::GetInstance(), report);
  rows.Unique<int>("Id", [](const auto& r) { return r.Id; });
  auto& skills = CharacterSkill::GetInstance();
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& chara = rows.Rows()[i];
    rows.Text(i, "NameId", chara.NameId);
    // An optional text may be left empty, but a name that is filled in must exist all the same.
    rows.Text(i, "SecondNameId", chara.SecondNameId, false);
    rows.Text(i, "FirstLookNameId", chara.FirstLookNameId);
    rows.Text(i, "DescriptionId", chara.DescriptionId, false);
    rows.Text(i, "JobId", chara.JobId, false);
    rows.Range(i, "GrowType", chara.GrowType, 0, 5);
    rows.Ref(i, "charSkillId", chara.charSkillId, skills, "character skill");
  }
  if (!CharacterData::GetInstance().Exists(Entity_CharacterData::Param::DefaultCharacterId)) {
    // The 50 is written out in the message, so it has to be changed by hand if DefaultCharacterId
    // changes.
    report.Add(CharacterData::GetInstance().FileName(), 0, "the default character 50 is missing");
  }
}

void CheckCharacterSkills(ContentReport& report) {
  auto rows = For(CharacterSkill::GetInstance(), report);
  rows.Unique<int>("Id", [](const auto& r) { return r.Id; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& skill = rows.Rows()[i];
    rows.Range(i, "SkillTypeId", skill.SkillTypeId, 0, 1);
    rows.Range(i, "UpTargetId", skill.UpTargetId, 0, 4);
    // The skill's type decides which column matters. A boost by weapon is tested for its weapon
    // type and any other skill for its HP percentage; the column that does not apply may hold
    // anything.
    if (skill.Type() == Entity_CharacterSkill::Param::SkillType::AttackBoostByWeapon) {
      rows.Range(i, "WeaponTargetId", skill.WeaponTargetId, 0, 23);
    } else {
      rows.Range(i, "HPPercent", skill.HPPercent, 0, 100);
    }
  }
}

// Dungeons, floor areas and floor events are checked together because they refer to each other.
// The first loop walks the floors each dungeon claims and looks for their rows in the other two
// tables; the later loops go the opposite way, from each area and event row back to its dungeon.
// This finds both gaps and stray rows.
void CheckDungeons(ContentReport& report) {
  auto& dungeons = DungeonData::GetInstance();
  auto& areas = DungeonAreaTable::GetInstance();
  auto& events = DungeonEvent::GetInstance();
  auto dungeonRows = For(dungeons, report);
  dungeonRows.Unique<int>("dungeon Id", [](const auto& r) { return r.Id; });
  auto areaRows = For(areas, report);
  areaRows.Unique<std::pair<int, int>>("DungeonId and Floor", [](const auto& r) { return std::pair(r.DungeonId, r.Floor); });
  auto eventRows = For(events, report);
  eventRows.Unique<std::pair<int, int>>("DungeonId and Floor", [](const auto& r) { return std::pair(r.DungeonId, r.Floor); });

  for (std::size_t i = 0; i < dungeonRows.Rows().size(); ++i) {
    const auto& dungeon = dungeonRows.Rows()[i];
    if (dungeon.MaxFloor < 1) dungeonRows.Add(i, "MaxFloor: a dungeon needs at least one floor");
    if (dungeon.MaxFloor > MaxFloors) {
      // Always reports here, since the value is already known to be above the bound; Range is used
      // for its message.
      dungeonRows.Range(i, "MaxFloor", dungeon.MaxFloor, 1, MaxFloors);
      continue;  // a slip of the keyboard, not thousands of missing floors
    }
    for (int floor = 1; floor <= dungeon.MaxFloor; ++floor) {
      const std::string where = "dungeon " + std::to_string(dungeon.Id) + " floor " + std::to_string(floor);
      // FindData counts floors from 0, while this loop and the Floor columns count from 1, so
      // floor 1 is asked for as 0. Dropping the subtraction would look up the floor after the one
      // named in the message.
      if (areas.FindData(dungeon.Id, floor - 1) == nullptr) {
        dungeonRows.Add(i, where + " has no row in " + areas.FileName());
      }
      const auto* event = events.FindData(dungeon.Id, floor - 1);
      if (event == nullptr) {
        dungeonRows.Add(i, where + " has no row in " + events.FileName());
      } else if (floor == dungeon.MaxFloor && event->MonsterIdBoss < 0) {
        // Only the last floor has to have a boss; on earlier floors a negative id is accepted.
        dungeonRows.Add(i, where + " is the last floor and needs a MonsterIdBoss in " + events.FileName());
      }
    }
  }

  // Takes the floor as the tables write it, counted from 1, so floor 0 is unknown in every
  // dungeon. An unknown dungeon also gives false, which is why a true result means GetData finds
  // the dungeon.
  auto floorKnown = [&](int dungeonId, int floor) {
    const auto* dungeon = dungeons.GetData(dungeonId);
    return dungeon != nullptr && floor >= 1 && floor <= dungeon->MaxFloor;
  };
  for (std::size_t i = 0; i < areaRows.Rows().size(); ++i) {
    const auto& area = areaRows.Rows()[i];
    if (!floorKnown(area.DungeonId, area.Floor)) {
      areaRows.Add(i, "dungeon " + std::to_string(area.DungeonId) + " has no floor " + std::to_string(area.Floor));
      // The row cannot be checked further: the test for the last floor below dereferences the
      // dungeon, which is null when the id is unknown.
      continue;
    }
    if (area.DataFileName.empty()) areaRows.Add(i, "DataFileName: the floor needs a picture folder");
    // Differences and sums in 64 bits: a cell may hold any int, and the checker must report it, not overflow.
    const std::int64_t plusMinus = area.PlusMinus;
    // The 64-bit operand widens the whole subtraction. MaxArea 20 with PlusMinus 5 leaves 15 and
    // passes; with PlusMinus 6 it leaves 14 and is reported.
    if (area.MaxArea - plusMinus < MinAreaMinusSpread) {
      areaRows.Add(i, "MaxArea - PlusMinus must be at least " + std::to_string(MinAreaMinusSpread) +
                          " so the main route has three areas or more");
    }
    const bool last = area.Floor == dungeons.GetData(area.DungeonId)->MaxFloor;
    // The last floor is exempt because it needs no stairs down. On any other, MaxDeadEnd 4 with
    // PlusMinus 2 leaves 2 and passes, while MaxDeadEnd 3 leaves 1 and is reported.
    if (!last && area.MaxDeadEnd - plusMinus < MinDeadEndMinusSpread) {
      areaRows.Add(i, "MaxDeadEnd - PlusMinus must be at least " + std::to_string(MinDeadEndMinusSpread) +
                          " so the floor has stairs down");
    }
    if (area.PlusMinus < 0) areaRows.Add(i, "PlusMinus: must not be negative");
    // A chest draws its find from every record of a listed rarity; with none there is nothing to draw.
    auto equipmentOfLevels = [&](const char* column, const std::string& text) {
      // The first piece of equipment with one of the listed rarities ends the check, so the report
      // at the end is reached only when nothing matches. One matching rarity is enough: a list of
      // 3 and 9 passes if there is equipment of rarity 3 and none of 9.
      const auto levels = RarityLevels(text);
      for (const auto& equip : EquipData::GetInstance().RowsForCheck()) {
        for (const int level : levels) {
          if (equip.Rare == level) return;
        }
      }
      areaRows.Add(i, std::string(column) + ": no equipment has rarity " + JoinLevels(levels) + ", so a chest would hold nothing");
    };
    equipmentOfLevels("TreasureLvList", area.TreasureLvList);
    equipmentOfLevels("TreasureExLvList", area.TreasureExLvList);
    // The list is tested only if the floor gives rare equipment a chance; with a percentage of 0
    // it may name rarities that nothing has.
    if (area.PercentRareEquip > 0) equipmentOfLevels("RareEquipLvList", area.RareEquipLvList);
    const auto itemLevels = RarityLevels(area.ItemeLvList);
    // For items the highest listed rarity acts as a ceiling, unlike the equipment lists, which are
    // matched exactly. A list of 1 and 3 therefore also accepts an item of rarity 2.
    const int highest = *std::max_element(itemLevels.begin(), itemLevels.end());
    const auto& items = ItemData::GetInstance().RowsForCheck();
    if (std::none_of(items.begin(), items.end(), [&](const auto& item) { return item.ItemRare <= highest; })) {
      areaRows.Add(i, "ItemeLvList: no item has rarity " + std::to_string(highest) + " or lower, so a chest's item would be empty");
    }
  }

  auto& monsters = MonsterDataTable::GetInstance();
  auto& materials = MaterialData::GetInstance();
  for (std::size_t i = 0; i < eventRows.Rows().size(); ++i) {
    const auto& event = eventRows.Rows()[i];
    // Unlike an area row, an event row of an unknown floor is still checked to the end, because
    // nothing below needs its dungeon.
    if (!floorKnown(event.DungeonId, event.Floor)) {
      eventRows.Add(i, "dungeon " + std::to_string(event.DungeonId) + " has no floor " + std::to_string(event.Floor));
    }
    // Only the first term is converted, but the sum is taken from left to right, so each later
    // addition is done in 64 bits as well. Eleven ints cannot overflow that.
    const std::int64_t weights = std::int64_t{event.None} + event.Monster + event.Merchant + event.Heal +
                                 event.PowerUp + event.Shining + event.Devil + event.God + event.Chase +
                                 event.Ganecha + event.Treasure;
    if (weights <= 0) eventRows.Add(i, "the event weights None..Treasure add up to nothing");
    if (weights > std::numeric_limits<int>::max()) {
      eventRows.Add(i, "the event weights None..Treasure add up to " + std::to_string(weights) + ", more than an int holds");
    }
    eventRows.Range(i, "Rope", event.Rope, 0, 100);
    // The goddess's battle fights MonsterIdGod; a normal chest (from a corridor or behind a rope) may be a mimic.
    if (event.God > 0 && event.MonsterIdGod < 0) {
      eventRows.Add(i, "MonsterIdGod: the floor has goddess statues (God " + std::to_string(event.God) +
                           ") but no monster for the goddess's battle");
    }
    if ((event.Treasure > 0 || event.Rope > 0) && event.MonsterIdMimic < 0) {
      eventRows.Add(i, "MonsterIdMimic: the floor has chests (Treasure or Rope) but no mimic for them");
    }
    // These three accept -1, since a floor may go without such a monster. Floors that do need one
    // are caught by the separate tests for the boss, the goddess and the mimic.
    eventRows.Ref(i, "MonsterIdGod", event.MonsterIdGod, monsters, "monster");
    eventRows.Ref(i, "MonsterIdMimic", event.MonsterIdMimic, monsters, "monster");
    eventRows.Ref(i, "MonsterIdBoss", event.MonsterIdBoss, monsters, "monster");
    // A boss that runs away ends its battle without a win, so the floor could never be cleared.
    if (const auto* boss = event.MonsterIdBoss < 0 ? nullptr : monsters.FindItemData(event.MonsterIdBoss);
        boss != nullptr && boss->ActRate01 > 0) {
      eventRows.Add(i, "MonsterIdBoss: monster " + std::to_string(boss->MonsterID) + " runs away (ActRate01 " +
                           std::to_string(boss->ActRate01) + "); a boss must have ActRate01 0");
    }
    // 0 stands for the fallback monsters 1 and 2.
    if (event.MonsterIdChase1 != 0) eventRows.Ref(i, "MonsterIdChase1", event.MonsterIdChase1, monsters, "monster");
    // The 0 has to be let through before Ref, which would look it up as an ordinary monster id.
    if (event.MonsterIdChase2 != 0) eventRows.Ref(i, "MonsterIdChase2", event.MonsterIdChase2, monsters, "monster");
    // Serves both the monster and the material list. An empty list is reported only if it is
    // required; in a filled one each entry needs an existing record and a share above 0, and the
    // shares must make exactly 100. Entries of 60 and 40 pass, while 60 and 30 are reported as 90.
    auto checkList = [&](const char* column, const std::vector<Entity_DungeonEvent::MonsterInfo>& list, auto& target,
                         const char* table, bool required) {
      if (list.empty()) {
        if (required) eventRows.Add(i, std::string(column) + ": the floor needs at least one entry");
        return;
      }
      std::int64_t sum = 0;
      for (const auto& info : list) {
        sum += info.Percent;
        // An entry must name a record, so -1 does not count as "none" here.
        eventRows.Ref(i, column, info.Id, target, table, false);
        if (info.Percent <= 0) eventRows.Add(i, std::string(column) + ": percent of " + std::to_string(info.Id) + " must be above 0");
      }
      if (sum != 100) eventRows.Add(i, std::string(column) + ": percentages add up to " + std::to_string(sum) + ", not 100");
    };
    checkList("listMonsterInfo", event.listMonsterInfo, monsters, "monster", true);
    // Materials are required only where Shining has a weight. On other floors the list may be
    // empty, but one that is filled in still has to be correct.
    checkList("listMaterialInfo", event.listMaterialInfo, materials, "material", event.Shining > 0);
  }
}

void CheckEquipment(ContentReport& report) {
  auto rows = For(EquipData::GetInstance(), report);
  rows.Unique<int>("Id", [](const auto& r) { return r.Id; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& equip = rows.Rows()[i];
    // The same span of types is used for WeaponTargetId in CheckCharacterSkills and WeaponId in
    // CheckSkills, so a new equipment type means changing all three.
    rows.Range(i, "EquipType", equip.EquipType, 0, 23);
    rows.Range(i, "TypeHand", static_cast<int>(equip.TypeHand), 0, 2);
    rows.Range(i, "Attr", equip.Attr, 0, 5);
    rows.Range(i, "SpecialFunc", equip.SpecialFunc, 0, 12);
  }
}

void CheckItems(ContentReport& report) {
  auto rows = For(ItemData::GetInstance(), report);
  rows.Unique<int>("ItemID", [](const auto& r) { return r.ItemID; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& item = rows.Rows()[i];
    // Item types start at 1, so a cell of 0 is reported here, although 0 is valid for the target
    // and the attribute.
    rows.Range(i, "ItemType", item.ItemType, 1, 20);
    rows.Range(i, "ItemTarget", item.ItemTarget, 0, 3);
    rows.Range(i, "ItemAtt", item.ItemAtt, 0, 5);
  }
}

void CheckLevels(ContentReport& report) {
  auto& levels = LevelData::GetInstance();
  auto rows = For(levels, report);
  rows.Unique<int>("Level", [](const auto& r) { return r.Level; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& row = rows.Rows()[i];
    rows.Range(i, "Level", row.Level, 1, MaxLevel);
    // Levelling up repeats while the experience covers the need, so a need of 0 skips the level at once.
    if (row.Level < MaxLevel && row.Exp <= 0) rows.Add(i, "Exp: must be above 0 below level 99");
  }
  for (int level = 1; level <= MaxLevel; ++level) {
    if (levels.GetData(level) == nullptr) report.Add(levels.FileName(), 0, "level " + std::to_string(level) + " is missing");
  }
}

void CheckRecipes(ContentReport& report) {
  auto rows = For(MaterialCraftData::GetInstance(), report);
  auto& materials = MaterialData::GetInstance();
  // Crafting takes the first recipe of a product, so a second one is never used.
  rows.Unique<std::pair<int, int>>("product", [](const auto& r) {
    // Whatever is neither an item nor equipment counts as a material. The kind is part of the key
    // because each table numbers its own records, so item 3 and material 3 may both have a recipe,
    // but two recipes for item 3 are reported.
    const int product = r.Type() == MaterialCraftData::CraftType::Item    ? r.CraftItemId
                        : r.Type() == MaterialCraftData::CraftType::Equip ? r.CraftEquipId
                                                                           : r.CraftMaterialId;
    return std::pair(static_cast<int>(r.Type()), product);
  });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& recipe = rows.Rows()[i];
    // The ingredient columns are gathered as pairs of id and count so that one loop can check
    // them. Slots count from 0 and columns from 1, so slot 0 is reported as MaterialId1 and
    // MaterialNum1.
    const std::pair<int, int> slots[] = {{recipe.MaterialId1, recipe.MaterialNum1}, {recipe.MaterialId2, recipe.MaterialNum2},
                                         {recipe.MaterialId3, recipe.MaterialNum3}, {recipe.MaterialId4, recipe.MaterialNum4},
                                         {recipe.MaterialId5, recipe.MaterialNum5}};
    for (int s = 0; s < 5; ++s) {
      const std::string column = "MaterialId" + std::to_string(s + 1);
      rows.Ref(i, column.c_str(), slots[s].first, materials, "material");
      // A slot with id -1 is unused, so its count is not looked at.
      if (slots[s].first != -1 && slots[s].second <= 0) {
        rows.Add(i, "MaterialNum" + std::to_string(s + 1) + ": an ingredient needs a count above 0");
      }
    }
    if (recipe.list.empty()) rows.Add(i, "the recipe has no ingredient");
    // Each comparison adds 1 or 0, so the sum is the number of products the recipe names. Both a
    // recipe with none and one with two are reported.
    const int products = (recipe.CraftMaterialId != -1) + (recipe.CraftEquipId != -1) + (recipe.CraftItemId != -1);
    if (products != 1) rows.Add(i, "a recipe makes exactly one of CraftMaterialId, CraftEquipId, CraftItemId");
    rows.Ref(i, "CraftMaterialId", recipe.CraftMaterialId, materials, "material");
    rows.Ref(i, "CraftEquipId", recipe.CraftEquipId, EquipData::GetInstance(), "equipment");
    rows.Ref(i, "CraftItemId", recipe.CraftItemId, ItemData::GetInstance(), "item");
  }
}

void CheckMonsters(ContentReport& report) {
  auto rows = For(MonsterDataTable::GetInstance(), report);
  rows.Unique<int>("MonsterID", [](const auto& r) { return r.MonsterID; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& monster = rows.Rows()[i];
    rows.Range(i, "MonsterSize", monster.MonsterSize, 1, 3);
    rows.Range(i, "MonsterAtt", monster.MonsterAtt, 0, 5);
    if (monster.MonsterHp <= 0) rows.Add(i, "MonsterHp: must be above 0");
    rows.Ref(i, "DropItemId", monster.DropItemId, ItemData::GetInstance(), "item");
    rows.Ref(i, "DropEquipId", monster.DropEquipId, EquipData::GetInstance(), "equipment");
    rows.Ref(i, "DropMaterialId", monster.DropMaterialId, MaterialData::GetInstance(), "material");
    // The rates share one range of 100, so they are added in 64 bits and must not exceed it. A
    // smaller total is fine, unlike the percentages of a floor's monster list, which must make
    // exactly 100.
    const std::int64_t drops = std::int64_t{monster.DropItemRate} + monster.DropEquipRate + monster.DropMaterialRate +
                               monster.DropCrystalRate;
    if (drops > 100) rows.Add(i, "drop rates add up to " + std::to_string(drops) + ", more than 100");
    // The bands are cumulative: a rate without its id still takes its rolls, and they fall to the next kind.
    auto rateWithoutId = [&](const char* rate, int value, const char* id, int dropId) {
      // Only a rate without an id is reported. The opposite, an id with a rate of 0, is left
      // alone.
      if (dropId == -1 && value > 0) {
        rows.Add(i, std::string(rate) + ": " + std::to_string(value) + " with no " + id +
                        "; its rolls fall to the next drop, so set it to 0");
      }
    };
    // The crystal rate counts towards the total above but is not paired with an id here.
    rateWithoutId("DropItemRate", monster.DropItemRate, "DropItemId", monster.DropItemId);
    rateWithoutId("DropEquipRate", monster.DropEquipRate, "DropEquipId", monster.DropEquipId);
    rateWithoutId("DropMaterialRate", monster.DropMaterialRate, "DropMaterialId", monster.DropMaterialId);
  }
}

void CheckMaterials(ContentReport& report) {
  auto rows = For(MaterialData::GetInstance(), report);
  rows.Unique<int>("Id", [](const auto& r) { return r.Id; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const int id = rows.Rows()[i].Id;
    // Written out instead of using Range so that the message can explain the limit. The two spans
    // of ids in the text have to be changed along with MaxMaterialId.
    if (id < 1 || id > MaxMaterialId) {
      rows.Add(i, "Id: " + std::to_string(id) + " is outside 1.." + std::to_string(MaxMaterialId) +
                      "; the item window shows only materials 1..20 and 21..40");
    }
  }
}

void CheckQuests(ContentReport& report) {
  auto rows = For(QuestData::GetInstance(), report);
  rows.Unique<int>("Id", [](const auto& r) { return r.Id; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& quest = rows.Rows()[i];
    rows.Text(i, "NameStrId", quest.NameStrId);
    rows.Text(i, "DescFormatStrId", quest.DescFormatStrId);
    rows.Text(i, "DescShort", quest.DescShort);
    rows.Range(i, "RequesterTypeId", quest.RequesterTypeId, 0, 1);
    rows.Range(i, "TypeId", quest.TypeId, 0, 3);
    // RequesterId has two readings: for a character quest it gives a character's id, and for the
    // others it is the name of a text. Testing it the wrong way round would report correct rows.
    if (quest.IsCharacterQuest()) {
      if (!CharacterData::GetInstance().Exists(quest.RequestCharacterId())) {
        rows.Add(i, "RequesterId: character " + quest.RequesterId + " does not exist");
      }
    } else {
      rows.Text(i, "RequesterId", quest.RequesterId);
    }
    // The stage and the key columns may each be -1 at this point. Whether a quest needs a certain
    // key depends on its type, which is tested further down.
    rows.Ref(i, "StageId", quest.StageId, DungeonData::GetInstance(), "dungeon");
    rows.Ref(i, "KeyItemId", quest.KeyItemId, ItemData::GetInstance(), "item");
    rows.Ref(i, "KeyEquipId", quest.KeyEquipId, EquipData::GetInstance(), "equipment");
    rows.Ref(i, "KeyMaterialId", quest.KeyMaterialId, MaterialData::GetInstance(), "material");
    rows.Ref(i, "KeyMonsterId", quest.KeyMonsterId, MonsterDataTable::GetInstance(), "monster");
    rows.Ref(i, "KeyCharId", quest.KeyCharId, CharacterData::GetInstance(), "character");
    // What the quest window can finish: collecting a key object, or defeating the key monster; searches
    // and information are finished by the scenes of character quests only.
    using QuestType = Entity_QuestData::Param::QuestType;
    // Only these two types count towards an amount, so KeyAmount is not tested for searches and
    // information quests.
    if (quest.Type() == QuestType::Collection || quest.Type() == QuestType::Examination) {
      if (quest.KeyAmount < 1) rows.Add(i, "KeyAmount: must be 1 or more");
    }
    // Any one of the three is enough. A KeyMonsterId does not help, because a collection quest
    // asks for things to hand in.
    if (quest.Type() == QuestType::Collection && quest.KeyItemId == -1 && quest.KeyEquipId == -1 &&
        quest.KeyMaterialId == -1) {
      rows.Add(i, "a collection quest needs a KeyMaterialId, KeyEquipId or KeyItemId");
    }
    // Ref has already accepted -1 as "none" for this column, so the need for a monster has to be
    // tested by type here.
    if (quest.Type() == QuestType::Examination && quest.KeyMonsterId == -1) {
      rows.Add(i, "KeyMonsterId: an examination quest needs the monster to defeat");
    }
    if (quest.IsBarQuest() && (quest.Type() == QuestType::Search || quest.Type() == QuestType::Information)) {
      rows.Add(i, "TypeId: a bar quest of type 2 or 3 could never be finished; bar quests are 0 or 1");
    }
    rows.Ref(i, "RewardItemId", quest.RewardItemId, ItemData::GetInstance(), "item");
    rows.Ref(i, "RewardEquipId", quest.RewardEquipId, EquipData::GetInstance(), "equipment");
  }
}

void CheckSkills(ContentReport& report) {
  auto rows = For(SkillData::GetInstance(), report);
  rows.Unique<int>("Id", [](const auto& r) { return r.Id; });
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& skill = rows.Rows()[i];
    rows.Range(i, "targetType", skill.targetType, 0, 3);
    rows.Range(i, "skillType", skill.skillType, 0, 6);
    rows.Range(i, "addSkillType", skill.addSkillType, 0, 3);
    // A WeaponId of -1 means the skill belongs to no weapon type, and Range would report it if it
    // were not let through first.
    if (skill.WeaponId != -1) rows.Range(i, "WeaponId", skill.WeaponId, 0, 23);
  }
  // A skill card uses the skill of the equipped weapon's type, the knuckles' without a weapon; with no skill
  // of that type the card spends its points for nothing.
  std::map<int, std::string> weaponTypes{{static_cast<int>(Entity_EquipData::Param::Type::Knuckle), "bare hands"}};
  for (const auto& equip : EquipData::GetInstance().RowsForCheck()) {
    // emplace keeps the first user of each type, so the message names one example per type instead
    // of every weapon. Knuckles stay listed as "bare hands" even if the table has knuckle
    // equipment.
    if (equip.IsWeapon()) weaponTypes.emplace(equip.EquipType, "equipment " + std::to_string(equip.Id));
  }
  // Each type in use is tested once, however many weapons share it. Types that no equipment uses
  // are not tested, except knuckles, which were entered from the start.
  for (const auto& [type, user] : weaponTypes) {
    if (SkillData::GetInstance().GetWeaponSkill(static_cast<Entity_EquipData::Param::Type>(type)) == nullptr) {
      report.Add(SkillData::GetInstance().FileName(), 0,
                 "no skill has WeaponId " + std::to_string(type) + " (" + user + " fights with it), so its skill cards do nothing");
    }
  }
}

void CheckTournaments(ContentReport& report) {
  auto rows = For(TournamentData::GetInstance(), report);
  rows.Unique<int>("dungeonId", [](const auto& r) { return r.dungeonId; });
  auto& equips = EquipData::GetInstance();
  for (std::size_t i = 0; i < rows.Rows().size(); ++i) {
    const auto& cup = rows.Rows()[i];
    // The row belongs to a tournament through this id, so it may not be -1, whereas a prize column
    // may.
    rows.Ref(i, "dungeonId", cup.dungeonId, DungeonData::GetInstance(), "dungeon", false);
    rows.Ref(i, "equipIdPlatinum", cup.equipIdPlatinum, equips, "equipment");
    rows.Ref(i, "equipIdGold", cup.equipIdGold, equips, "equipment");
    rows.Ref(i, "equipIdSilver", cup.equipIdSilver, equips, "equipment");
    rows.Ref(i, "equipIdBronze", cup.equipIdBronze, equips, "equipment");
  }
}

// Records the code names by id: the battle tutorial, the tournaments, the merchant (the gear of a new game
// is the equipment's own check).
void CheckFixedRecords(ContentReport& report) {
  auto& monsters = MonsterDataTable::GetInstance();
  auto& equips = EquipData::GetInstance();
  auto& dungeons = DungeonData::GetInstance();
  // A monster of these battles that runs away ends them without a win and strands the player.
  auto mustNotFlee = [&](int id, const std::string& role) {
    const auto* monster = monsters.FindItemData(id);
    if (monster == nullptr) {
      report.Add(monsters.FileName(), 0, role + ": monster " + std::to_string(id) + " is missing");
    } else if (monster->ActRate01 > 0) {
      // Subtracting the start of the row vector from the record's address gives its row index,
      // which RowLine turns into a line. This holds only as long as FindItemData returns a pointer
      // into the same vector that RowsForCheck gives.
      report.Add(monsters.FileName(), monsters.RowLine(static_cast<std::size_t>(monster - monsters.RowsForCheck().data())),
                 role + ": monster " + std::to_string(id) + " runs away (ActRate01 " + std::to_string(monster->ActRate01) +
                     "); it must have ActRate01 0");
    }
  };
  mustNotFlee(Const::Id::BattleTutorialMonsterId, "the battle tutorial");
  if (!dungeons.Exists(Const::Id::BattleTutorialDungeonId)) {
    report.Add(dungeons.FileName(), 0, "the battle tutorial's dungeon 17 is missing");
  }
  const auto* mallet = equips.GetItemData(TutorialWeaponId);
  // It is not enough for the record to exist; it must also be a weapon. The numbers 17 and 1010
  // are written out in these messages, so they have to be changed by hand along with the
  // constants.
  if (mallet == nullptr || !mallet->IsWeapon()) {
    report.Add(equips.FileName(), 0, "the battle tutorial hands out equipment 1010, which must be a weapon");
  }
  for (const int id : MerchantItemIds) {
    if (!ItemData::GetInstance().Exists(id)) {
      report.Add(ItemData::GetInstance().FileName(), 0, "the dungeon merchant sells item " + std::to_string(id) + ", which is missing");
    }
  }
  for (const int cup : {Const::Id::TournamentDungeonIdNovice, Const::Id::TournamentDungeonIdMaster, Const::Id::TournamentDungeonIdLegend}) {
    const std::string name = "tournament " + std::to_string(cup);
    if (!dungeons.Exists(cup)) {
      report.Add(dungeons.FileName(), 0, name + ": dungeon " + std::to_string(cup) + " is missing");
      // Without its dungeon, a tournament would only produce further messages about the same gap.
      continue;
    }
    if (TournamentData::GetInstance().GetData(cup) == nullptr) {
      report.Add(TournamentData::GetInstance().FileName(), 0, name + " has no row of prizes");
    }
    // Index 0 is floor 1, the floor whose monster list supplies the opponents.
    const auto* floor = DungeonEvent::GetInstance().FindData(cup, 0);
    if (floor == nullptr) continue;  // reported with the floors
    // A longer list is accepted. A shorter one is reported, but the opponents it does hold are
    // still checked below.
    if (floor->listMonsterInfo.size() < TournamentOpponents) {
      report.Add(DungeonEvent::GetInstance().FileName(), 0, name + ": floor 1's listMonsterInfo holds " +
                                                                std::to_string(floor->listMonsterInfo.size()) + " opponents, not " +
                                                                std::to_string(TournamentOpponents));
    }
    for (const auto& opponent : floor->listMonsterInfo) {
      // The role passed along is the tournament's name, so a monster that appears in two
      // tournaments is reported once for each.
      mustNotFlee(opponent.Id, name);
      // The battle swaps these opponents for others by the story's state.
      if (opponent.Id == Const::Id::MonsterIdAzan) mustNotFlee(Const::Id::MonsterIdCraig, name);
      // This opponent has two possible replacements, and both are held to the same rule, since
      // either may be the one fought.
      if (opponent.Id == Const::Id::MonsterIdFormerOverload) {
        mustNotFlee(Const::Id::MonsterIdOverload, name);
        mustNotFlee(Const::Id::MonsterIdCraig2, name);
      }
    }
  }
}

}  // namespace

void TableCheck::Check(ContentReport& report) {
  // The result is not used: an empty table is logged by LoadAll, and the checks below still run
  // over the rest.
  LoadAll();
  ForEachLookup([&report](auto& lookup) {
    // Problems from reading the files go in ahead of the rule checks, since a cell that was
    // misread can be the cause of a later message.
    for (const auto& problem : lookup.LoadProblems()) report.Add(problem.file, problem.line, problem.message);
  });
  CheckCards(report);
  CheckCardLevels(report);
  CheckCharacters(report);
  CheckCharacterSkills(report);
  CheckDungeons(report);
  CheckEquipment(report);
  CheckItems(report);
  CheckLevels(report);
  CheckMaterials(report);
  CheckRecipes(report);
  CheckMonsters(report);
  CheckQuests(report);
  CheckSkills(report);
  CheckTournaments(report);
  CheckFixedRecords(report);
}

// All tables are gone through even after one has failed, so the log names every missing one at
// once. The flag is only ever lowered, so one empty table is enough for the result to be false.
bool TableCheck::LoadAll() {
  bool ok = true;
  ForEachLookup([&ok](auto& lookup) {
    if (lookup.RowsForCheck().empty()) {
      engine::Log::Error(std::string("Tables: ") + lookup.data_file + " is missing or has no rows; the game cannot run without it");
      ok = false;
    }
  });
  return ok;
}

// This list repeats the one in ForEachLookup and has to be kept in step with it by hand; a table
// missing here would keep its old instance through a reset.
void TableCheck::ResetAll() {
  CardData::ResetInstance();
  CardLevelData::ResetInstance();
  CharacterData::ResetInstance();
  CharacterSkill::ResetInstance();
  DungeonAreaTable::ResetInstance();
  DungeonData::ResetInstance();
  DungeonEvent::ResetInstance();
  EquipData::ResetInstance();
  ItemData::ResetInstance();
  LevelData::ResetInstance();
  MaterialCraftData::ResetInstance();
  MaterialData::ResetInstance();
  MonsterDataTable::ResetInstance();
  ScenarioData::ResetInstance();
  QuestData::ResetInstance();
  SkillData::ResetInstance();
  TournamentData::ResetInstance();
  // The cache goes together with the tables, as file contents still held there could otherwise
  // reach the next load.
  engine::Resources::ClearCache();
}
