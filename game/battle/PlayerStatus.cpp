/*
 * Turns a snapshot of the player, the equipment, the character's skill and the card bands into the
 * battle numbers, and spends growth points on parameters. CurrentInputs gathers the snapshot and
 * CalcStatus(in) works from it and the settings, so the same formulas run on live data or on
 * numbers handed in. The results are kept in the single instance and go stale when the player or
 * the equipment changes, until CalcStatus or UpdateStatus runs again. RaiseParam changes the
 * player first and then calls UpdateStatus, which derives the numbers before telling the
 * listeners.
 */
#include "game/battle/PlayerStatus.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/data/CardLevelData.h"
#include "game/data/CharacterSkill.h"
#include "game/equipment/EquipManager.h"

namespace {

// The slot is a function-local static, so it is built on first use and does not depend on the
// order in which other files' statics are set up.
std::unique_ptr<PlayerStatus>& Instance() {
  static std::unique_ptr<PlayerStatus> instance;
  return instance;
}

using UpType = Entity_CharacterSkill::Param::UpValueType;
using SkillType = Entity_CharacterSkill::Param::SkillType;

// The character-skill factor of one of the four values: 1 unless the active skill raises that value.
float SkillFactor(const PlayerStatus::Inputs& in, UpType value) {
  // A skill raises one value, named by UpTargetId, so at most one of the four factors CalcStatus
  // asks for differs from 1 because of the skill.
  if (in.skill == nullptr || in.skill->UpTargetId != static_cast<int>(value)) return 1.0f;
  if (!PlayerStatus::IsBoostCharSkill(in)) return 1.0f;
  // A percentage becomes a factor: a BoostPercent of 20 gives 1.2.
  return in.skill->BoostPercent() / 100.0f + 1.0f;
}

// Negative results become 0 and large ones stop at the cap, so a strongly negative boost cannot
// yield a negative attack or defence.
float Clamp(float value, int max) { return std::clamp(value, 0.0f, static_cast<float>(max)); }

}  // namespace

// The links live apart from the instance, so they stay set across ResetInstance.
PlayerStatus::Links& PlayerStatus::Subsystems() {
  static Links links;
  return links;
}

// The instance is created on demand. ResetInstance destroys it, so a reference kept from before is
// then invalid, and the next call starts with default settings, zero derived values and no view.
PlayerStatus& PlayerStatus::GetInstance() {
  auto& slot = Instance();
  if (!slot) slot.reset(new PlayerStatus());
  return *slot;
}

void PlayerStatus::ResetInstance() { Instance().reset(); }

// ---- derivation -------------------------------------------------------------------------------------

PlayerStatus::Inputs PlayerStatus::CurrentInputs() {
  // The weapon and skill pointers and the card level span own nothing; the tables behind them must
  // outlive the Inputs. The magic boost is carried separately from intel, because PlayerInt(in)
  // adds it later and must not count it twice.
  const PlayerData& player = PlayerData::GetInstance();
  const EquipManager& equip = EquipManager::GetInstance();
  Inputs in;
  in.vit = player.PlayerVit();
  in.str = player.PlayerStr();
  in.intel = player.PlayerInt();
  in.agi = player.PlayerAgi();
  in.dex = player.PlayerDex();
  in.men = player.PlayerMen();
  in.playerHp = player.playerHp;
  in.maxHp = player.PlayerMaxHp();
  in.isInBattle = IsInBattle();
  in.isTired = player.IsTired();
  in.skillUpPercentAtk = player.skillUpPercentAtk;
  in.skillUpPercentDef = player.skillUpPercentDef;
  in.skillUpPercentMagic = player.skillUpPercentMagic;
  in.skillUpPercentAvoid = player.skillUpPercentAvoid;
  in.equipAtk = equip.GetTotalPhysicalAtk(false);
  in.equipMag = equip.GetTotalMagicalAtk(false);
  in.equipDef = equip.GetTotalPhysicalDef(false);
  in.equipMdef = equip.GetTotalMagicalDef(false);
  in.accessoryAtk = equip.GetTotalPhysicalAtk(true);
  in.accessoryMag = equip.GetTotalMagicalAtk(true);
  in.accessoryDef = equip.GetTotalPhysicalDef(true);
  in.accessoryMdef = equip.GetTotalMagicalDef(true);
  in.totalWeight = equip.GetTotalEquipWeight();
  in.weapon = equip.GetEquipDataSlotItem(EquipManager::EquipType::Weapon);
  // Without a current character the skill stays null, which the skill methods below read as no
  // boost.
  if (const auto* character = player.GetCurrentCharacter()) {
    in.skill = CharacterSkill::GetInstance().GetItemData(character->charSkillId);
  }
  in.cardLevels = CardLevelData::GetInstance().List();
  return in;
}

