#pragma once
#include "game/data/Entity_SkillData.h"

// The damage, guard and heal formulas of card use and of monster attacks, on plain numbers. Every float
// step is a 32-bit float, as the game's values are, and a result is truncated toward zero only where the
// formula says so.
class DamageRules {
 public:
  static constexpr float percentShowHitRate = 0.99f;
  static constexpr int percentRealHitRate = 5;
  static constexpr float MaxAvoidPercent = 800.0f;  // tenths of a percent
  static constexpr int MaxHitThreshold = 990;

  // (int) max(1, (cardPower x atk x attrPower - def) x rate).
  static int CalcDamage(float cardPower, int atk, int def, float attrPower, float rate);
  // A physical card: the truncated physical attack plus boost against the monster's defence after
  // defence-down.
  static int DirectDamage(float cardPower, float physicalAtk, int boost, int defCalced, float attrPower, float rate);
  // A magical card: the truncated magical attack against the monster's magic (defence-down does not count).
  static int MagicDamage(float cardPower, float magicalAtk, int monsterMag, float attrPower, float rate);

  // The monster's chance to avoid a card, in tenths of a percent: agility x 20 - card power x 60, 0..800.
  static float AvoidPercent(int monsterAgi, float cardPower);
  // The hit threshold: (int)((1000 - a) x 5) within 0..990.
  static int HitThreshold(float avoidPercent);
  // A miss: a > 0 and the roll (a uniform integer in [0, 1000)) above the threshold.
  static bool IsAvoid(float avoidPercent, int roll);
  // The hit rate the description shows, in percent, rounded to nearest (halves to even).
  static int ShownHitRate(float avoidPercent);

  // A physical card on the player: min(100, EffectDeffence x 100 + the shield's block), in percent.
  static float GuardUpPoint(float effectDeffence, int shieldBlock);
  // A magical card on the player: (int)(EffectDeffence x (magical attack + magical defence)).
  static int HealPoint(float effectDeffence, float magicalAtk, float magicalDef);

  // The chance of a skill's extra effect: (int)(card power x 9) percent.
  static int PercentCPxC(float cardPower);
  // The magic boost of a card level: 2, 5, 15, 40, 100 for levels 1 to 5, else 0.
  static int MagPlus(int cardLevel);

  // What a skill hit reads besides the direct damage of a card.
  struct SkillInputs {
    float cardPower = 0;
    float physicalAtk = 0;
    float magicalAtk = 0;
    int playerStr = 0;
    int playerDex = 0;
    int defCalced = 0;   // the monster's defence after defence-down
    int monsterMag = 0;  // the monster's magic
    float attrPower = 1;
    float rate = 1;
  };
  // The damage of one skill hit by the skill's damage type; 0 for the magic boost and unknown types.
  static int SkillDamage(Entity_SkillData::Param::DamageType type, float skillUpRate, const SkillInputs& in);

  // A monster's damage to the player: a = (int)(atk x 1.5) when doubled, else atk; base = a - def; a
  // guard g > 0 takes g x base off; at least 1.
  static int EnemyDamage(int atk, int def, bool isDoubleDamage, float guard);
};
