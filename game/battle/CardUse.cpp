/*
 * Plays one card on a monster or on the player, and describes beforehand what it would do. Both
 * plays settle refusals first, copy the card into the Result, then run Begin for the gauge and the
 * use count, the effect itself, and Finish, which deals into the slot and checks whether the
 * monsters are all dead. The Result carries kind, hits, sounds and messages to the caller. The
 * formulas collect inputs from session, player and equipment and leave the arithmetic to
 * DamageRules; the live description uses the same formulas without the avoid roll.
 */
#include "game/battle/CardUse.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/battle/BattleSession.h"
#include "game/battle/DamageRules.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/data/SkillData.h"
#include "game/equipment/EquipManager.h"

namespace {

using Effect = CardStatus::Effect;
using DamageType = Entity_SkillData::Param::DamageType;
using TargetType = Entity_SkillData::Param::Target;
using PlusType = Entity_SkillData::Param::PlusSkillType;

PlayerData& Player() { return PlayerData::GetInstance(); }

// The search goes on behind the inserted text, so a replacement that contains the token itself is
// not replaced again and the loop ends.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

int TruncFloat(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483520.0f) return 2147483647;
  if (value <= -2147483520.0f) return -2147483647;
  return static_cast<int>(value);
}

}  // namespace

std::string CardUse::ShortNumber(float value) {
  // One decimal is kept, with halves going away from zero: 12.25 becomes 122.5, rounds to 123 and
  // gives 12.3.
  const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
  return TextFormat::ToText(rounded);
}

// ---- the formulas ---------------------------------------------------------------------------------

float CardUse::AttrPower(const MonsterInfo& monster) const {
  return EquipManager::GetInstance().GetAttributePower(monster.data.Attr(), PlayerStatus::AttackWeaponPlusRate,
                                                       PlayerStatus::AttackOtherPlusRate);
}

// Read from the gauge at each call. Damage worked out after Begin therefore sees the gauge as
// AddGauge left it, while the live description sees it before the card is spent.
float CardUse::Rate() const { return session_->Gauge().GetDamageRate(); }

int CardUse::GetDirectDamage(const CardStatus& card, const MonsterInfo& monster, int boost) const {
  const PlayerStatus& status = session_->Status();
  return DamageRules::DirectDamage(card.CardPower, status.physicalAtk, boost, monster.data.DefCalced(),
                                   AttrPower(monster), Rate());
}

int CardUse::GetMagicDamage(const CardStatus& card, const MonsterInfo& monster) const {
  const PlayerStatus& status = session_->Status();
  return DamageRules::MagicDamage(card.CardPower, status.magicalAtk, monster.data.MonsterMag, AttrPower(monster),
                                  Rate());
}

int CardUse::GetSkillAttackDamage(const CardStatus& card, const Entity_SkillData::Param& skill,
                                  const MonsterInfo& monster) const {
  const PlayerStatus& status = session_->Status();
  // Every input is filled in whatever the skill's type is; the type goes to SkillDamage along with
  // them.
  DamageRules::SkillInputs in;
  in.cardPower = card.CardPower;
  in.physicalAtk = status.physicalAtk;
  in.magicalAtk = status.magicalAtk;
  in.playerStr = Player().PlayerStr();
  in.playerDex = Player().PlayerDex();
  in.defCalced = monster.data.DefCalced();
  in.monsterMag = monster.data.MonsterMag;
  in.attrPower = AttrPower(monster);
  in.rate = Rate();
  return DamageRules::SkillDamage(skill.Type(), skill.SkillUpRate, in);
}

float CardUse::GetAvoidPercent(const CardStatus& card, const MonsterInfo& monster) const {
  return DamageRules::AvoidPercent(monster.data.MonsterAgi, card.CardPower);
}

bool CardUse::IsAvoidMonster(const CardStatus& card, const MonsterInfo& monster) const {
  const float avoid = GetAvoidPercent(card, monster);
  // A monster that cannot avoid is hit without drawing a random number.
  if (avoid == 0.0f) return false;
  return DamageRules::IsAvoid(avoid, engine::Random::Get().Range(0, 1000));
}

float CardUse::GetGuardUpPoint(const CardStatus& card) const {
  return DamageRules::GuardUpPoint(card.EffectDeffence, EquipManager::GetInstance().GetEquippedItemPhysicalBlock());
}

int CardUse::GetHealPoint(const CardStatus& card) const {
  const PlayerStatus& status = session_->Status();
  return DamageRules::HealPoint(card.EffectDeffence, status.magicalAtk, status.magicalDef);
}