// Decides whether the skill's condition holds now; a skill type other than the two handled here
// gives false. The HP condition includes the threshold itself, and the weapon condition fails with
// an empty weapon slot.
bool PlayerStatus::IsBoostCharSkill(const Inputs& in) {
  if (in.skill == nullptr) return false;
  switch (in.skill->Type()) {
    case SkillType::ParamBoostByHP:
      return in.playerHp <= PlayerData::MaxHpPercentOf(in.maxHp, static_cast<float>(in.skill->HPPercent));
    case SkillType::AttackBoostByWeapon:
      if (in.weapon == nullptr) return false;
      if (in.skill->WeaponTargetId == static_cast<int>(Entity_EquipData::Param::Type::Wand)) {
        return in.weapon->IsMagicalWeapon();  // the wand skill serves every rod too
      }
      return in.skill->WeaponTargetId == in.weapon->EquipType;
  }
  return false;
}

float PlayerStatus::GetCharBoostAgiRate(const Inputs& in) {
  if (in.skill == nullptr || in.skill->UpTargetId != static_cast<int>(UpType::EvasionRate)) return 0.0f;
  if (!IsBoostCharSkill(in)) return 0.0f;
  // The HP skill keeps its raise in UpPercent and the weapon skill in UpValue. Both are
  // percentages: 15 becomes 0.15, which GetEvasionPt turns into 15 points.
  const int raise = in.skill->Type() == SkillType::ParamBoostByHP ? in.skill->UpPercent : in.skill->UpValue;
  return static_cast<float>(raise) / 100.0f;
}

int PlayerStatus::PlayerInt(const Inputs& in) {
  // The magic boost is a number of points added to INT, not a factor, and its fraction is dropped:
  // a boost of 5.7 adds 5.
  return in.intel + (in.isInBattle ? static_cast<int>(in.skillUpPercentMagic) : 0);
}

int PlayerStatus::PlayerInt() const {
  const PlayerData& player = PlayerData::GetInstance();
  return player.PlayerInt() + (IsInBattle() ? static_cast<int>(player.skillUpPercentMagic) : 0);
}

// The three parts are fractions that add up rather than multiply: a boost of 0.1, a skill raise of
// 0.15 and a rate of 0.2 give 45 points. The sum is held between 0 and maxEvasionRate.
float PlayerStatus::GetEvasionPt(const Inputs& in, int equipAgi, float totalWeight) const {
  const float boost = in.isInBattle ? in.skillUpPercentAvoid : 0.0f;
  const float rate = EquipManager::AttackEvasionRate(in.agi, totalWeight, equipAgi);
  return std::clamp((boost + GetCharBoostAgiRate(in) + rate) * 100.0f, 0.0f, maxEvasionRate);
}

float PlayerStatus::GetEvasionPt(int equipAgi, float totalWeight) const {
  // Takes a fresh snapshot and leaves the stored evasionPt alone, so a preview does not disturb
  // the shown value.
  return GetEvasionPt(CurrentInputs(), equipAgi, totalWeight);
}

void PlayerStatus::CalcStatus() { CalcStatus(CurrentInputs()); }

