/*
 * Decides what using an item does, apart from the bag and the screen. Use() checks the target and
 * the situation, applies effects on the player directly, and answers an Outcome whose kind tells
 * the caller what is left to do: show a refusal, play a sound and message, pass the item to the
 * battle, or carry out a box, eye or warp. A random box takes two steps: Use() only announces it,
 * and OpenRandomBox() applies the result for a roll the caller supplies. Nothing here removes the
 * item from the bag.
 */
#include "game/items/ItemUse.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"

namespace {

using Outcome = ItemUse::Outcome;
using Kind = ItemUse::Kind;
using SE = ItemUse::SE;

// The outcome comes in by value and goes out changed, so a msg1 set earlier survives. Refusals
// made before msg1 is filled carry only the reason in msg2.
Outcome Refuse(Outcome outcome, Str text) {
  outcome.kind = Kind::Refused;
  outcome.msg2 = StringData::Get(text);
  return outcome;
}

// Only describes the result: the effect must already have been applied to the player when this is
// called.
Outcome Consume(Outcome outcome, SE se, std::string msg2) {
  outcome.kind = Kind::Consumed;
  outcome.se = se;
  outcome.msg2 = std::move(msg2);
  return outcome;
}

Outcome HandOver(Outcome outcome, ItemUse::BattleItem battleItem) {
  outcome.kind = Kind::HandOver;
  outcome.battleItem = battleItem;
  return outcome;
}

// For table data that makes no sense. It is logged, and msg2 stays unset, unlike a refusal, which
// tells the player why.
Outcome Nothing(Outcome outcome, const std::string& log) {
  engine::Log::Error(log);
  outcome.kind = Kind::Nothing;
  return outcome;
}

std::string OnlyForPlayerLog(const ItemUse::Item& item) {
  return "item " + std::to_string(item.ItemID) + ": its effect works only on the target Player (" +
         std::to_string(item.ItemTarget) + ")";
}

}  // namespace

std::string ItemUse::Comment2(const Item& item) { return item.Comment2(); }

// Puts the value into the placeholder of the item's text; callers pass the amount really gained
// where it can differ from the table's.
std::string ItemUse::Comment2(const Item& item, int value) {
  return TextFormat::Apply(item.Comment2(), {TextFormat::ToText(value)});
}

