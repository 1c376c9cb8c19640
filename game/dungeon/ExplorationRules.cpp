/*
 * Answers the small questions of walking a dungeon: the hint on a fork, the name line, the rest
 * roll, the spring's effect and the picture path of an area. The functions are static and keep no
 * state between calls, so they can be called in any order. Only drinking from a spring changes the
 * player; the others just return an answer, and the caller shows it.
 */
#include "game/dungeon/ExplorationRules.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/Probability.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/dungeon/DungeonArea.h"

namespace {

// The check for an empty name is needed because std::all_of is true on an empty range. The ranges
// are spelled out, so '.', '/' and accented letters are refused.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

ExplorationRules::Hint ExplorationRules::BranchHint(int wayIndex, bool isMapped, int oldAreaIndex) {
  // Not being mapped is tested first, so an unmapped way gets Hatena even when its index equals
  // oldAreaIndex.
  if (!isMapped) return Hint::Hatena;
  if (wayIndex == oldAreaIndex) return Hint::Check;
  return Hint::None;
}

std::string ExplorationRules::DungeonName(const Entity_DungeonData::Param& dungeon, int floor) {
  if (dungeon.Id == Const::Id::BattleTutorialDungeonId) return dungeon.Name();
  const std::string basement = dungeon.IsUpStair ? "" : StringData::Get(Str::DUNGEON_NAME_BASEMENT);
  // Floors count from 0 in the code and from 1 on screen: floor 0 of a descending dungeon reads
  // "B1F", floor 4 "B5F".
  return StringData::Format(Str::DUNGEON_NAME_FLOOR_FMT, dungeon.Name(), floor + 1, basement);
}

std::optional<std::string> ExplorationRules::DungeonNameInTournament(const Entity_DungeonData::Param& dungeon,
                                                                     int round) {
  static constexpr Str kRounds[] = {Str::TOWN_TOURNAMENT_ROUND_1, Str::TOWN_TOURNAMENT_ROUND_2,
                                    Str::TOWN_TOURNAMENT_ROUND_3, Str::TOWN_TOURNAMENT_ROUND_4,
                                    Str::TOWN_TOURNAMENT_ROUND_5};
  // The bounds must match the five entries of kRounds, which is indexed without a further check.
  if (round < 0 || round > 4) return std::nullopt;
  return StringData::Format(Str::DUNGEON_NAME_ROUND_FMT, dungeon.Name(), StringData::Get(kRounds[round]));
}

bool ExplorationRules::IsTournamentDungeon(int dungeonId) {
  return dungeonId == Const::Id::TournamentDungeonIdNovice || dungeonId == Const::Id::TournamentDungeonIdMaster ||
         dungeonId == Const::Id::TournamentDungeonIdLegend;
}

bool ExplorationRules::RollRest(float percentRestSuccess) { return Probability::DetectFromPercent(percentRestSuccess); }

ExplorationRules::Spring ExplorationRules::DrinkSpring(PlayerData& player, int springType) {
  switch (static_cast<DungeonArea::TypeSpring>(springType)) {
    case DungeonArea::TypeSpring::Poison:
      player.SetPoison(true);
      return {Str::DM_SPRING_POISON, SoundManager::SE::Monster_Poison};
    case DungeonArea::TypeSpring::Recovery:
      player.RecoverBySpring();
      return {Str::DM_SPRING_RECOVERY, SoundManager::SE::HpRecoverry};
  }
  engine::Log::Error("DrinkSpring: unknown spring type " + std::to_string(springType));
  return {};
}

std::optional<std::string> ExplorationRules::AreaPicturePath(std::string_view folder, std::string_view picture) {
  if (!IsPlainName(folder) || !IsPlainName(picture)) {
    engine::Log::Error("AreaPicturePath: refused picture name \"" + std::string(folder) + "\" / \"" +
                       std::string(picture) + "\"");
    return std::nullopt;
  }
  return TextFormat::Apply(Const::Path::DungeonFormat, {std::string(folder), std::string(picture)});
}
