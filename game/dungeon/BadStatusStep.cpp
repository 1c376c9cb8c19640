/*
 * Applies the bad status effects of a turn to the player and builds the message that tells of
 * them. On a turn the statuses advance first, then poison and bleed do damage, and last come the
 * deaths by stone and curse. Outside a turn only the display and the death checks run.
 */
#include "game/dungeon/BadStatusStep.h"

#include <algorithm>

#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/presentation/SoundManager.h"

engine::Color BadStatusStep::colorDamageBadStatus{1.0f, 0.35f, 0.3f, 1.0f};

std::string BadStatusStep::CheckBadStatusAndGetMessage(const std::string& msg, bool isTurn) {
  PlayerData& player = PlayerData::GetInstance();
  if (!player.isBadStatusForTurnDamage()) return msg;

  std::string result = msg;
  if (isTurn) {
    player.ChangeStatusByTurn();
    player.ShowStatus();
    std::string lines;
    auto hurt = [&](int damage, Str cause, SoundManager::SE se) {
      // The first damage line and the ones after it use different formats.
      const Str format = lines.empty() ? Str::BE_FMT_BAD_STATUS_DAMAGE : Str::BE_FMT_BAD_STASUS_DAMAGE_PLUS;
      lines = Lib::AddNewLineText(lines, StringData::Format(format, player.PlayerName(), StringData::Get(cause), damage));
      player.AddDamage(damage);
      SoundManager::GetInstance().PlaySE(se);
    };
    if (player.isPoison) {
      hurt(static_cast<int>(static_cast<float>(player.PlayerMaxHp()) * PlayerData::PoisonDamagePercent),
           Str::BE_STATUS_POISON, SoundManager::SE::Monster_Poison);
    }
    if (player.isBleed) {
      // The cast rounds down, so low HP could give 0; bleeding costs at least 1.
      hurt(std::max(1, static_cast<int>(static_cast<float>(player.PlayerHp()) * PlayerData::BleedDamagePercent)),
           Str::BE_STATUS_BLEED, SoundManager::SE::Monster_Cut);
    }
    // The damage lines replace msg; without damage msg stays.
    if (!lines.empty()) result = Lib::GetStringWithColorTag(lines, colorDamageBadStatus);
  } else {
    player.ShowStatus();
  }
  // A player who is already dead gets no second cause of death.
  if (player.IsDead()) return result;

  if (player.IsStoneDead()) {
    player.playerHp = 0;
    result = Lib::AddNewLineText(result, StringData::Get(Str::BE_DEAD_BY_STONE));
  } else if (player.IsCurseDead()) {
    const auto& protect = DungeonLinks::Get().items.dropItemProtectCurseDead;
    // The item is asked for only on a curse death. An unset link counts as having no item.
    if (const auto item = protect ? protect() : std::nullopt) {
      player.RecoveryCurseByItem();
      result = Lib::AddNewLineText(result, StringData::Format(Str::BE_FMT_PROTECT_CURSE_DEAD, *item));
      SoundManager::GetInstance().PlaySE(SoundManager::SE::Monster_Curse);
    } else {
      player.playerHp = 0;
      result = Lib::AddNewLineText(result, StringData::Get(Str::BE_DEAD_BY_CURSE));
    }
  }
  return result;
}
