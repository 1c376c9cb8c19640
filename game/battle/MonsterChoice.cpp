/*
 * Turns a battle kind and a floor row into a list of monster ids. MonsterIds picks the source for
 * each kind: normal kinds draw several through DrawNormal, the others name one id that is checked
 * by lookup. The lookup, the random source and the tournament facts are passed in, with
 * TableLookup and CurrentTournamentFacts supplying the game's own. An empty list means no usable
 * monster was found.
 */
#include "game/battle/MonsterChoice.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/PlayerData.h"
#include "game/data/CharacterData.h"
#include "game/data/MonsterDataTable.h"

namespace {

using EnemyType = DungeonLinks::EnemyType;

void Missing(const char* what, int id) {
  engine::Log::Error(std::string("BattleEventRaise: no monster for ") + what + " (id " + std::to_string(id) + ")");
}

}  // namespace

std::vector<int> MonsterChoice::DrawNormal(int target, const std::function<int()>& drawId, const Lookup& lookup) {
  std::vector<int> ids;
  int sum = 0;
  for (int draw = 0; draw < MaxNormalDraws && static_cast<int>(ids.size()) < MaxMonsters; ++draw) {
    const int id = drawId();
    const Entity_MonsterData::Param* record = lookup(id);
    if (record == nullptr) {
      Missing("the floor's list", id);
      // The failed draw still uses up one of MaxNormalDraws, so a list of unknown ids ends the
      // loop with an empty result.
      continue;
    }
    sum += std::max(1, record->MonsterSize);
    // The size is added before this test, and a monster that does not fit ends the drawing instead
    // of being redrawn. Target 3 with sizes 2 and 2: the sum reaches 4, so only the first is kept.
    // Target 1 with size 3: the list is still empty, so it is taken.
    if (sum > target && !ids.empty()) break;
    ids.push_back(id);
    if (sum >= target) break;
  }
  return ids;
}

int MonsterChoice::TournamentSubstitute(int id, const TournamentFacts& facts) {
  if (id == 635) {
    // The destroyed flag wins over the working flag: 635 becomes 636 whenever it is set, and
    // otherwise stays 635 or becomes 637.
    if (facts.destroyedMon635) return 636;
    return facts.workingPc016 ? 635 : 637;
  }
  if (id == 625 && facts.character41Unlocked) return 626;
  return id;
}

std::vector<int> MonsterChoice::MonsterIds(EnemyType type, const Entity_DungeonEvent::Param* row, int monsterId,
                                           int tournamentIndex, const TournamentFacts& facts,
                                           engine::Random& random, const Lookup& lookup) {
  // Gives a list of one id, or logs and gives an empty list when the id has no record.
  auto single = [&lookup](const char* what, int id) -> std::vector<int> {
    if (lookup(id) == nullptr) {
      Missing(what, id);
      return {};
    }
    return {id};
  };
  switch (type) {
    case EnemyType::Normal:
    case EnemyType::Rare:
    case EnemyType::Cemetary: {
      if (row == nullptr || row->listMonsterInfo.empty()) {
        Missing("a floor without a monster list", -1);
        return {};
      }
      const int target = random.Range(0, 3) + 1;
      return DrawNormal(target, [row] { return row->GetRandomNormalMonster(); }, lookup);
    }
    case EnemyType::Boss:
      return single("the boss", row != nullptr ? row->MonsterIdBoss : -1);
    case EnemyType::Goddess:
      return single("the goddess", row != nullptr ? row->MonsterIdGod : -1);
    case EnemyType::Mimic:
      return single("the mimic", row != nullptr ? row->MonsterIdMimic : -1);
    case EnemyType::Cross: {
      const bool first = random.Range(0, 100) < 50;
      int id = row != nullptr ? (first ? row->MonsterIdChase1 : row->MonsterIdChase2) : -1;
      // Covers both a missing row (-1) and a row without a pursuer. The same roll picks the
      // fallback: a roll of 70 with MonsterIdChase2 at 0 gives monster 2.
      if (id <= 0) id = first ? 1 : 2;
      return single("the pursuer", id);
    }
    case EnemyType::Tutorial:
      return single("the tutorial", TutorialMonsterId);
    case EnemyType::Tournament: {
      if (row == nullptr) {
        Missing("a tournament without a floor row", -1);
        return {};
      }
      // Substituted before the lookup, so it is the replacement that must have a record.
      return single("the tournament", TournamentSubstitute(row->GetMonsterByIndex(tournamentIndex), facts));
    }
    case EnemyType::ScenarioBattle:
      return single("the scenario battle", monsterId);
  }
  return {};
}

const Entity_MonsterData::Param* MonsterChoice::TableLookup(int id) {
  // Negative ids answer null without asking the table, which lets MonsterIds pass -1 for a missing
  // row.
  return id >= 0 ? MonsterDataTable::GetInstance().FindItemData(id) : nullptr;
}

MonsterChoice::TournamentFacts MonsterChoice::CurrentTournamentFacts() {
  PlayerData& player = PlayerData::GetInstance();
  TournamentFacts facts;
  // This value must be exactly 1, while the next one counts as set for anything but 0.
  facts.destroyedMon635 = player.GetValue("CF_DESTROY_MON635") == 1;
  facts.workingPc016 = player.GetValue("_isWorking_pc016") != 0;
  const auto* character = CharacterData::GetInstance().GetCharacterByIndex(41);
  facts.character41Unlocked = character != nullptr && character->IsUnlockedCharacter();
  return facts;
}