std::vector<Str> CardUse::CuredStatuses(int cardLevel) {
  std::vector<Str> cured;
  // The levels add up: a level 3 card cures bleeding, paralysis and poison. The order here is also
  // the order of the names in the messages.
  if (cardLevel >= 1) cured.push_back(Str::BE_STATUS_BLEED);
  if (cardLevel >= 2) cured.push_back(Str::BE_STATUS_PARALYSIS);
  if (cardLevel >= 3) cured.push_back(Str::BE_STATUS_POISON);
  if (cardLevel >= 4) cured.push_back(Str::BE_STATUS_STONE);
  if (cardLevel >= 5) cured.push_back(Str::BE_STATUS_CURSE);
  return cured;
}

const Entity_SkillData::Param* CardUse::WeaponSkill() {
  // The skill depends on the equipped weapon, not on the card. The result can be null, which
  // callers have to check.
  return SkillData::GetInstance().GetWeaponSkill(EquipManager::GetInstance().GetSkillWeaponType());
}

bool CardUse::IsCanAttackCard(const CardStatus& card) const {
  // A special card may be played whatever the gauge holds.
  return card.IsSpecial || session_->Gauge().IsCanAttackCard(card.CardLevel);
}

// ---- playing a card -------------------------------------------------------------------------------

void CardUse::Begin(Result& result, int slot) {
  // This has to come before UseOnPlayer calls SkillUpDef; run afterwards, it would reset the guard
  // the card has just given.
  Player().SkillUpDefReset();
  const CardStatus& card = result.card;
  result.cardSlot = slot;
  // A special card passes 0 instead of its level, in line with IsCanAttackCard, which does not ask
  // the gauge about it.
  session_->Gauge().AddGauge(card.IsSpecial ? 0 : card.CardLevel, false);
  // Kept in the result because Finish needs it for the next deal into this slot, once the effect
  // has been carried out.
  result.nextSpecial = session_->AddCountUseCardLv(card);
}

void CardUse::Finish(Result& result) {
  // The played card leaves the slot here. From now on only the copy in result.card describes it,
  // and a pointer obtained from the row earlier must not be read as the played card.
  result.specialNotice = session_->DealCard(result.cardSlot, result.nextSpecial);
  // Checked after the effect, so kills made by this very card count.
  result.allDead = session_->state.IsDeadAllMonsters();
}

CardUse::Result CardUse::UseOnMonster(int slot, int monster) {
  Result result;
  const CardStatus* card = session_->Row().Get(slot);
  if (card == nullptr || card->IsEmpty()) {
    result.refusal = Refusal::NoTarget;
    return result;
  }
  // Copied before anything changes, because the slot gets another card before the result reaches
  // the caller.
  result.card = *card;
  if (!session_->IsLivingMonster(monster)) {
    engine::Log::Error("CardUse: monster " + std::to_string(monster) + " is not there to be attacked");
    result.refusal = Refusal::NoTarget;
    return result;
  }
  // Like the other refusals this returns before Begin, so the gauge, the use count and the slot
  // stay as they were. The result names the card's level as what was needed.
  if (!IsCanAttackCard(*card)) {
    result.refusal = Refusal::NotEnoughGauge;
    result.needed = card->CardLevel;
    return result;
  }
  if (card->IsSkill()) {
    // Looked up before Begin, since after it the card would already be counted and charged.
    result.skill = WeaponSkill();
    if (result.skill == nullptr) {
      // Nothing is spent: the card goes back to its slot.
      engine::Log::Error("SkillAttack: skill is not found...");
      result.refusal = Refusal::NoWeaponSkill;
      return result;
    }
  }
  Begin(result, slot);
  if (result.card.IsSkill()) {
    StartSkill(result, monster);
  } else {
    StartAttack(result, monster);
  }
  Player().RestBoostParameter();
  Finish(result);
  return result;
}