ItemUse::Outcome ItemUse::Use(const Item& item, const Situation& situation, PlayerData& player) {
  Outcome outcome;
  const TargetType target = item.Target();
  const bool forPlayer = target == TargetType::Player;
  const bool forMonster = target == TargetType::EnemyAll || target == TargetType::EnemyRandom;
  // The target is tested before the effect type, so an item aimed at monsters gets the same
  // refusal outside a battle whatever its effect is.
  if (forMonster && !situation.isInBattle) return Refuse(outcome, Str::IWC_DESC_ITEM_FOR_MONSTER);
  if (target == TargetType::PlayerInBattle && !situation.isInBattle) {
    return Refuse(outcome, Str::IWC_DESC_ITEM_FOR_PLAYER_IN_BATTLE);
  }
  outcome.msg1 = StringData::Format(Str::IWC_FMT_USE_ITEM, item.Name());
  // Stops numbers outside 1 to 20 before the switch; the return after the switch catches a number
  // in that range that no case handles.
  if (item.ItemType < 1 || item.ItemType > 20) return Nothing(outcome, "invalid item type? " + std::to_string(item.ItemType));

  // The items that act on monsters go to the battle; a table that aims one at the player, or a target
  // that lets one through outside a battle, gets nothing.
  const auto battleOnly = [&](BattleItem battleItem) {
    if (forPlayer) return Nothing(outcome, TargetPlayerLog);
    if (!situation.isInBattle) return Refuse(outcome, Str::IWC_DESC_ITEM_FOR_MONSTER);
    return HandOver(outcome, battleItem);
  };

  switch (item.Type()) {
    case EffectType::Healing:
    case EffectType::RecoverStamina: {
      // Stamina is healed as HP: the fatigue counter is never raised, so there is no other kind to restore.
      if (!forPlayer) return Nothing(outcome, OnlyForPlayerLog(item));
      if (item.EffectVolume <= 0) return Nothing(outcome, "item " + std::to_string(item.ItemID) + " heals nothing");
      if (player.PlayerHp() >= player.PlayerMaxHp()) return Refuse(outcome, Str::IWC_ERROR_HP_FULL);
      // The amount the player reports as healed goes into the message, not EffectVolume, since the
      // two can differ near full HP.
      const int healed = player.RecoveryHpByItem(item.EffectVolume);
      if (healed <= 0) return Refuse(outcome, Str::IWC_ERROR_HP_FULL);
      player.ShowStatus();
      return Consume(outcome, SE::HpRecoverry, Comment2(item, healed));
    }
    case EffectType::Damage:
      return battleOnly(BattleItem::Damage);
    case EffectType::Antidote:
      if (!forPlayer) return Nothing(outcome, OnlyForPlayerLog(item));
      // The call both cures and answers whether there was anything to cure, so it must run exactly
      // once. The stone and curse cases work the same way.
      if (!player.RecoverPoisonByItem()) return Refuse(outcome, Str::IWC_ERROR_POISON);
      return Consume(outcome, SE::HpRecoverry, Comment2(item));
    case EffectType::RecoverStone:
      if (!forPlayer) return Nothing(outcome, OnlyForPlayerLog(item));
      if (!player.RecoveryStoneByItem()) return Refuse(outcome, Str::IWC_ERROR_STONE);
      return Consume(outcome, SE::HpRecoverry, Comment2(item));
    case EffectType::CurseCancelation:
      if (!forPlayer) return Nothing(outcome, OnlyForPlayerLog(item));
      if (!player.RecoveryCurseByItem()) return Refuse(outcome, Str::IWC_ERROR_CURSE);
      return Consume(outcome, SE::HpRecoverry, Comment2(item));
    case EffectType::Escape:
      return battleOnly(BattleItem::Escape);
    case EffectType::Blinding:
      if (forPlayer) return Nothing(outcome, TargetPlayerLog);
      // Tested here so that a blinding item without effect in this battle is refused instead of
      // handed over. Outside a battle the test is skipped and battleOnly gives its own refusal.
      if (situation.isInBattle && !situation.isValidateBinding) return Refuse(outcome, Str::BE_STOP_TURN_NO_EFFECT);
      return battleOnly(BattleItem::Blinding);
    case EffectType::LevelUp: {
      // At the top level the item is refused before it touches the experience.
      const int levels = player.IsMaxLevel() ? 0 : player.LevelUpByItem();
      if (levels < 1) return Refuse(outcome, Str::IWC_NO_EFFECT);
      Outcome done = Consume(outcome, SE::LvUp, Comment2(item, levels));
      done.isLevelUpPopup = true;
      return done;
    }
    case EffectType::CompleteRecovery:
      if (!player.RecoveryComplete()) return Refuse(outcome, Str::IWC_ERROR_RECOVERY_ALL);
      return Consume(outcome, SE::HpRecoverry, Comment2(item));
    case EffectType::RandomBox:
      // The player is not touched yet; the effect waits for OpenRandomBox().
      outcome.kind = Kind::RandomBox;
      outcome.msg2 = Comment2(item);
      return outcome;
    case EffectType::LevelUpCard:
      // A situation without the callback is refused without calling it. Otherwise the call itself
      // raises the card, and a false answer means nothing was raised.
      if (!situation.levelUpCard || !situation.levelUpCard(1)) return Refuse(outcome, Str::IWC_ERROR_CARD_LEVEL);
      return Consume(outcome, SE::CardMatch, Comment2(item));
    case EffectType::PowerUpPhyAtk:
      // A value other than 0 means a boost is already running, and boosts do not stack.
      // EffectVolume is a percentage: 30 is passed on as 0.3, while the message shows 30. The
      // evasion case follows the same pattern.
      if (player.skillUpPercentAtk != 0.0f) return Refuse(outcome, Str::IWC_ERROR_ATK_UP);
      player.SkillUpAtk(static_cast<float>(item.EffectVolume) / 100.0f);
      return Consume(outcome, SE::HpRecoverry, Comment2(item, item.EffectVolume));
    case EffectType::PowerUpEvasionRate:
      if (player.skillUpPercentAvoid != 0.0f) return Refuse(outcome, Str::IWC_ERROR_AGI_UP);
      player.SkillUpAvoid(static_cast<float>(item.EffectVolume) / 100.0f);
      return Consume(outcome, SE::CardMatch, Comment2(item, item.EffectVolume));
    case EffectType::ProtectCurseDead:
      // Refused by hand in every situation; ItemManager::DropItemProtectCurseDead() is what spends
      // this item.
      return Refuse(outcome, Str::IWC_DESC_ITEM_FOR_AUTO);
    case EffectType::WitchEye:
      // The battle test comes first, so a battle inside the dungeon gets the battle text and not
      // the one for being outside the dungeon.
      if (situation.isInBattle) return Refuse(outcome, Str::BE_WARP_NO_EFFECT_IN_BATTLE);
      if (!situation.isInDungeon) return Refuse(outcome, Str::BE_WITCH_EYE_NO_EFFECT);
      outcome.kind = Kind::WitchEye;
      outcome.msg2 = Comment2(item);
      return outcome;
    case EffectType::WarpStone:
      if (!situation.isInDungeon) return Refuse(outcome, Str::BE_WARP_NO_EFFECT_IN_TOWN);
      // A tournament's arena is left by its own end, never by a warp.
      if (situation.isInBattle || situation.isInOrganizeForItemFull || situation.isInTournament) {
        return Refuse(outcome, Str::BE_WARP_NO_EFFECT_IN_BATTLE);
      }
      outcome.kind = Kind::WarpStone;
      outcome.msg2 = Comment2(item);
      return outcome;
    case EffectType::PowerUpHpMax:
      if (player.skillUpMaxHp != 0) return Refuse(outcome, Str::BE_PLUS_MAXHP_NO_EFFECT);
      // EffectVolume is passed undivided here, unlike the percentage boosts, and the message then
      // reads back the value the player stored.
      player.SetUpMaxHp(static_cast<float>(item.EffectVolume));
      player.ShowStatus();
      return Consume(outcome, SE::HpRecoverry, Comment2(item, player.skillUpMaxHp));
    case EffectType::BossWeakning:
      // Only a running battle against the last boss can take it; it is spent once, by the screen.
      if (!situation.isInBattle) return Refuse(outcome, Str::IWC_DESC_ITEM_FOR_MONSTER);
      // The caller works out beforehand whether this battle can take the item; here only the flag
      // is read.
      if (!situation.isCanUseItemLastBossWeakening) return Refuse(outcome, Str::BE_WARP_NO_EFFECT_IN_BATTLE);
      return HandOver(outcome, BattleItem::BossWeakening);
    case EffectType::GrowthPointUp: {
      if (!forPlayer) return Nothing(outcome, OnlyForPlayerLog(item));
      if (item.EffectVolume <= 0 || player.PlayerGp() >= PlayerData::MaxGp) return Refuse(outcome, Str::IWC_ERROR_GP_FULL);
      // PlusGp answers the new total, so the gain is the difference: 40 before and 45 after shows
      // 5, even if EffectVolume was larger.
      const int before = player.PlayerGp();
      const int gained = player.PlusGp(item.EffectVolume) - before;
      player.ShowStatus();
      return Consume(outcome, SE::HpRecoverry, Comment2(item, gained));
    }
  }
  return Nothing(outcome, "invalid item type? " + std::to_string(item.ItemType));
}

