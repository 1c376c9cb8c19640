#pragma once
#include <array>
#include <functional>
#include <span>
#include <string>

#include "Str.h"
#include "engine/Color.h"
#include "game/data/Entity_CardLevelData.h"
#include "game/data/Entity_CharacterSkill.h"
#include "game/data/Entity_EquipData.h"

// The numbers the battle works with, derived from the player's parameters, equipment, the character's
// unique skill, the in-battle boosts and the overweight condition: physical and magical attack and
// defence, the evasion rate and the six card ratios. Also the growth rule of the status panel.
//
// A plain object that needs no screen: CalcStatus() reads the player and the equipment, and
// CalcStatus(inputs) takes the numbers themselves (the balance tool and tests). The derived values are
// valid after the last CalcStatus. The status panel (PlayerStatusPanel) shows them.
class PlayerStatus {
 public:
  enum class PlayerParam { VIT = 0, STR = 1, DEX = 2, INT = 3, CHM = 4, AGI = 5 };
  static constexpr int ParamCount = 6;
  // The battle's attribute rates for a matching weapon and each other matching piece.
  static constexpr float AttackWeaponPlusRate = 1.3f;
  static constexpr float AttackOtherPlusRate = 0.3f;

  // Everything the derivation reads.
  struct Inputs {
    int vit = 0, str = 0, intel = 0, agi = 0, dex = 0, men = 0;  // with equipment, as PlayerData gives them
    int playerHp = 0;
    int maxHp = 0;
    bool isInBattle = false;
    bool isTired = false;  // total weight over the allowable weight
    float skillUpPercentAtk = 0, skillUpPercentDef = 0, skillUpPercentMagic = 0, skillUpPercentAvoid = 0;
    int equipAtk = 0, equipMag = 0, equipDef = 0, equipMdef = 0;              // every slot
    int accessoryAtk = 0, accessoryMag = 0, accessoryDef = 0, accessoryMdef = 0;  // the accessory slots
    float totalWeight = 0;
    const Entity_EquipData::Param* weapon = nullptr;        // the weapon slot's record
    const Entity_CharacterSkill::Param* skill = nullptr;    // the character's unique skill
    std::span<const Entity_CardLevelData::Param> cardLevels;  // the card level bands
  };

  // What later subsystems provide; unset means not in battle and nothing else to refresh.
  struct Links {
    std::function<bool()> isInBattle;        // BattleEvent.IsInBattle
    std::function<void()> onStatusUpdated;   // after UpdateStatus (the card row's guards)
  };
  static Links& Subsystems();
  static bool IsInBattle() { return Subsystems().isInBattle && Subsystems().isInBattle(); }

  static PlayerStatus& GetInstance();
  static void ResetInstance();

  // ---- settings (the scene may set others) ---------------------------------------------------------
  int maxPhysicalAtk = 999;
  int maxPhysicalDef = 999;
  int maxMagicalAtk = 999;
  int maxMagicalDef = 999;
  float maxEvasionRate = 80;
  int percentDamagedColor = 30;
  engine::Color colorWindowDying{1, 0, 0, 1};
  engine::Color colorTextDying{1, 0, 0, 1};
  engine::Color colorBoostParam{0, 1, 0, 1};
  engine::Color colorDefaultStatusLabel{1, 1, 0, 1};
  float animationSpeedRate = 1;
  std::array<Str, 4> listStrGrowthType = {Str::GROW_TYPE_NORMAL, Str::GROW_TYPE_PRECOCIOUS, Str::GROW_TYPE_LATE,
                                          Str::GROW_TYPE_BALANCE};

  // ---- derived values -------------------------------------------------------------------------------
  float physicalAtk = 0, physicalDef = 0, magicalAtk = 0, magicalDef = 0, evasionPt = 0;
  float physicalCardRatioLv1 = 0, physicalCardRatioLv2 = 0, physicalCardRatioLv3 = 0;
  float magicalCardRatioLv1 = 0, magicalCardRatioLv2 = 0, magicalCardRatioLv3 = 0;
  float physicalAtkUpPercentAll = 1, physicalDefUpPercentAll = 1, magicalAtkUpPercentAll = 1,
        magicalDefUpPercentAll = 1;
  float AtkTotal() const { return physicalAtk; }
  float DefTotal() const { return physicalDef; }
  float MagTotal() const { return magicalAtk; }
  float MagicalDefTotal() const { return magicalDef; }
  float MenTotal() const { return magicalDef; }
  float EvasionPt() const { return evasionPt; }
  float PhysicalCardRatioLv1() const { return physicalCardRatioLv1; }
  float PhysicalCardRatioLv2() const { return physicalCardRatioLv2; }
  float PhysicalCardRatioLv3() const { return physicalCardRatioLv3; }
  float MagicalCardRatioLv1() const { return magicalCardRatioLv1; }
  float MagicalCardRatioLv2() const { return magicalCardRatioLv2; }
  float MagicalCardRatioLv3() const { return magicalCardRatioLv3; }

  // ---- derivation ---------------------------------------------------------------------------------
  static Inputs CurrentInputs();  // from the player, the equipment and the tables
  void CalcStatus();
  void CalcStatus(const Inputs& in);
  // CalcStatus, then the panel (when one is open) and the links.
  void UpdateStatus();
  void ChangeParamByEquip() { UpdateStatus(); }
  // The evasion formula with an extra agility and a given total weight (the equipment window's preview).
  float GetEvasionPt(int equipAgi, float totalWeight) const;
  float GetEvasionPt(const Inputs& in, int equipAgi, float totalWeight) const;
  static bool IsBoostCharSkill(const Inputs& in);
  static float GetCharBoostAgiRate(const Inputs& in);
  bool IsBoostCharSkill() const { return IsBoostCharSkill(CurrentInputs()); }
  float GetCharBoostAgiRate() const { return GetCharBoostAgiRate(CurrentInputs()); }
  // INT with the magic boost while in battle.
  static int PlayerInt(const Inputs& in);
  int PlayerInt() const;
  int MaxStamina() const;

  // ---- growth -------------------------------------------------------------------------------------
  static bool IsParam(int param) { return param >= 0 && param < ParamCount; }
  int GetGrowPointParam(int param) const;  // the character's cost; 0 for anything else
  int GetParam(int param) const;           // with equipment, INT without the boost; 0 for anything else
  // The raise is possible: a parameter below its cap and enough growth points.
  bool CanRaiseParam(int param) const;
  // Spends the cost on +1 and saves the player (memory only); false, changing nothing, when it cannot.
  bool RaiseParam(int param);

  // ---- text forms ---------------------------------------------------------------------------------
  static std::string GetParamString(float v);             // "{0:0}"
  static std::string GetParamStringPercent(float v);      // "{0:0.0}"
  static std::string GetParamStringWithPercent(float v);  // "{0:0}%"
  static std::string GetPlusParam(int n);                 // "({0})"
  // The growth-type label of the current character; types without a label of their own show none.
  std::string GrowthTypeLabel(int growType) const;
  // HP at or below the dying share of the maximum.
  bool IsDying() const;

  // The open panel refreshes itself through this (set while it is on screen).
  std::function<void()> view;

 private:
  PlayerStatus() = default;
};