void CardUse::StartAttack(Result& result, int monster) {
  const CardStatus& card = result.card;
  // Dereferenced without a check: UseOnMonster has already made sure that this monster is living.
  MonsterInfo& info = *session_->state.GetMonsterInfo(monster);
  Hit hit;
  hit.monster = monster;
  hit.slot = info.slot;
  // The avoid roll comes first. On a miss the monster is left untouched and the hit is recorded
  // with damage -1, which keeps it apart from a hit that dealt 0.
  hit.miss = IsAvoidMonster(card, info);
  const bool magical = card.IsMagical();
  result.kind = magical ? Kind::Magic : Kind::Attack;
  result.sound = magical ? SE::Magic_Thunder : SE::Slash;
  if (hit.miss) {
    hit.sound = SE::AttackMiss;
    hit.damage = -1;
    hit.message = StringData::Format(Str::CUC_AVOID_ATTACK, info.data.Name());
    result.hits.push_back(std::move(hit));
    return;
  }
  hit.sound = result.sound;
  hit.damage = magical ? GetMagicDamage(card, info) : GetDirectDamage(card, info, 0);
  // The card's own comment is the template: argument 0 is the monster's name and argument 1 the
  // damage.
  hit.message = TextFormat::Apply(card.CardComment(), {info.data.Name(), TextFormat::ToText(hit.damage)});
  info.data.AddDamage(hit.damage);
  Player().RegisterMaxDamage(hit.damage);
  // Tested after AddDamage, so it sees the result of this hit. The message below still reads info
  // after DestroyedMonster, so that call has to leave the monster's entry in place.
  if (info.data.IsDead()) {
    hit.died = true;
    session_->DestroyedMonster(monster, true);
    hit.destroyedMessage = StringData::Format(Str::BE_FMT_DESTROYED_MONSTER, info.data.Name());
  }
  result.hits.push_back(std::move(hit));
}

void CardUse::StartSkill(Result& result, int monster) {
  const Entity_SkillData::Param& skill = *result.skill;
  result.startMessage = StringData::Format(Str::BE_FMT_SKILL_START, Player().PlayerName(), skill.Name());
  // A magic boost returns before the target switch: it makes no hits and no avoid roll, and its
  // size comes from the card's level alone. UseOnMonster still demands a living monster to drop
  // the card on.
  if (skill.Type() == DamageType::MagUp) {
    result.kind = Kind::MagicBoost;
    result.boost = DamageRules::MagPlus(result.card.CardLevel);
    result.message = StringData::Format(Str::BE_FMT_SKILL_UP_MAG, result.boost);
    result.sound = SE::SkillUse;
    Player().SkillUpMagic(static_cast<float>(result.boost));
    return;
  }
  result.kind = Kind::Skill;
  switch (skill.TargetType()) {
    case TargetType::Single: {
      // Only a barrage strikes several times, and at least once even when AttackCount is 0.
      const int hits = skill.AddSkillType() == PlusType::Barrage ? std::max(1, result.card.AttackCount) : 1;
      // The target is tested again before each strike. With AttackCount 3 and a monster that dies
      // on the second, the result holds two hits.
      for (int i = 0; i < hits && session_->IsLivingMonster(monster); ++i) SkillHit(result, skill, monster);
      break;
    }
    case TargetType::All: {
      // The targets are fixed before the first strike, so a death during the loop does not change
      // which monsters are visited. Each gets one hit.
      std::vector<int> living;
      for (int i = 0; i < session_->state.GetMonsterCount(); ++i) {
        if (session_->IsLivingMonster(i)) living.push_back(i);
      }
      for (int index : living) SkillHit(result, skill, index);
      break;
    }
    case TargetType::Random:
      for (int i = 0; i < std::max(1, result.card.AttackCount); ++i) {
        // Drawn anew for each strike, so the strikes can spread over several monsters. A negative
        // answer means there is no target and ends the skill early.
        const int target = session_->GetRandomTarget();
        if (target < 0) break;
        SkillHit(result, skill, target);
      }
      break;
    case TargetType::MySelf:
      result.kind = Kind::SelfSkill;
      break;
  }
}