// The box is consumed whatever comes out, so no path here refuses. Roll 0 tries a level up, 1
// heals completely, and every other value, negative ones included, is the bad result.
ItemUse::Outcome ItemUse::OpenRandomBox(const Item& item, int roll, PlayerData& player) {
  Outcome outcome;
  outcome.kind = Kind::Consumed;
  outcome.msg1 = StringData::Format(Str::IWC_FMT_USE_ITEM, item.Name());
  switch (roll) {
    case 0: {
      const int levels = player.IsMaxLevel() ? 0 : player.LevelUpByItem();
      if (levels > 0) {
        outcome.se = SE::LvUp;
        outcome.isLevelUpPopup = true;
        outcome.msg2 = StringData::Get(Str::IWC_LEVELUP);
      } else {
        // At the top level, or when no level was gained, the box is still spent; the sound stays
        // at the outcome's default.
        outcome.msg2 = StringData::Get(Str::IWC_NO_EFFECT);
      }
      break;
    }
    case 1:
      // The answer is ignored on purpose of the rule above: a player with nothing to recover still
      // uses up the box.
      player.RecoveryComplete();
      outcome.se = SE::HpRecoverry;
      outcome.msg2 = StringData::Format(Str::IWC_RECOVERY_ALL, player.PlayerName());
      break;
    default:
      outcome.msg2 = StringData::Format(Str::IWC_HP_1, player.PlayerName());
      // Asks for exactly the damage that leaves 1 HP: 57 HP gives 56. At 1 HP it is 0, and max()
      // keeps it from turning negative at 0 HP.
      player.AddDamage(std::max(0, player.PlayerHp() - 1));
      outcome.se = SE::Monster_Cut;
      break;
  }
  // Refreshed once for all rolls, after the changes, so the display shows the final values.
  player.ShowStatus();
  return outcome;
}
