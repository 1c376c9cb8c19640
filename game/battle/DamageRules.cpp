/*
 * Turns card, player and monster numbers into damage, guard, heal and hit values; nothing is
 * stored, and the caller supplies the roll for a miss. Physical cards, magical cards and the
 * strength and dexterity skills end in CalcDamage, while elemental skills and monster attacks have
 * their own order of steps. Where a formula truncates is part of its result, so moving a Trunc
 * changes the numbers.
 */
#include "game/battle/DamageRules.h"

#include <algorithm>
#include <cmath>

namespace {

// A float truncated toward zero into an int, with values past the int range held at its ends.
int Trunc(float value) {
  if (!(value == value)) return 0;  // NaN
  // 2147483520 is the largest float below 2^31; casting a larger one to int would be undefined.
  if (value >= 2147483520.0f) return 2147483647;
  if (value <= -2147483520.0f) return -2147483647;
  return static_cast<int>(value);
}

}  // namespace

// Defence comes off before the rate, and the floor of 1 is applied last: power 1.5, attack 20,
// attribute 1, defence 10 and rate 0.5 give (30 - 10) x 0.5 = 10.
int DamageRules::CalcDamage(float cardPower, int atk, int def, float attrPower, float rate) {
  float x = cardPower * static_cast<float>(atk);
  x = x * attrPower;
  x = x - static_cast<float>(def);
  x = x * rate;
  return Trunc(std::max(1.0f, x));
}

int DamageRules::DirectDamage(float cardPower, float physicalAtk, int boost, int defCalced, float attrPower,
                              float rate) {
  return CalcDamage(cardPower, boost + Trunc(physicalAtk), defCalced, attrPower, rate);
}

int DamageRules::MagicDamage(float cardPower, float magicalAtk, int monsterMag, float attrPower, float rate) {
  return CalcDamage(cardPower, Trunc(magicalAtk), monsterMag, attrPower, rate);
}

float DamageRules::AvoidPercent(int monsterAgi, float cardPower) {
  const float agility = static_cast<float>(monsterAgi) * 20.0f;
  const float power = cardPower * 60.0f;
  return std::clamp(agility - power, 0.0f, MaxAvoidPercent);
}

int DamageRules::HitThreshold(float avoidPercent) {
  const float room = (1000.0f - avoidPercent) * static_cast<float>(percentRealHitRate);
  return std::clamp(Trunc(room), 0, MaxHitThreshold);
}

bool DamageRules::IsAvoid(float avoidPercent, int roll) {
  // Without this return a chance of 0 would still miss on rolls above the 990 cap.
  if (avoidPercent == 0.0f) return false;
  return roll > HitThreshold(avoidPercent);
}

int DamageRules::ShownHitRate(float avoidPercent) {
  const float a = std::min(avoidPercent, 1000.0f);
  // An avoid value of 100 gives 900 / 10 x 0.99 = 89.1, shown as 89.
  const float rate = (1000.0f - a) / 10.0f * percentShowHitRate;
  return static_cast<int>(std::nearbyint(rate));
}

float DamageRules::GuardUpPoint(float effectDeffence, int shieldBlock) {
  const float point = effectDeffence * 100.0f + static_cast<float>(shieldBlock);
  return std::min(100.0f, point);
}

int DamageRules::HealPoint(float effectDeffence, float magicalAtk, float magicalDef) {
  const float sum = magicalAtk + magicalDef;
  return Trunc(effectDeffence * sum);
}

int DamageRules::PercentCPxC(float cardPower) { return Trunc(cardPower * 9.0f); }

int DamageRules::MagPlus(int cardLevel) {
  switch (cardLevel) {
    case 1:
      return 2;
    case 2:
      return 5;
    case 3:
      return 15;
    case 4:
      return 40;
    case 5:
      return 100;
    default:
      return 0;
  }
}

int DamageRules::SkillDamage(Entity_SkillData::Param::DamageType type, float skillUpRate, const SkillInputs& in) {
  using T = Entity_SkillData::Param::DamageType;
  switch (type) {
    case T::DexPlus:
      // Card power scales the stat here and then the whole attack inside CalcDamage. Doubling
      // comes before the integer division, so a direct damage of 10 gives 20 / 3 = 6.
      return 2 * DirectDamage(in.cardPower, in.physicalAtk, Trunc(in.cardPower * static_cast<float>(in.playerDex)),
                              in.defCalced, in.attrPower, in.rate) / 3;
    case T::StrPlus:
      return 2 * DirectDamage(in.cardPower, in.physicalAtk, Trunc(in.cardPower * static_cast<float>(in.playerStr)),
                              in.defCalced, in.attrPower, in.rate) / 3;
    case T::NormalDouble:
      return 2 * DirectDamage(in.cardPower, in.physicalAtk, Trunc(in.cardPower * static_cast<float>(in.playerStr)),
                              in.defCalced, in.attrPower, in.rate);
    case T::Thunder:
    case T::Ice:
    case T::Fire: {
      float x = in.attrPower * skillUpRate;
      x = x * in.magicalAtk;
      x = x * in.cardPower;
      x = x - static_cast<float>(in.monsterMag);
      x = std::max(1.0f, x);
      // The damage is cut to an integer before the rate, unlike in CalcDamage: 14.5 at rate 2
      // gives 28, not 29.
      const float damage = in.rate * static_cast<float>(Trunc(x));
      return Trunc(std::max(1.0f, damage));
    }
    default:
      return 0;
  }
}

int DamageRules::EnemyDamage(int atk, int def, bool isDoubleDamage, float guard) {
  const int a = isDoubleDamage ? Trunc(static_cast<float>(atk) * 1.5f) : atk;
  // Widened to 64 bits so that the subtraction cannot overflow.
  const long long base = static_cast<long long>(a) - def;
  float r = static_cast<float>(base);
  // The guard is a fraction of the base: 40 at 0.25 leaves 30.
  if (guard > 0.0f) r = r - guard * r;
  return std::max(1, Trunc(r));
}