// Makes one strike with its own avoid roll and adds one entry to the hits, so a barrage can mix
// hits and misses. The monster index must be valid, as GetMonsterInfo is dereferenced directly.
void CardUse::SkillHit(Result& result, const Entity_SkillData::Param& skill, int monster) {
  const CardStatus& card = result.card;
  MonsterInfo& info = *session_->state.GetMonsterInfo(monster);
  Hit hit;
  hit.monster = monster;
  hit.slot = info.slot;
  if (IsAvoidMonster(card, info)) {
    hit.miss = true;
    hit.damage = -1;
    hit.sound = SE::AttackMiss;
    hit.message = StringData::Format(Str::CUC_AVOID_ATTACK, info.data.Name());
    result.hits.push_back(std::move(hit));
    return;
  }
  hit.sound = SE::MonsterAttack;
  hit.damage = GetSkillAttackDamage(card, skill, info);
  info.data.AddDamage(hit.damage);
  Player().RegisterMaxDamage(hit.damage);
  if (info.data.IsDead()) {
    hit.died = true;
    session_->DestroyedMonster(monster, true);
  }
  // Thunder, ice and fire have their own wording; other damage types keep this one.
  Str format = Str::BE_FMT_SKILL_DAMAGE;
  if (skill.Type() == DamageType::Thunder) format = Str::BE_FMT_SKILL_DAMAGE_THUNDER;
  if (skill.Type() == DamageType::Ice) format = Str::BE_FMT_SKILL_DAMAGE_ICE;
  if (skill.Type() == DamageType::Fire) format = Str::BE_FMT_SKILL_DAMAGE_FIRE;
  hit.message = StringData::Format(format, info.data.Name(), hit.damage);

  const PlusType extra = skill.AddSkillType();
  // The side effect is only for a monster that survived the strike, outside the tutorial, and for
  // these two skill extras. The percent roll stands last, so it is made only when the other
  // conditions hold.
  if (!info.data.IsDead() && !session_->IsInTutorial() && (extra == PlusType::DefDown || extra == PlusType::TurnStop) &&
      Lib::IsHitPercent(DamageRules::PercentCPxC(card.CardPower))) {
    if (extra == PlusType::DefDown) {
      // Power 1.5 with a rate of 0.2 gives 0.3, shown as 30. The clamp applies to the shown
      // number, which stays within 0 to 100, while AddDownDefPercent gets the unclamped value.
      const float down = card.CardPower * skill.AddSkillTypeRate;
      info.data.AddDownDefPercent(down);
      hit.extraLines = StringData::Format(Str::BE_FMT_SKILL_DEFFENCE_DOWN, ShortNumber(std::clamp(down, 0.0f, 1.0f) * 100.0f));
    } else {
      const int gained = info.data.AddMaxTurn(TruncFloat(skill.AddSkillTypeRate));
      // The line reports the turns AddMaxTurn says were gained, not the turns asked for; with none
      // gained, no line is added.
      if (gained > 0) hit.extraLines = StringData::Format(Str::BE_FMT_SKILL_STOP_TURN, gained);
    }
  }
  result.hits.push_back(std::move(hit));
}

CardUse::Result CardUse::UseOnPlayer(int slot) {
  Result result;
  const CardStatus* card = session_->Row().Get(slot);
  // Refusing skill cards here means that the last branch below, which handles whatever is not
  // magical, never sees one.
  if (card == nullptr || card->IsEmpty() || card->IsSkill()) {
    result.refusal = Refusal::NotOnPlayer;
    return result;
  }
  result.card = *card;
  if (!IsCanAttackCard(*card)) {
    result.refusal = Refusal::NotEnoughGauge;
    result.needed = card->CardLevel;
    return result;
  }
  Player().RestBoostParameter();
  // Comes before the effect because it resets the guard bonus that the physical branch then sets.
  Begin(result, slot);
  PlayerData& player = Player();
  if (result.card.IsMagical()) {
    result.kind = Kind::Heal;
    result.sound = SE::HpRecoverry;
    // The result keeps what RecoveryHpByItem returns, and the message shows that number instead of
    // the computed heal points.
    result.healed = player.RecoveryHpByItem(GetHealPoint(result.card));
    std::string names;
    for (Str status : CuredStatuses(result.card.CardLevel)) {
      // Each case reads the flag before clearing it, so the message names only the conditions the
      // player really had.
      bool had = false;
      switch (status) {
        case Str::BE_STATUS_BLEED:
          had = player.isBleed;
          player.SetBleed(false);
          break;
        case Str::BE_STATUS_PARALYSIS:
          had = player.isParalysis;
          player.SetParalysis(false);
          break;
        case Str::BE_STATUS_POISON:
          had = player.isPoison;
          player.SetPoison(false);
          break;
        case Str::BE_STATUS_STONE:
          had = player.isStone;
          player.SetStone(false);
          break;
        case Str::BE_STATUS_CURSE:
          had = player.isCurse;
          player.SetCurse(false);
          break;
        default:
          break;
      }
      if (had) names += (names.empty() ? "" : " ") + StringData::Get(status);
    }
    result.message = StringData::Format(Str::CUC_FMT_HEAL_DESC, result.healed);
    // The second line appears only when something was cured.
    if (!names.empty()) result.message += "\n" + StringData::Format(Str::BE_STATUS_CURE_STATUS_FMT, names);
  } else {
    result.kind = Kind::Guard;
    result.sound = SE::Guard;
    result.guardPoint = GetGuardUpPoint(result.card);
    // Guard points are percent and SkillUpDef takes a fraction: 25 points are passed as 0.25 and
    // shown as 25.
    player.SkillUpDef(result.guardPoint / 100.0f);
    result.message = StringData::Format(Str::CUC_FMT_DEFFENCE_DESC, ShortNumber(result.guardPoint));
  }
  Finish(result);
  return result;
}

