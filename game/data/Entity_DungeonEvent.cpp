/*
 * Picks monsters and materials for a dungeon floor and loads the floor's event row. Both weighted
 * lists have the same id and percent form, so they share one parser, InfoList, and one picker,
 * GetRandomId.
 */
#include "game/data/Entity_DungeonEvent.h"

#include "engine/Log.h"
#include "engine/Random.h"

using P = Entity_DungeonEvent::Param;
using MonsterInfo = Entity_DungeonEvent::MonsterInfo;

// With percents 60, 30 and 10, a roll of 75 passes the first sum of 60 and stops at 90, giving the
// second id. If the percents add up to only 90, a roll of 95 finds nothing and takes the fallback.
int P::GetRandomId(const std::vector<MonsterInfo>& list) {
  // The roll comes before the empty check, because the error log prints it; an empty list
  // therefore uses up a random number too.
  const int r = engine::Random::Get().Range(0, 100);
  if (list.empty()) {
    engine::Log::Error("GetRandomId: empty list! percent=" + std::to_string(r));
    return -1;
  }
  int sum = 0;
  for (const auto& info : list) {
    sum += info.Percent;
    if (r < sum) return info.Id;
  }
  engine::Log::Error("GetRandomId: not found id! percent=" + std::to_string(r) +
                     " count=" + std::to_string(list.size()));
  return list.front().Id;
}

int P::GetMonsterByIndex(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < listMonsterInfo.size()) {
    return listMonsterInfo[static_cast<std::size_t>(index)].Id;
  }
  engine::Log::Error("GetMonsterByIndex: invalidate index = " + std::to_string(index));
  return 1;
}

namespace {

// Builds a column whose text is a list of id and percent pairs; the member pointer tells the
// lambda which of the two lists to fill.
TableColumn<P> InfoList(std::string name, std::vector<MonsterInfo> P::*member) {
  return ColWith<P>(std::move(name), [member](P& rec, std::string_view text, std::string& reason) {
    std::vector<std::pair<int, int>> pairs;
    // Parsing goes into a local vector first, so a malformed cell leaves the record's list as it
    // was and passes the reason on.
    if (!TableValue::ReadIntPairs(text, pairs, reason)) return false;
    auto& list = rec.*member;
    list.clear();
    for (const auto& [id, percent] : pairs) list.push_back(MonsterInfo{id, percent});
    return true;
  });
}

}  // namespace

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("DungeonId", &P::DungeonId),
      Col("Floor", &P::Floor),
      Col("None", &P::None),
      Col("Monster", &P::Monster),
      Col("Merchant", &P::Merchant),
      Col("Heal", &P::Heal),
      Col("PowerUp", &P::PowerUp),
      Col("Shining", &P::Shining),
      Col("Devil", &P::Devil),
      Col("God", &P::God),
      Col("Chase", &P::Chase),
      Col("Ganecha", &P::Ganecha),
      Col("Treasure", &P::Treasure),
      Col("RockFall", &P::RockFall, ColumnNeed::Optional),
      Col("Damage", &P::Damage, ColumnNeed::Optional),
      Col("Switch", &P::Switch, ColumnNeed::Optional),
      Col("SecretRoute", &P::SecretRoute, ColumnNeed::Optional),
      Col("Rope", &P::Rope),
      Col("MonsterIdGod", &P::MonsterIdGod),
      Col("MonsterIdMimic", &P::MonsterIdMimic),
      Col("MonsterIdBoss", &P::MonsterIdBoss),
      Col("MonsterIdChase1", &P::MonsterIdChase1),
      Col("MonsterIdChase2", &P::MonsterIdChase2),
      Col("BossScenarioLabelStart", &P::BossScenarioLabelStart),
      Col("BossScenarioLabelEnd", &P::BossScenarioLabelEnd),
      InfoList("listMonsterInfo", &P::listMonsterInfo),
      InfoList("listMaterialInfo", &P::listMaterialInfo),
  };
  return columns;
}