void PlayerStatus::CalcStatus(const Inputs& in) {
  // Every product is taken in 32-bit floats step by step, as the tables' numbers are.
  const float guard = in.isInBattle ? 1.0f + in.skillUpPercentDef : 1.0f;
  // The attack and defence boosts are fractions: 0.25 gives a factor of 1.25. Outside battle they
  // are ignored even if the player still holds them.
  const float attack = in.isInBattle ? 1.0f + in.skillUpPercentAtk : 1.0f;
  const float weight = in.isTired ? Const::Param::TiredMinusPercent : 1.0f;

  // The combined factor is kept beside the value because the panel compares it with 1 to choose an
  // arrow. With a skill factor of 1.2, a boost factor of 1.25 and no weight penalty it is 1.5, so
  // a sum of 100 gives 150.
  physicalAtkUpPercentAll = SkillFactor(in, UpType::PhysicalAtk) * attack * weight;
  physicalAtk = Clamp(physicalAtkUpPercentAll * static_cast<float>(in.equipAtk + in.str), maxPhysicalAtk);
  physicalDefUpPercentAll = SkillFactor(in, UpType::PhysicalDef) * guard * weight;
  physicalDef = Clamp(physicalDefUpPercentAll * static_cast<float>(in.equipDef + in.dex), maxPhysicalDef);
  // No battle factor appears here, since the magic boost already enters as points through
  // PlayerInt(in).
  magicalAtkUpPercentAll = SkillFactor(in, UpType::MagicalAtk) * weight;
  magicalAtk = Clamp(magicalAtkUpPercentAll * static_cast<float>(in.equipMag + PlayerInt(in)), maxMagicalAtk);
  magicalDefUpPercentAll = SkillFactor(in, UpType::MagicalDef) * guard * weight;
  magicalDef = Clamp(magicalDefUpPercentAll * static_cast<float>(in.equipMdef + in.men), maxMagicalDef);

  // The extra agility is 0; a preview passes its own value there.
  evasionPt = GetEvasionPt(in, 0, in.totalWeight);

  // Only the accessories' bonuses count towards the card odds.
  const int physicalSum = in.str + in.accessoryAtk + in.dex + in.accessoryDef;
  const int magicalSum = PlayerInt(in) + in.accessoryMag + in.men + in.accessoryMdef;
  // The ratios are cleared first because the early return and a missing band both leave them
  // unset, and the last call's odds would otherwise remain.
  physicalCardRatioLv1 = physicalCardRatioLv2 = physicalCardRatioLv3 = 0;
  magicalCardRatioLv1 = magicalCardRatioLv2 = magicalCardRatioLv3 = 0;
  // With both sums 0 there is no share: every ratio stays 0 and the deal falls back to its first card.
  if (physicalSum + magicalSum <= 0) return;
  // The share splits the odds between the two kinds and each kind's band splits its share by
  // level. Sums of 60 and 40 give a physical share of 60; a band of 70, 20 and 10 percent then
  // yields 42, 12 and 6.
  const float share = static_cast<float>(physicalSum) / static_cast<float>(physicalSum + magicalSum) * 100.0f;
  if (const auto* row = CardLevelData::FindBand(in.cardLevels, physicalSum)) {
    physicalCardRatioLv1 = share * row->LV1Percent / 100.0f;
    physicalCardRatioLv2 = share * row->LV2Percent / 100.0f;
    physicalCardRatioLv3 = share * row->LV3Percent / 100.0f;
  }
  // The magical band is looked up by its own sum, so the two kinds can sit in different bands.
  if (const auto* row = CardLevelData::FindBand(in.cardLevels, magicalSum)) {
    const float magicalShare = 100.0f - share;
    magicalCardRatioLv1 = magicalShare * row->LV1Percent / 100.0f;
    magicalCardRatioLv2 = magicalShare * row->LV2Percent / 100.0f;
    magicalCardRatioLv3 = magicalShare * row->LV3Percent / 100.0f;
  }
}

// The numbers are derived before the callbacks run, because the panel and the linked listeners
// read them.
void PlayerStatus::UpdateStatus() {
  CalcStatus();
  if (view) view();
  if (Subsystems().onStatusUpdated) Subsystems().onStatusUpdated();
}

int PlayerStatus::MaxStamina() const {
  // Each point of VIT gives 100 stamina up to the constant's limit: 25 VIT ask for 2500.
  return std::clamp(PlayerData::GetInstance().PlayerVit() * 100, 0, Const::Param::MaxStamina);
}

// ---- growth -----------------------------------------------------------------------------------------