// ---- the live description ---------------------------------------------------------------------------

std::string CardUse::GetSkillDesc(const CardStatus& card, const Entity_SkillData::Param& skill) {
  // Works on a copy, so the table's text keeps its tokens. Each token includes its closing
  // bracket, so "[CP]" does not match the start of "[CPxA]" and the order of the replacements is
  // free.
  std::string text = skill.Desc();
  // Shown as a whole percent: power 1.5 with an up rate of 2 gives 300.
  ReplaceAll(text, "[CPxA]", std::to_string(TruncFloat(card.CardPower * skill.SkillUpRate * 100.0f)));
  ReplaceAll(text, "[CPxB]", std::to_string(TruncFloat(card.CardPower * skill.AddSkillTypeRate * 100.0f)));
  ReplaceAll(text, "[CPxC]", std::to_string(DamageRules::PercentCPxC(card.CardPower)));
  ReplaceAll(text, "[CP]", TextFormat::ToText(card.CardPower));
  ReplaceAll(text, "[AC]", std::to_string(card.AttackCount));
  ReplaceAll(text, "[B]", std::to_string(TruncFloat(skill.AddSkillTypeRate)));
  // Only a magic boost has a numbered placeholder to fill here, with the same MagPlus value that
  // StartSkill grants.
  if (skill.Type() == DamageType::MagUp) text = TextFormat::Apply(text, {std::to_string(DamageRules::MagPlus(card.CardLevel))});
  return text;
}

// Safe to call again and again during a drag: it spends nothing, draws no random number and
// changes neither monster nor player.
std::string CardUse::CardInfoMessage(const CardStatus& card, Target target, int monster) const {
  // Null for a card that is not a skill card, and also when the weapon has no skill; the name is
  // then the card's own.
  const Entity_SkillData::Param* skill = card.IsSkill() ? WeaponSkill() : nullptr;
  std::string name = card.CardName();
  if (skill != nullptr) name = TextFormat::Apply("{0}:{1}", {card.CardName(), skill->Name()});
  std::string text;
  // May be null, so the enemy case checks it. The other two cases do not use it.
  const MonsterInfo* info = session_->state.GetMonsterInfo(monster);
  switch (target) {
    case Target::Neutral:
      text = StringData::Get(card.IsPhysical()  ? Str::CUC_DESC_DRAGGING_PHYSICAL
                             : card.IsMagical() ? Str::CUC_DESC_DRAGGING_MAGICAL
                                                : Str::CUC_DESC_DRAGGING_SKILL);
      break;
    case Target::Enemy:
      // Leaving the switch here keeps the text empty, and the message still shows the card's name.
      if (info == nullptr) break;
      if (card.IsSkill()) {
        if (skill == nullptr) break;
        text = GetSkillDesc(card, *skill);
        // A magic boost deals no damage, so no damage figure is added.
        if (skill->Type() != DamageType::MagUp) {
          text += StringData::Format(Str::CUC_DESC_SKILL_DMG_FMT, GetSkillAttackDamage(card, *skill, *info));
        }
      } else {
        const int damage = card.IsMagical() ? GetMagicDamage(card, *info) : GetDirectDamage(card, *info, 0);
        // The avoid chance is only shown, not rolled. UseOnMonster makes the actual roll when the
        // card is played.
        const int hitRate = DamageRules::ShownHitRate(GetAvoidPercent(card, *info));
        text = TextFormat::Apply(card.CardDesc(), {std::to_string(damage), std::to_string(hitRate)});
      }
      break;
    case Target::Player:
      if (card.IsMagical()) {
        std::string names;
        // Lists everything a card of this level can cure, whether the player suffers from it or
        // not, unlike the message after the play.
        for (Str status : CuredStatuses(card.CardLevel)) names += (names.empty() ? "" : " ") + StringData::Get(status);
        text = StringData::Format(Str::CUC_FMT_HEAL, GetHealPoint(card)) + "\n" + StringData::Get(Str::BE_STATUS_CURE_STATUS) +
               names;
      } else if (card.IsPhysical()) {
        text = StringData::Format(Str::CUC_FMT_DEFFENCE, ShortNumber(GetGuardUpPoint(card)));
      }
      break;
  }
  return StringData::Format(Str::CUC_FMT_CARD_INFO, name, text);
}
