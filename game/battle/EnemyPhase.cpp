/*
 * Plays one due monster's action per call to Act and reports what there is to show for it. Act
 * picks the action, Apply carries it out on the player, the card row or the monster, and the sound
 * and the player's death are read afterwards because they depend on what Apply did. Both attack
 * helpers ask TryEvade before anything else, so evasion is decided in one place. Changes land in
 * PlayerData and the session at once; the result only describes them.
 */
#include "game/battle/EnemyPhase.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"
#include "game/battle/BattleSession.h"
#include "game/battle/DamageRules.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/equipment/EquipManager.h"

namespace {

using Action = EnemyActionRules::Action;

PlayerData& Player() { return PlayerData::GetInstance(); }

}  // namespace

std::optional<EnemyPhase::Result> EnemyPhase::Act() {
  const std::vector<int> due = session_->DueMonsters(false);
  // An empty answer tells the caller that no monster is due; otherwise only the first one acts,
  // and the others need further calls.
  if (due.empty()) return std::nullopt;
  BattleState& state = session_->state;
  Result result;
  result.monster = due.front();
  MonsterInfo& info = *state.GetMonsterInfo(result.monster);
  result.slot = info.slot;
  // Cleared for each action, so the flag TryEvade sets speaks of this attack alone.
  state.isAvoidEnemyAttack = false;

  PlayerData& player = Player();
  const EnemyActionRules::PlayerConditions conditions{player.isCurse, player.isStone, player.isParalysis,
                                                      player.isPoison};
  result.action = EnemyActionRules::Choose(info.data, conditions, engine::Random::Get());
  // Indexed by the action's value, so the order must match the Action enum.
  static constexpr Str kTitles[] = {
      Str::BE_BE_MONSTER_ATTACK_LV_DOWN, Str::BE_FMT_MONSTER_ATTACK_CURSE,     Str::BE_FMT_MONSTER_ATTACK_BLEED,
      Str::BE_FMT_MONSTER_ATTACK_STONE,  Str::BE_FMT_MONSTER_ATTACK_PARALYSIS, Str::BE_FMT_MONSTER_ATTACK_POISON,
      Str::BE_FMT_MONSTER_ATTACK_HEAL,   Str::BE_FMT_MONSTER_SPELL,            Str::BE_FMT_MONSTER_ATTACK_CRITICAL,
      Str::BE_FMT_ESCAPE,                Str::BE_FMT_ATTACK,
  };
  result.title = StringData::Format(kTitles[static_cast<std::size_t>(result.action)], info.data.Name());
  Apply(result);
  // Must follow Apply, which is where evaded gets set.
  result.sound = EnemyActionRules::Sound(result.action, result.evaded);

  // Grows with each monster action, not once per round of monsters, and stops at the int maximum
  // instead of overflowing.
  if (player.playerTurn < std::numeric_limits<int>::max()) ++player.playerTurn;
  if (result.action == Action::RunAway) {
    // It leaves without being counted as destroyed: no quest, no reward count, no drop.
    result.ranAway = true;
    // info must not be used after this call, since the monster it refers to has been removed; the
    // turn reset therefore belongs to the other branch.
    session_->RemoveMonster(result.monster);
  } else {
    info.data.ResetTurn();
  }
  result.playerDead = player.IsDead();
  if (result.playerDead) result.deadMessage = StringData::Format(Str::BE_FMT_PLAYER_DEAD, player.PlayerName());
  return result;
}

bool EnemyPhase::AllRanAway() const { return session_->state.listMonsterInfo.empty(); }