int PlayerStatus::GetGrowPointParam(int param) const {
  const auto* character = PlayerData::GetInstance().GetCurrentCharacter();
  if (character == nullptr || !IsParam(param)) return 0;
  switch (static_cast<PlayerParam>(param)) {
    case PlayerParam::VIT: return character->growVIT;
    case PlayerParam::STR: return character->growSTR;
    case PlayerParam::DEX: return character->growDEX;
    case PlayerParam::INT: return character->growINT;
    case PlayerParam::CHM: return character->growMEN;
    case PlayerParam::AGI: return character->growAGI;
  }
  return 0;
}

// Reads the player directly, so it needs no CalcStatus beforehand. The CHM index stands for the
// MEN value here, as it does for the cost in GetGrowPointParam.
int PlayerStatus::GetParam(int param) const {
  const PlayerData& player = PlayerData::GetInstance();
  if (!IsParam(param)) return 0;
  switch (static_cast<PlayerParam>(param)) {
    case PlayerParam::VIT: return player.PlayerVit();
    case PlayerParam::STR: return player.PlayerStr();
    case PlayerParam::DEX: return player.PlayerDex();
    case PlayerParam::INT: return player.PlayerInt();
    case PlayerParam::CHM: return player.PlayerMen();
    case PlayerParam::AGI: return player.PlayerAgi();
  }
  return 0;
}

bool PlayerStatus::CanRaiseParam(int param) const {
  return IsParam(param) && GetParam(param) <= PlayerData::MaxParam - 1 &&
         PlayerData::GetInstance().playerGp >= GetGrowPointParam(param);
}

bool PlayerStatus::RaiseParam(int param) {
  // The cap is checked here too, not only by the button: points spent on a parameter at 99 buy nothing.
  if (!CanRaiseParam(param)) return false;
  PlayerData& player = PlayerData::GetInstance();
  const int cost = GetGrowPointParam(param);
  switch (static_cast<PlayerParam>(param)) {
    case PlayerParam::VIT: player.PlusVit(1); break;
    case PlayerParam::STR: player.PlusStr(1); break;
    case PlayerParam::DEX: player.PlusDex(1); break;
    case PlayerParam::INT: player.PlusInt(1); break;
    case PlayerParam::CHM: player.PlusChm(1); break;
    case PlayerParam::AGI: player.PlusAgi(1); break;
  }
  player.MinusGp(cost);
  player.Save(false);
  // Comes last so that the derived numbers and the listeners see both the raised parameter and the
  // reduced points.
  UpdateStatus();
  return true;
}

// ---- text forms -------------------------------------------------------------------------------------

std::string PlayerStatus::GetParamString(float v) { return TextFormat::Fixed(v, 0); }
std::string PlayerStatus::GetParamStringPercent(float v) { return TextFormat::Fixed(v, 1); }
std::string PlayerStatus::GetParamStringWithPercent(float v) { return TextFormat::Fixed(v, 0) + "%"; }
std::string PlayerStatus::GetPlusParam(int n) { return "(" + std::to_string(n) + ")"; }

std::string PlayerStatus::GrowthTypeLabel(int growType) const {
  // The first four types index the label list; the two named types after it are matched one by
  // one, and an unknown type is logged and gives an empty label.
  if (growType >= 0 && growType < static_cast<int>(listStrGrowthType.size())) {
    return StringData::Get(listStrGrowthType[static_cast<std::size_t>(growType)]);
  }
  if (growType == static_cast<int>(PlayerData::GrowType::Type4)) return StringData::Get(Str::GROW_TYPE_TYPE4);
  if (growType == static_cast<int>(PlayerData::GrowType::Type5)) return StringData::Get(Str::GROW_TYPE_TYPE5);
  engine::Log::Error("GrowthTypeLabel: invalid growth type = " + std::to_string(growType));
  return "";
}

// Reads the current HP directly, so the answer does not depend on when CalcStatus last ran.
bool PlayerStatus::IsDying() const {
  const PlayerData& player = PlayerData::GetInstance();
  return player.playerHp <= player.GetMaxHpPercent(static_cast<float>(percentDamagedColor));
}