// Resistance is checked first and ends the action: there is no evasion roll, and a resisted
// bleeding attack deals no damage either. Curse, card level down, heal and running away never try
// to evade, in step with CanBeEvaded.
void EnemyPhase::Apply(Result& result) {
  PlayerData& player = Player();
  const EquipManager& equip = EquipManager::GetInstance();
  MonsterInfo& info = *session_->state.GetMonsterInfo(result.monster);
  const PlayerStatus& status = session_->Status();
  auto resisted = [&result, this] {
    result.resisted = true;
    result.message = GetResistMessage();
  };
  switch (result.action) {
    case Action::CardLevelDown:
      result.cardsLowered = session_->Row().LevelDown(1);
      result.message = StringData::Get(Str::BE_CARD_LV_DOWN);
      break;
    case Action::Curse:
      if (equip.IsResistCurse()) {
        resisted();
      } else if (player.SetCurse(true)) {
        result.message = StringData::Format(Str::BE_FMT_MONSTER_ATTACK_CURSE_DESC, player.PlayerName(), PlayerData::MaxTurnCurse);
        result.playerFlash = true;
      } else {
        result.message = StringData::Format(Str::BE_FMT_ALREADY_CURSED, player.PlayerName());
      }
      break;
    case Action::BleedAttack:
      if (equip.IsResistBleed()) {
        resisted();
        break;
      }
      result.message = EnemyAttackToPlayer(result, info.data.MonsterAtk, static_cast<int>(status.physicalDef), false);
      if (!result.evaded) {
        result.message = StringData::Format(Str::BE_FMT_BLEED_DAMAGE, player.PlayerName(), result.damage);
        player.SetBleed(true);
      }
      break;
    case Action::Stone:
      if (equip.IsResistStone()) {
        resisted();
        break;
      }
      // The helper's text survives only when the player evades; on a hit it is replaced, because
      // the stone message also needs the turn count, or different words for a player already
      // stoned.
      result.message = EnemySpecialAttackToPlayer(result, Str::BE_FMT_MONSTER_ATTACK_STONE_DESC);
      if (!result.evaded) {
        if (player.SetStone(true)) {
          result.message = StringData::Format(Str::BE_FMT_MONSTER_ATTACK_STONE_DESC, player.PlayerName(), PlayerData::MaxTurnStone);
        } else {
          result.message = StringData::Format(Str::BE_FMT_ALREADY_STONED, player.PlayerName());
        }
      }
      break;
    case Action::Paralysis:
      if (equip.IsResistPalysis()) {
        resisted();
        break;
      }
      result.message = EnemySpecialAttackToPlayer(result, Str::BE_FMT_STATUS_PARALYSIS);
      if (!result.evaded) player.SetParalysis(true);
      break;
    case Action::Poison:
      if (equip.IsResistPoison()) {
        resisted();
        break;
      }
      result.message = EnemySpecialAttackToPlayer(result, Str::BE_FMT_STATUS_POISON);
      if (!result.evaded) player.SetPoison(true);
      break;
    case Action::Heal: {
      // Doubled in 64 bits and capped, so a very large magic value cannot overflow int.
      const long long plus = static_cast<long long>(info.data.MonsterMag) * 2;
      result.healed = info.data.AddHp(static_cast<int>(std::min<long long>(plus, std::numeric_limits<int>::max())));
      result.message = StringData::Format(Str::BE_FMT_MONSTER_HEALING, info.data.Name(), result.healed);
      break;
    }
    case Action::Spell:
      result.message = EnemyAttackToPlayer(result, info.data.MonsterMag, static_cast<int>(status.magicalDef), false);
      break;
    case Action::CriticalAttack:
      // A critical hit keeps the attack and quarters the defence: attack 40 against defence 30
      // with no guard deals 40 - 7 = 33, where a normal attack deals 10.
      result.message =
          EnemyAttackToPlayer(result, info.data.MonsterAtk, static_cast<int>(status.physicalDef * 0.25f), false);
      break;
    case Action::RunAway:
      break;
    case Action::Attack:
      result.message = EnemyAttackToPlayer(result, info.data.MonsterAtk, static_cast<int>(status.physicalDef), false);
      break;
  }
}

// skillUpPercentDef is handed over as the guard fraction, so 0.25 takes a quarter off.
int EnemyPhase::GetCalcDamage(int atk, int def, bool isDoubleDamage) const {
  return DamageRules::EnemyDamage(atk, def, isDoubleDamage, Player().skillUpPercentDef);
}

// With evasionPt at 0 no roll can succeed, because the comparison is strict and rolls start at 0.
bool EnemyPhase::IsAvoidMonsterAttack() const {
  return session_->Status().evasionPt > static_cast<float>(engine::Random::Get().Range(0, 100));
}

// The tutorial test stands first, so no random number is drawn there. A success is recorded both
// in the session's state and in the result, from which Act picks the sound.
bool EnemyPhase::TryEvade(Result& result) {
  if (session_->IsInTutorial() || !IsAvoidMonsterAttack()) return false;
  session_->state.isAvoidEnemyAttack = true;
  result.evaded = true;
  return true;
}

// Evading returns before damage, flash or HP are touched; a hit costs at least 1.
std::string EnemyPhase::EnemyAttackToPlayer(Result& result, int atk, int def, bool isDoubleDamage) {
  PlayerData& player = Player();
  if (TryEvade(result)) return StringData::Format(Str::BE_FMT_AVOID_ATTACK, player.PlayerName());
  result.playerFlash = true;
  result.damage = GetCalcDamage(atk, def, isDoubleDamage);
  player.AddDamage(result.damage);
  return StringData::Format(Str::BE_FMT_DAMAGED, player.PlayerName(), result.damage);
}

std::string EnemyPhase::EnemySpecialAttackToPlayer(Result& result, Str format) {
  PlayerData& player = Player();
  if (TryEvade(result)) return StringData::Format(Str::BE_FMT_AVOID_ATTACK, player.PlayerName());
  result.playerFlash = true;
  return StringData::Format(format, player.PlayerName());
}

std::string EnemyPhase::GetResistMessage() const {
  return StringData::Format(Str::BE_FMT_ATTACK_NO_EFFECT, Player().PlayerName());
}
